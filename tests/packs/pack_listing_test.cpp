// What a pack lists and in which order, for folders and archives of every
// kind, and reading an entry back.
#include <gtest/gtest.h>

#include "packs/names.h"
#include "packs/pack.h"
#include "packs/stored_zip.h"
#include "tests/packs/pack_builder.h"

namespace tolka {
namespace {

using test::ArchiveKind;
using test::FileSpec;
using Names = std::vector<std::string>;

// stored_zip is read by the reader of uncompressed zips that every build
// has (the Windows one has no other), the rest through open_pack.
enum class Container { folder, zip, stored_zip, seven_zip, tar_gz };

// Odd names, sub-folders, mixed case, numbers of different lengths and a
// file that is neither art nor song.
const std::vector<FileSpec> MIXED = {
    {"b/Art10.asc", "ten"},      {"b/art2.ASC", "two"},  {"z.nfo", "info"},
    {"FILE_ID.DIZ", "a pack"},   {"a b (1).txt", "txt"}, {"music/Song 10.xm", "song ten"},
    {"music/song 9.xm", "nine"}, {"readme.doc", "no"},   {"weird \xc3\xa4.ans", "ansi"},
    {"x/y/deep.nfo", "deep"},
};
const Names MIXED_ART = {"FILE_ID.DIZ", "x/y/deep.nfo",      "z.nfo", "a b (1).txt", "b/art2.ASC",
                         "b/Art10.asc", "weird \xc3\xa4.ans"};
const Names MIXED_SONGS = {"music/song 9.xm", "music/Song 10.xm"};

struct PackCase {
    const char* label;
    Container container;
    std::vector<FileSpec> files;
    Names art;
    Names songs;
};

const PackCase PACK_CASES[] = {
    {"folder", Container::folder, MIXED, MIXED_ART, MIXED_SONGS},
    {"zip", Container::zip, MIXED, MIXED_ART, MIXED_SONGS},
    {"stored_zip", Container::stored_zip, MIXED, MIXED_ART, MIXED_SONGS},
    {"seven_zip", Container::seven_zip, MIXED, MIXED_ART, MIXED_SONGS},
    {"tar_gz", Container::tar_gz, MIXED, MIXED_ART, MIXED_SONGS},
    // An old archive's names in CP437: 0x8E 0x84 is "Ää", 0xDB a full block.
    {"cp437_zip",
     Container::zip,
     {{"\x8e\x84.asc", "a"}, {"\xdb\xdb.xm", "s"}},
     {"\xc3\x84\xc3\xa4.asc"},
     {"\xe2\x96\x88\xe2\x96\x88.xm"}},
    {"cp437_stored_zip",
     Container::stored_zip,
     {{"\x8e\x84.asc", "a"}, {"\xdb\xdb.xm", "s"}},
     {"\xc3\x84\xc3\xa4.asc"},
     {"\xe2\x96\x88\xe2\x96\x88.xm"}},
    {"art_only", Container::zip, {{"one.asc", "1"}, {"two.ans", "2"}}, {"one.asc", "two.ans"}, {}},
    {"songs_only", Container::folder, {{"a.xm", "1"}, {"b.XM", "2"}}, {}, {"a.xm", "b.XM"}},
    {"empty_folder", Container::folder, {}, {}, {}},
    {"empty_zip", Container::zip, {}, {}, {}},
    {"empty_stored_zip", Container::stored_zip, {}, {}, {}},
};

std::string make_pack(const PackCase& pack_case) {
    const auto folder = test::scratch_folder(pack_case.label);
    switch (pack_case.container) {
        case Container::folder:
            test::write_folder(folder, pack_case.files);
            return folder.string();
        case Container::zip:
            test::write_archive(folder / "pack.zip", ArchiveKind::zip, pack_case.files);
            return (folder / "pack.zip").string();
        case Container::stored_zip:
            test::write_archive(folder / "pack.zip", ArchiveKind::stored_zip, pack_case.files);
            return (folder / "pack.zip").string();
        case Container::seven_zip:
            test::write_archive(folder / "pack.7z", ArchiveKind::seven_zip, pack_case.files);
            return (folder / "pack.7z").string();
        case Container::tar_gz:
            test::write_archive(folder / "pack.tar.gz", ArchiveKind::tar_gz, pack_case.files);
            return (folder / "pack.tar.gz").string();
    }
    return {};
}

PackOpening open_case(const PackCase& pack_case) {
    const std::string path = make_pack(pack_case);
    if (pack_case.container != Container::stored_zip) return open_pack(path);
    return open_stored_zip(path, 0, std::filesystem::file_size(path), "pack");
}

TEST(PackListing, ArtOrderAndPlaylistOfEveryKindOfPack) {
    for (const PackCase& pack_case : PACK_CASES) {
        SCOPED_TRACE(pack_case.label);
        const PackOpening opening = open_case(pack_case);
        ASSERT_TRUE(opening.pack) << opening.error;
        EXPECT_EQ(opening.pack->art, pack_case.art);
        EXPECT_EQ(opening.pack->songs, pack_case.songs);
        EXPECT_TRUE(opening.pack->notes.empty()) << opening.pack->notes.front();
    }
}

TEST(PackListing, EntriesReadBackWholeFromEveryContainer) {
    for (const PackCase& pack_case : PACK_CASES) {
        SCOPED_TRACE(pack_case.label);
        const PackOpening opening = open_case(pack_case);
        ASSERT_TRUE(opening.pack);
        for (const PackEntry& entry : opening.pack->entries) {
            const EntryBytes read = opening.pack->read(entry.name, 1024);
            ASSERT_TRUE(read.ok()) << read.error;
            EXPECT_FALSE(read.bytes.empty());
        }
    }
    const PackOpening zip = open_pack(make_pack(PACK_CASES[1]));
    const EntryBytes song = zip.pack->read("music/Song 10.xm", 1024);
    EXPECT_EQ(std::string(song.bytes.begin(), song.bytes.end()), "song ten");
    EXPECT_FALSE(zip.pack->read("music/none.xm", 1024).ok());
}

TEST(PackListing, PackNameIsTheFolderOrTheArchiveWithoutItsExtension) {
    const auto folder = test::scratch_folder("Named Pack");
    EXPECT_EQ(open_pack(folder.string() + "/").pack->name, "Named Pack");
    test::write_archive(folder / "release.zip", ArchiveKind::zip, {{"a.asc", "a"}});
    EXPECT_EQ(open_pack((folder / "release.zip").string()).pack->name, "release");
}

TEST(PackNames, TextBeyondAsciiBecomesWhatTheCp437FontsDraw) {
    const struct {
        const char* utf8;
        const char* cp437;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"\xc3\x9c"
         "n\xc3\xaf"
         "c\xc3\xb6"
         "d\xc3\xa9",
         "\x9a"
         "n\x8b"
         "c\x94"
         "d\x82"},                                                                 // Ünïcödé
        {"\xe2\x96\x88\xe2\x96\x93\xe2\x96\x92\xe2\x96\x91", "\xdb\xb2\xb1\xb0"},  // blocks
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba",
         "L\xa2"
         "dz"},  // Łódź
        {"\xe2\x80\x9cso\xe2\x80\x9d \xe2\x80\x94 end\xe2\x80\xa6", "\"so\" - end..."},
        {"\xe6\x97\xa5\xe6\x9c\xac", "??"},  // no stand-in
        {"tab\tand\x01", "tab and "},
        {"\x8e\xdb raw CP437", "\x8e\xdb raw CP437"},  // not UTF-8: kept
    };
    for (const auto& c : cases) EXPECT_EQ(text_to_cp437(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace tolka
