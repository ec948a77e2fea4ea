// The listing tolka-pack --web writes for the page: the manifest read back
// from it as it was written, and a listing that doesn't fit the pack set
// aside with its line.
#include "packs/web_listing.h"

#include <gtest/gtest.h>

namespace tolka {
namespace {

Pack pack_of(const std::vector<std::string>& names) {
    Pack pack;
    for (const std::string& name : names) pack.entries.push_back(PackEntry{name, name, 0, 1});
    return pack;
}

const Pack PACK = pack_of({"a b.asc", "b.nfo", "songs/one.xm", "songs/two.xm"});
const std::vector<WebFile> FILES{{"a b.asc", 10}, {"songs/one.xm", 2000}};

TEST(WebListing, TheManifestComesBackAsItWasWritten) {
    Manifest written;
    written.title = "Our \\ Pack";
    written.art = {"b.nfo", "a b.asc"};
    written.playlist = {"songs/two.xm", "songs/one.xm"};
    written.bonus = "songs/one.xm";
    written.credits = "by us\r\nand them";
    written.profile = PlaybackProfile::classic;
    const std::string listing = write_web_listing(FILES, &written);
    EXPECT_EQ(listing.substr(0, listing.find("title")),
              "tolka-web-pack 1\nfile 10 a b.asc\nfile 2000 songs/one.xm\n");
    const ManifestReading read = read_web_listing_manifest(listing, PACK);
    ASSERT_TRUE(read.manifest) << read.error;
    EXPECT_EQ(read.manifest->title, written.title);
    EXPECT_EQ(read.manifest->art, written.art);
    EXPECT_EQ(read.manifest->playlist, written.playlist);
    EXPECT_EQ(read.manifest->bonus, written.bonus);
    EXPECT_EQ(read.manifest->credits, written.credits);
    EXPECT_EQ(read.manifest->profile, written.profile);
}

TEST(WebListing, FilesAloneAreNoManifest) {
    const ManifestReading read = read_web_listing_manifest(write_web_listing(FILES, nullptr), PACK);
    EXPECT_FALSE(read.manifest);
    EXPECT_EQ(read.error, "");
}

TEST(WebListing, FaultsSetTheManifestAsideWithTheirLine) {
    const struct {
        const char* listing;
        const char* error;
    } cases[] = {
        {"<html>", "pack.list: not a pack listing"},
        {"tolka-web-pack 1\nfile 1 b.nfo\nart b.nfo\nsong songs/three.xm\n",
         "pack.list:4: 'songs/three.xm' is not in the pack"},
        {"tolka-web-pack 1\nprofile fast\n", "pack.list:2: a wrong profile"},
    };
    for (const auto& c : cases) {
        const ManifestReading read = read_web_listing_manifest(c.listing, PACK);
        EXPECT_FALSE(read.manifest) << c.listing;
        EXPECT_EQ(read.error, c.error);
    }
}

}  // namespace
}  // namespace tolka
