// Course files: the line format, its error lines, and the shipped courses.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "gameplay/course/course_data.h"

namespace {

using K = CourseElementKind;

// A single-line input with the kind, count of numbers and word that parsing it must give; an empty
// word means the line has none.
struct GoodLine {
    const char* text;
    K kind;
    std::size_t numbers;
    const char* word;
};

TEST(CourseDataTest, ReadsEveryKindOfElement) {
    const GoodLine lines[] = {
        {"ground -1", K::Ground, 1, ""},
        {"sky dusk", K::Sky, 0, "dusk"},
        {"spawn 0 1 5 90", K::Spawn, 4, ""},
        {"road 0 0 30 60 12 0", K::Road, 6, ""},
        {"road 0 0 30 60 12 0 5 -3", K::Road, 8, ""},
        {"curve 0 0 60 12 40 -90 0", K::Curve, 7, ""},
        {"ramp 0 0 0 30 10 -4 180", K::Ramp, 7, ""},
        {"kicker 0 0 0 12 10 1.5 0", K::Kicker, 7, ""},
        {"landing 0 0 20 24 10 1.5 0", K::Landing, 7, ""},
        {"flip 0 0 0 14 8 3 0 left", K::Flip, 7, "left"},
        {"bridge 0 5 0 80 10 0", K::Bridge, 6, ""},
        {"wall 0 0 0 40 1 90", K::Wall, 6, ""},
        {"checkpoint 0 0 50 13 6 0", K::Checkpoint, 6, ""},
        {"finish 0 0 90 13 0", K::Finish, 5, ""},
        {"fail 0 0.5 10 20 1 7", K::Fail, 6, ""},
        {"fail 0 0.5 10 20 1 7 water", K::Fail, 6, "water"},
        {"hurdle 3 0.75 40 3 1.5 1.5 0 static", K::Hurdle, 7, "static"},
        {"hurdle 3 0.75 40 3 1.5 1.5 0 swing 12 3", K::Hurdle, 9, "swing"},
        {"coin 0 1.2 +30", K::Coin, 3, ""},
        {"slowmo 0 3 40 12 6 2", K::SlowMotion, 6, ""},
        {"release 0 3 60 12 6 2", K::Release, 6, ""},
        {"camzone 0 3 40 12 6 6 15 3", K::CameraZone, 8, ""},
        {"nitro 0 0 40", K::Nitro, 3, ""},
        {"path 0 0 40 18.5", K::Path, 4, ""},
        {"decor spinner 20 8 40 6 45", K::Decor, 5, "spinner"},
        {"  decor\tswinger 20 5 40 3 20 3   # trailing comment", K::Decor, 6, "swinger"},
        {"prop stand 0 0 160 180 50", K::Prop, 5, "stand"},
        {"prop cone 65 0 32 0", K::Prop, 4, "cone"},
    };
    for (const GoodLine& line : lines) {
        CourseData data = CourseData::parse(line.text, "t");
        ASSERT_TRUE(data.errors().empty()) << line.text << ": " << data.errors().front();
        ASSERT_EQ(data.elements().size(), 1u) << line.text;
        const CourseElement& e = data.elements().front();
        EXPECT_EQ(e.kind, line.kind) << line.text;
        EXPECT_EQ(e.numbers.size(), line.numbers) << line.text;
        EXPECT_EQ(e.word, line.word) << line.text;
        EXPECT_EQ(e.line, 1);
    }
    CourseData road = CourseData::parse("road 1 2 3 60 12 45 5", "t");
    EXPECT_EQ(road.elements()[0].position(), (engine::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(road.elements()[0].number(6), 5);
    EXPECT_FLOAT_EQ(road.elements()[0].number(7, -1), -1);
}

TEST(CourseDataTest, BadLinesAreSkippedWithTheirLineNumber) {
    const std::pair<const char*, const char*> lines[] = {
        {"tunnel 0 0 0", "unknown element \"tunnel\""},
        {"road 0 0 30 60 12", "road: expected 6 to 8 numbers, got 5"},
        {"road 0 0 30 60 12 0 1 2 3", "road: expected 6 to 8 numbers, got 9"},
        {"road 0 0 x 60 12 0", "road: \"x\" is not a number"},
        {"road 0 0 3e 60 12 0", "\"3e\" is not a number"},
        {"road 0 0 nan 60 12 0", "\"nan\" is not a number"},
        {"road 0 0 1e9 60 12 0", "out of range"},
        {"road 0 0 0 -60 12 0", "road: value 4 must be positive"},
        {"road 0 0 0 60 0 0", "road: value 5 must be positive"},
        {"sky purple", "sky: unknown name \"purple\""},
        {"sky", "sky: a name is missing"},
        {"flip 0 0 0 14 8 3 0", "flip: a name is missing"},
        {"flip 0 0 0 14 8 3 0 up", "unknown name \"up\""},
        {"hurdle 0 0 0 1 1 1 0 wobble", "unknown name \"wobble\""},
        {"hurdle 0 0 0 1 1 1 0 swing 10 0", "value 9 must be positive"},
        {"curve 0 0 0 12 40 0 0", "curve: the angle must be non-zero"},
        {"curve 0 0 0 12 4 90 0", "radius must be at least half the width"},
        {"ramp 0 0 0 30 10 0 0", "ramp: the height must be non-zero"},
        {"decor swinger 0 0 0 3 20 0", "swing period must be positive"},
        {"decor spinner 0 0 0 3 20 1", "decor spinner: expected 5 numbers, got 6"},
        {"decor 0 0 0 3 20", "decor: a name is missing"},
        {"decor swinger 0 0 0 3 20", "decor swinger: expected 6 numbers, got 5"},
        {"coin 0 1", "coin: expected 3 numbers, got 2"},
        {"prop rocket 0 0 0 0", "unknown name \"rocket\""},
        {"prop tree 0 0 0", "prop: expected 4 to 5 numbers, got 3"},
    };
    for (const auto& [text, problem] : lines) {
        CourseData data = CourseData::parse(std::string("# header\n\nspawn 0 1 0 0\n") + text + "\ncoin 0 1 9\n", "t");
        ASSERT_EQ(data.errors().size(), 1u) << text;
        EXPECT_NE(data.errors()[0].find("t:4: "), std::string::npos) << data.errors()[0];
        EXPECT_NE(data.errors()[0].find(problem), std::string::npos) << data.errors()[0];
        EXPECT_EQ(data.elements().size(), 2u) << "the good lines around it stay";
    }
}

TEST(CourseDataTest, GarbageNeverCrashes) {
    // A fixed seed makes the same 300 inputs on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    const char* keywords[] = {"road", "curve", "kicker", "flip", "hurdle", "decor", "sky", "path", "fail", "x"};
    // Without a newline in the alphabet, each generated line stays one line. Its letters can spell
    // names such as left, swing and spinner, and the last byte lies outside ASCII.
    const std::string alphabet = "0123456789.-+e# \tleftswingrspinner\xff";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int line = 0; line < 4; ++line) {
            text += keywords[rng() % std::size(keywords)];
            text += ' ';
            for (int i = 0; i < 30; ++i) text += alphabet[rng() % alphabet.size()];
            text += '\n';
        }
        CourseData data = CourseData::parse(text, "fuzz");
        // Each line starts with a keyword, so none counts as blank even if a # follows; each must
        // yield exactly one element or one error, 4 in total.
        EXPECT_EQ(data.elements().size() + data.errors().size(), 4u);
    }
    // A file that cannot be opened gives no value, whereas empty text gives a course with no
    // elements.
    EXPECT_FALSE(CourseData::loadFile("/nonexistent/level.course").has_value());
    EXPECT_TRUE(CourseData::parse("", "empty").elements().empty());
}

// Climbs from this source file through tests and gameplay to the project root, so the source tree
// must still be at the path recorded in __FILE__.
std::filesystem::path coursesDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "courses";
}

