// The reader of uncompressed zips (the only archive reader of the Windows
// build, and every build's reader of a fused program's pack): what it
// leaves out, what it refuses, and a zip that sits inside a larger file.
#include "packs/stored_zip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "tests/packs/pack_builder.h"

namespace tolka {
namespace {

namespace fs = std::filesystem;
using test::ArchiveKind;

constexpr char PAYLOAD[] = "the art of the pack";

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string stored_zip_bytes(const fs::path& folder) {
    test::write_archive(folder / "pack.zip", ArchiveKind::stored_zip,
                        {{"art/one.asc", PAYLOAD}, {"tune.xm", "a song"}});
    return file_bytes(folder / "pack.zip");
}

PackOpening open_bytes(const fs::path& path, const std::string& bytes) {
    put_file(path, bytes);
    return open_stored_zip(path.string(), 0, bytes.size(), "pack");
}

TEST(StoredZip, CompressedEntriesAreSkippedWithANote) {
    const fs::path folder = test::scratch_folder("stored-zip-compressed");
    test::write_archive(folder / "pack.zip", ArchiveKind::zip,
                        {{"one.asc", std::string(4000, 'x')}, {"tune.xm", std::string(900, 'y')}});
    const PackOpening opening =
        open_stored_zip((folder / "pack.zip").string(), 0, fs::file_size(folder / "pack.zip"), "p");
    ASSERT_TRUE(opening.pack) << opening.error;
    EXPECT_TRUE(opening.pack->entries.empty());
    ASSERT_EQ(opening.pack->notes.size(), 2u);
    EXPECT_NE(opening.pack->notes[0].find("'one.asc': compressed"), std::string::npos)
        << opening.pack->notes[0];
}

// Each fault made in a good archive; whether it still opens, and whether
// its art entry still reads.
struct Damage {
    const char* label;
    std::function<void(std::string&)> apply;
    bool opens;
    bool art_reads;
};

const Damage DAMAGES[] = {
    {"untouched", [](std::string&) {}, true, true},
    {"a byte of the art changed", [](std::string& zip) { zip[zip.find(PAYLOAD)] ^= 1; }, true,
     false},
    {"local header overwritten", [](std::string& zip) { zip[0] = 'X'; }, true, false},
    {"cut before its end record", [](std::string& zip) { zip.resize(zip.size() - 10); }, false,
     false},
    {"directory placed past the end",
     [](std::string& zip) { zip[zip.rfind("PK\x05\x06") + 19] = '\x7f'; }, false, false},
    {"a name running past the directory",
     [](std::string& zip) { zip.replace(zip.find("PK\x01\x02") + 28, 2, "\xff\xff"); }, true,
     false},
    {"nothing but zeros", [](std::string& zip) { zip.assign(zip.size(), '\0'); }, false, false},
    {"empty file", [](std::string& zip) { zip.clear(); }, false, false},
};

TEST(StoredZip, DamagedArchivesAreRefusedOrTheirEntriesFailToRead) {
    const fs::path folder = test::scratch_folder("stored-zip-damage");
    const std::string good = stored_zip_bytes(folder);
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.label);
        std::string bytes = good;
        damage.apply(bytes);
        const PackOpening opening = open_bytes(folder / "damaged.zip", bytes);
        ASSERT_EQ(opening.pack != nullptr, damage.opens) << opening.error;
        if (!opening.pack) {
            EXPECT_NE(opening.error.find("not a zip archive tolka can read"), std::string::npos)
                << opening.error;
            continue;
        }
        const EntryBytes art = opening.pack->read("art/one.asc", 1024);
        EXPECT_EQ(art.ok(), damage.art_reads) << art.error;
        if (art.ok()) {
            EXPECT_EQ(std::string(art.bytes.begin(), art.bytes.end()), PAYLOAD);
        }
    }
}

TEST(StoredZip, ReadsTheZipInsideALargerFileAndKeepsToTheLimit) {
    const fs::path folder = test::scratch_folder("stored-zip-inside");
    const std::string zip = stored_zip_bytes(folder);
    const std::string program = std::string(5000, 'P') + zip + std::string(24, 'T');
    put_file(folder / "program", program);
    const PackOpening opening =
        open_stored_zip((folder / "program").string(), 5000, zip.size(), "p");
    ASSERT_TRUE(opening.pack) << opening.error;
    EXPECT_EQ(opening.pack->art, std::vector<std::string>{"art/one.asc"});
    EXPECT_EQ(opening.pack->songs, std::vector<std::string>{"tune.xm"});
    const EntryBytes song = opening.pack->read("tune.xm", 1024);
    EXPECT_EQ(std::string(song.bytes.begin(), song.bytes.end()), "a song");
    EXPECT_FALSE(opening.pack->read("art/one.asc", 4).ok());
}

TEST(StoredZip, Crc32OfTheCheckString) {
    const std::string check = "123456789";
    EXPECT_EQ(zip_crc32({reinterpret_cast<const uint8_t*>(check.data()), check.size()}),
              0xCBF43926u);
}

}  // namespace
}  // namespace tolka
