// Packs made to hurt: each ends in a one-line reason or a skipped entry
// with one, within the test's time limit and without unbounded memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "packs/limits.h"
#include "packs/manifest.h"
#include "packs/pack.h"
#include "tests/packs/pack_builder.h"

namespace tolka {
namespace {

namespace fs = std::filesystem;
using test::ArchiveKind;

bool has_note(const Pack& pack, const std::string& part) {
    for (const std::string& note : pack.notes) {
        if (note.find(part) != std::string::npos && note.find('\n') == std::string::npos)
            return true;
    }
    return false;
}

TEST(BadPack, DamagedArchivesGiveOneLine) {
    const auto folder = test::scratch_folder("damaged");
    test::write_archive(folder / "good.zip", ArchiveKind::zip,
                        {{"a.asc", std::string(5000, 'a')}, {"b.asc", "b"}});
    // Garbage with a zip's first bytes; a zip cut in half.
    std::ofstream(folder / "garbage.zip", std::ios::binary)
        << "PK\x03\x04" << std::string(300, '\x7f');
    const std::string good = [&] {
        std::ifstream in(folder / "good.zip", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(folder / "cut.zip", std::ios::binary) << good.substr(0, good.size() / 2);
    for (const char* name : {"garbage.zip", "cut.zip"}) {
        SCOPED_TRACE(name);
        const PackOpening opening = open_pack((folder / name).string());
        if (!opening.pack) {
            EXPECT_NE(opening.error.find("not an archive tolka can read"), std::string::npos);
            EXPECT_EQ(opening.error.find('\n'), std::string::npos);
            continue;
        }
        // What could be listed may still fail to read: a reason, not a crash.
        for (const PackEntry& entry : opening.pack->entries) {
            const EntryBytes bytes = opening.pack->read(entry.name, PACK_ART_MAX_BYTES);
            if (!bytes.ok()) {
                EXPECT_EQ(bytes.error.find('\n'), std::string::npos);
            }
        }
    }
}

TEST(BadPack, PathsThatLeaveThePackAreSkipped) {
    const auto folder = test::scratch_folder("escape");
    test::write_archive(folder / "pack.tar.gz", ArchiveKind::tar_gz,
                        {{"../up.asc", "x"},
                         {"/etc/abs.asc", "x"},
                         {"a/../../b.asc", "x"},
                         {"C:/dos.asc", "x"},
                         {"./fine.asc", "ok"}});
    const PackOpening opening = open_pack((folder / "pack.tar.gz").string());
    ASSERT_TRUE(opening.pack) << opening.error;
    EXPECT_EQ(opening.pack->art, std::vector<std::string>{"fine.asc"});
    EXPECT_TRUE(has_note(*opening.pack, "'../up.asc': a path that climbs out of the pack"));
    EXPECT_TRUE(has_note(*opening.pack, "'/etc/abs.asc': an absolute path"));
    EXPECT_TRUE(has_note(*opening.pack, "'C:/dos.asc': an absolute path"));
}

TEST(BadPack, SymlinkLoopsAreListedOnce) {
    const auto folder = test::scratch_folder("loop");
    test::write_folder(folder, {{"sub/a.asc", "a"}});
    fs::create_directory_symlink("..", folder / "sub" / "up");
    fs::create_directory_symlink(".", folder / "self");
    const PackOpening opening = open_pack(folder.string());
    ASSERT_TRUE(opening.pack);
    EXPECT_EQ(opening.pack->art, std::vector<std::string>{"sub/a.asc"});
    EXPECT_TRUE(has_note(*opening.pack, "a link to a folder already listed"));
}

TEST(BadPack, TenThousandFilesAndMoreStopAtTheLimit) {
    const auto folder = test::scratch_folder("many");
    for (uint32_t i = 0; i < PACK_MAX_FILES + 5; ++i) {
        std::ofstream(folder / ("f" + std::to_string(i) + ".asc")) << "x";
    }
    const PackOpening opening = open_pack(folder.string());
    ASSERT_TRUE(opening.pack);
    EXPECT_EQ(opening.pack->art.size(), PACK_MAX_FILES);
    EXPECT_TRUE(has_note(*opening.pack, "more than 10000 files"));
}

TEST(BadPack, ZipBombsStopAtTheEntryLimit) {
    const auto folder = test::scratch_folder("bomb");
    // 40 MiB of zeros packs into a few tens of KiB.
    test::write_archive(folder / "bomb.zip", ArchiveKind::zip,
                        {{"bomb.asc", std::string(40u << 20, '\0')}, {"ok.asc", "ok"}});
    const PackOpening opening = open_pack((folder / "bomb.zip").string());
    ASSERT_TRUE(opening.pack);
    const EntryBytes bomb = opening.pack->read("bomb.asc", PACK_ART_MAX_BYTES);
    EXPECT_EQ(bomb.error, "'bomb.asc' is larger than 16 MiB");
    EXPECT_TRUE(bomb.bytes.empty());
    EXPECT_TRUE(opening.pack->read("ok.asc", PACK_ART_MAX_BYTES).ok());
}

TEST(BadPack, AHugeManifestIsSetAside) {
    const auto folder = test::scratch_folder("huge_manifest");
    test::write_folder(folder, {{"a.asc", "a"}});
    // 100 MB without writing it: a sparse file.
    std::ofstream(folder / "tolka.toml").close();
    fs::resize_file(folder / "tolka.toml", 100u * 1000 * 1000);
    const PackOpening opening = open_pack(folder.string());
    ASSERT_TRUE(opening.pack);
    const ManifestReading manifest = read_manifest(*opening.pack);
    EXPECT_FALSE(manifest.manifest);
    EXPECT_EQ(manifest.error, "'tolka.toml' is larger than 1 MiB");
}

}  // namespace
}  // namespace tolka