TEST(CourseDataTest, ShippedCoursesAreComplete) {
    for (int level = 0; level <= 15; ++level) {
        const std::string name = "level_" + std::string(level < 10 ? "0" : "") + std::to_string(level) + ".course";
        auto data = CourseData::loadFile((coursesDir() / name).string());
        ASSERT_TRUE(data.has_value()) << name;
        SCOPED_TRACE(name);
        EXPECT_TRUE(data->errors().empty()) << data->errors().front();
        EXPECT_EQ(data->count(K::Spawn), 1);
        EXPECT_GE(data->count(K::Path), 4);
        EXPECT_GE(data->count(K::Coin), 3);
        // Index 4 is the radius, after x, y, z and width.
        for (const CourseElement* c : data->elementsOf(K::Curve)) EXPECT_GE(c->number(4), 25) << "line " << c->line;
        // Levels 0 to 14 need one finish and at least two checkpoints, while level 15 must have no
        // finish and offer nitro, flip and kicker pieces instead.
        if (level < 15) {
            EXPECT_EQ(data->count(K::Finish), 1);
            EXPECT_GE(data->count(K::Checkpoint), 2);
            EXPECT_LE(data->count(K::Coin), 8);
        } else {
            EXPECT_EQ(data->count(K::Finish), 0);
            EXPECT_GE(data->count(K::Nitro), 1);
            EXPECT_GE(data->count(K::Flip), 1);
            EXPECT_GE(data->count(K::Kicker), 3);
        }
    }
}

}  // namespace
