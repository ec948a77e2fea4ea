// Which pack the viewer shows: the named folder, else the current folder
// when it holds a pack, else the program's own folder, else the pack
// installed beside the program's bin/.
#include "viewer/pack_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace tolka {
namespace {

namespace fs = std::filesystem;

class PackFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolka-packs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        make_pack(base_ / "pack");
        make_pack(base_ / "usr" / "share" / "tolka" / "pack");
        fs::create_directories(base_ / "plain");
        fs::create_directories(base_ / "half" / "ascii");  // art but no music folder
        fs::create_directories(base_ / "usr" / "bin");
        fs::create_directories(base_ / "opt" / "bin");  // a prefix without a pack
    }
    void TearDown() override { fs::remove_all(base_); }

    static void make_pack(const fs::path& folder) {
        fs::create_directories(folder / "ascii");
        fs::create_directories(folder / "music");
    }
    std::string at(const std::string& relative) const { return (base_ / relative).string(); }

    fs::path base_;
};

TEST_F(PackFolder, ChoosesByArgumentThenCurrentFolderThenInstalledPack) {
    struct Case {
        const char* what;
        const char* named;  // relative to the current folder, or null
        const char* current;
        const char* program;
        PackOrigin origin;
        const char* folder;  // expected, relative to base_
    };
    const Case cases[] = {
        {"named pack wins over the current one", "../../../../pack", "usr/share/tolka/pack",
         "usr/bin/tolka", PackOrigin::named, "pack"},
        {"named relative to the current folder", "pack", "", "opt/bin/tolka", PackOrigin::named,
         "pack"},
        {"current folder holds a pack", nullptr, "pack", "usr/bin/tolka",
         PackOrigin::current_folder, "pack"},
        {"installed pack when the current folder has none", nullptr, "plain", "usr/bin/tolka",
         PackOrigin::installed, "usr/share/tolka/pack"},
        {"the pack beside the program", nullptr, "plain", "pack/tolka.exe",
         PackOrigin::beside_program, "pack"},
        {"art folder alone is no pack", nullptr, "half", "usr/bin/tolka", PackOrigin::installed,
         "usr/share/tolka/pack"},
        {"named folder without a pack never falls back", "plain", "pack", "usr/bin/tolka",
         PackOrigin::none, nullptr},
        {"named folder that is not there", "missing", "pack", "usr/bin/tolka", PackOrigin::none,
         nullptr},
        {"no pack here and none installed", nullptr, "plain", "opt/bin/tolka", PackOrigin::none,
         nullptr},
        {"program location unknown", nullptr, "plain", nullptr, PackOrigin::none, nullptr},
    };
    for (const Case& c : cases) {
        const std::string named = c.named == nullptr ? "" : c.named;
        const PackSearch search = find_pack(c.named == nullptr ? nullptr : named.c_str(),
                                            at(c.current), c.program ? at(c.program) : "");
        EXPECT_EQ(search.origin, c.origin) << c.what;
        if (c.folder != nullptr) {
            EXPECT_TRUE(fs::equivalent(search.folder, at(c.folder))) << c.what;
            EXPECT_TRUE(fs::path(search.folder).is_absolute()) << c.what;
        } else {
            EXPECT_FALSE(search.error.empty()) << c.what;
        }
    }
}

TEST_F(PackFolder, TheErrorNamesTheFolderOrTheInstalledPlace) {
    EXPECT_EQ(find_pack("plain", at(""), at("usr/bin/tolka")).error,
              "'plain' holds no pack (no ascii and music folders)");
    const std::string error = find_pack(nullptr, at("plain"), at("opt/bin/tolka")).error;
    EXPECT_NE(error.find(at("opt/share/tolka/pack")), std::string::npos) << error;
    EXPECT_NE(error.find("'" + at("opt/bin") + "'"), std::string::npos) << error;
}

}  // namespace
}  // namespace tolka
