/*
 * Exercises a settings store that is reached through static calls and so shares its state across
 * the whole process. Tests fill it with loadText, loadFile or set, then read it back with get,
 * has, all and getBool. The fixture empties the store before and after each test, because keys
 * left behind would change the counts and defaults the next test expects.
 */
#include "engine/io/player_settings.h"

#include <gtest/gtest.h>

#include "engine/io/tests/io_test_util.h"

using engine::PlayerSettings;

namespace {

class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        iotest::resetLog();
        PlayerSettings::clear();
    }
    void TearDown() override { PlayerSettings::clear(); }
    iotest::TempDir dir_;
};

TEST_F(PlayerSettingsTest, ParsesKeyValueLinesCommentsAndWhitespace) {
    PlayerSettings::loadText(
        "# build settings\n"
        "product_name = Stunt Game\n"
        "  version=1.2.3  \n"
        "\n"
        "   # indented comment\n"
        "\tpackage_identifier\t=\tcom.example.stunt\t\r\n"
        "url = https://example.com/a?b=c#top\n"
        "empty =\n"
        "no equals sign here\n"
        " = no key\n"
        "last = no newline");
    EXPECT_EQ(PlayerSettings::get("product_name"), "Stunt Game");
    EXPECT_EQ(PlayerSettings::get("version"), "1.2.3");
    EXPECT_EQ(PlayerSettings::get("package_identifier"), "com.example.stunt");
    // The first '=' ends the key, so the later '=' and the '#' stay in the value.
    EXPECT_EQ(PlayerSettings::get("url"), "https://example.com/a?b=c#top");
    EXPECT_TRUE(PlayerSettings::has("empty"));
    // A key with nothing after '=' is stored as an empty string, so the default does not apply.
    EXPECT_EQ(PlayerSettings::get("empty", "dflt"), "");
    EXPECT_EQ(PlayerSettings::get("last"), "no newline");
    EXPECT_FALSE(PlayerSettings::has("# build settings"));
    EXPECT_FALSE(PlayerSettings::has("no equals sign here"));
    EXPECT_FALSE(PlayerSettings::has(""));
    // The two comment lines, the blank line, the line without '=' and the line without a key add
    // no entry.
    EXPECT_EQ(PlayerSettings::all().size(), 6u);
    EXPECT_EQ(PlayerSettings::get("missing", "fallback"), "fallback");
    EXPECT_EQ(PlayerSettings::get("missing"), "");
}

TEST_F(PlayerSettingsTest, LaterLinesFilesAndSetsOverride) {
    std::string path = dir_.file("player-settings.ini");
    // The three leading bytes are a UTF-8 byte order mark, directly before the first key. Of the
    // two quality lines the later one wins.
    iotest::writeFile(path, "\xEF\xBB\xBFquality = low\nquality = medium\nfps = 30\n");
    PlayerSettings::set("kept", "yes");
    ASSERT_TRUE(PlayerSettings::loadFile(path));
    EXPECT_EQ(PlayerSettings::get("quality"), "medium");
    EXPECT_EQ(PlayerSettings::get("kept"), "yes");  // loading merges
    PlayerSettings::set("quality", "high");
    EXPECT_EQ(PlayerSettings::get("quality"), "high");
    PlayerSettings::loadText("fps = 60");
    EXPECT_EQ(PlayerSettings::get("fps"), "60");
    EXPECT_EQ(PlayerSettings::get("quality"), "high");
    PlayerSettings::clear();
    EXPECT_TRUE(PlayerSettings::all().empty());
}

TEST_F(PlayerSettingsTest, MissingFileIsReportedAsFalse) {
    PlayerSettings::set("a", "1");
    EXPECT_FALSE(PlayerSettings::loadFile(dir_.file("missing.ini")));
    // A failed load leaves the existing keys alone.
    EXPECT_EQ(PlayerSettings::get("a"), "1");
}

TEST_F(PlayerSettingsTest, GetBoolAcceptsTheUsualSpellings) {
    for (const char* t : {"1", "true", "TRUE", "True", "yes", "Yes", "on", "ON"}) {
        PlayerSettings::set("flag", t);
        // The default is the opposite of the expected result, so an unrecognised spelling would
        // fail here.
        EXPECT_TRUE(PlayerSettings::getBool("flag", false)) << t;
    }
    for (const char* f : {"0", "false", "False", "no", "NO", "off", "Off"}) {
        PlayerSettings::set("flag", f);
        EXPECT_FALSE(PlayerSettings::getBool("flag", true)) << f;
    }
    PlayerSettings::loadText("spaced =  On  ");
    EXPECT_TRUE(PlayerSettings::getBool("spaced"));
    // Unrecognised text gives back the caller's default. Trying both defaults rules out a fixed
    // answer.
    for (const char* other : {"", "2", "maybe", "yess"}) {
        PlayerSettings::set("flag", other);
        EXPECT_TRUE(PlayerSettings::getBool("flag", true)) << other;
        EXPECT_FALSE(PlayerSettings::getBool("flag", false)) << other;
    }
    EXPECT_TRUE(PlayerSettings::getBool("absent", true));
    EXPECT_FALSE(PlayerSettings::getBool("absent"));
}

}  // namespace
