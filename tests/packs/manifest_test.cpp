// tolka.toml: what a sound manifest gives, and every fault set aside with
// the line it is on.
#include "packs/manifest.h"

#include <gtest/gtest.h>

#include "packs/pack.h"

namespace tolka {
namespace {

Pack pack_of(const std::vector<std::string>& names) {
    Pack pack;
    for (const std::string& name : names) pack.entries.push_back(PackEntry{name, name, 0, 1});
    return pack;
}

const Pack PACK = pack_of({"a.asc", "b.nfo", "songs/one.xm", "songs/two.xm"});

TEST(Manifest, ASoundManifestGivesEveryKey) {
    const ManifestReading reading = parse_manifest(
        "title = \"Our Pack\"\n"
        "art = [\"b.nfo\", \"a.asc\"]\n"
        "playlist = [\"songs/two.xm\", \"songs/one.xm\"]\n"
        "bonus = \"songs/one.xm\"\n"
        "credits = \"by us\"\n"
        "profile = \"tracker\"\n",
        PACK);
    ASSERT_TRUE(reading.manifest) << reading.error;
    const Manifest& manifest = *reading.manifest;
    EXPECT_EQ(manifest.title, "Our Pack");
    EXPECT_EQ(manifest.art, (std::vector<std::string>{"b.nfo", "a.asc"}));
    EXPECT_EQ(manifest.playlist, (std::vector<std::string>{"songs/two.xm", "songs/one.xm"}));
    EXPECT_EQ(manifest.bonus, "songs/one.xm");
    EXPECT_EQ(manifest.credits, "by us");
    EXPECT_EQ(manifest.profile, PlaybackProfile::tracker);
}

TEST(Manifest, ProfileNamesOldAndNew) {
    const struct {
        const char* text;
        PlaybackProfile profile;
    } cases[] = {
        {"profile = \"classic\"", PlaybackProfile::classic},
        {"profile = \"described\"", PlaybackProfile::classic},
        {"profile = \"tracker\"", PlaybackProfile::tracker},
    };
    for (const auto& c : cases) {
        const ManifestReading reading = parse_manifest(c.text, PACK);
        ASSERT_TRUE(reading.manifest) << c.text;
        EXPECT_EQ(reading.manifest->profile, c.profile) << c.text;
    }
}

TEST(Manifest, FaultsAreOneLineWithTheirLineNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"title = \"x\"\nart = [\"a.asc\", \"c.asc\"]", "tolka.toml:2: 'c.asc' is not in the pack"},
        {"\n\nplaylist = [\n  \"songs/one.xm\",\n  \"songs/thre.xm\",\n]",
         "tolka.toml:5: 'songs/thre.xm' is not in the pack"},
        {"bonus = \"songs/none.xm\"", "tolka.toml:1: 'songs/none.xm' is not in the pack"},
        {"title = 7", "tolka.toml:1: 'title' must be a string"},
        {"art = \"a.asc\"", "tolka.toml:1: 'art' must be a list of file names"},
        {"art = [1]", "tolka.toml:1: 'art' must list file names as strings"},
        {"title = \"x\"\ncolour = \"red\"", "tolka.toml:2: unknown key 'colour'"},
        {"profile = \"loud\"", "tolka.toml:1: 'profile' is 'classic' or 'tracker', not 'loud'"},
        {"\n\ntitle = ", "tolka.toml:3: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ManifestReading reading = parse_manifest(c.text, PACK);
        EXPECT_FALSE(reading.manifest);
        EXPECT_EQ(reading.error.rfind(c.error, 0), 0u) << reading.error;
        EXPECT_EQ(reading.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace tolka
