/*
 * Turns course text into a list of checked elements plus a list of error strings. The text is cut
 * into lines, stripped of comments and split into blank-separated fields; the first field selects
 * a row of a rule table, which says how many numbers may follow, where a word stands and which
 * values must be positive. A few kinds have extra checks that the table cannot express. An error
 * drops its line but does not stop the parse, so a caller gets the good elements and the errors
 * together. Stored elements own their data and do not depend on the source text.
 */
#include "gameplay/course/course_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "engine/io/files.h"
#include "engine/io/log.h"

namespace {

constexpr float kLargestCoordinate = 100000.0f;
constexpr int kNoWord = -1;

// One row of the grammar. The indices in `positive` start at 0 and count numbers, not the keyword
// or the word: for a hurdle, index 8 is the period although the motion name stands before it.
struct ElementRule {
    std::string_view keyword;
    CourseElementKind kind;
    std::size_t minNumbers, maxNumbers;
    int wordAt;         // numbers before the word, kNoWord when the element has none
    bool wordOptional;
    std::initializer_list<std::string_view> words;      // empty: any word
    std::initializer_list<std::size_t> positive;        // indices that must be > 0
};

using K = CourseElementKind;
// The brace lists live as long as this table because they initialise its members directly; a rule
// assigned from a temporary list would be left dangling. Keywords must be unique, since the lookup
// keeps the last match.
const ElementRule kRules[] = {
    {"ground", K::Ground, 1, 1, kNoWord, false, {}, {}},
    {"sky", K::Sky, 0, 0, 0, false, {"day", "sunset", "dusk", "overcast"}, {}},
    {"spawn", K::Spawn, 4, 4, kNoWord, false, {}, {}},
    {"road", K::Road, 6, 8, kNoWord, false, {}, {3, 4}},
    {"curve", K::Curve, 7, 7, kNoWord, false, {}, {3, 4}},
    {"ramp", K::Ramp, 7, 7, kNoWord, false, {}, {3, 4}},
    {"kicker", K::Kicker, 7, 7, kNoWord, false, {}, {3, 4, 5}},
    {"landing", K::Landing, 7, 7, kNoWord, false, {}, {3, 4, 5}},
    {"flip", K::Flip, 7, 7, 7, false, {"left", "right"}, {3, 4, 5}},
    {"bridge", K::Bridge, 6, 7, kNoWord, false, {}, {3, 4}},
    {"wall", K::Wall, 6, 6, kNoWord, false, {}, {3, 4}},
    {"checkpoint", K::Checkpoint, 6, 6, kNoWord, false, {}, {3, 4}},
    {"finish", K::Finish, 5, 5, kNoWord, false, {}, {3}},
    {"fail", K::Fail, 6, 7, 6, true, {"lava", "water"}, {3, 4, 5}},
    {"hurdle", K::Hurdle, 7, 9, 7, false, {"static", "slide", "swing", "spin"}, {3, 4, 5, 8}},
    {"coin", K::Coin, 3, 3, kNoWord, false, {}, {}},
    {"slowmo", K::SlowMotion, 6, 7, kNoWord, false, {}, {3, 4, 5}},
    {"release", K::Release, 6, 7, kNoWord, false, {}, {3, 4, 5}},
    {"camzone", K::CameraZone, 8, 8, kNoWord, false, {}, {3, 4, 5, 6}},
    {"nitro", K::Nitro, 3, 4, kNoWord, false, {}, {}},
    {"path", K::Path, 3, 4, kNoWord, false, {}, {3}},
    {"decor", K::Decor, 5, 6, 0, false, {"spinner", "swinger"}, {3}},
    {"prop", K::Prop, 4, 5, 0, false, {"stand", "tyres", "cone", "flag", "tree", "tower"}, {}},
};

// The returned views point into the caller's text. Counting '\r' as a blank lets files with CRLF
// line ends parse like others.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::optional<float> parseNumber(std::string_view field) {
    // std::from_chars does not accept a leading plus sign.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be used up, so "12m" fails; "inf" and "nan", which from_chars accepts,
    // are refused here as well.
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string countText(std::size_t lo, std::size_t hi) {
    return lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace

CourseData CourseData::parse(std::string_view text, const std::string& source) {
    CourseData data;
    data.source_ = source;
    int lineNumber = 0;
    // Without a further newline, `newline` is the text size and the next `pos` passes it, which
    // ends the loop. Blank and comment lines are counted too, so error lines match the file.
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t newline = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, newline - pos);
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        data.parseLine(line, ++lineNumber);
        pos = newline + 1;
    }
    return data;
}

// Bad lines do not lead to nullopt; they are found in errors() of the returned data.
std::optional<CourseData> CourseData::loadFile(const std::string& path) {
    auto text = engine::Files::readAllText(path);
    if (!text) {
        engine::Log::error("Course file cannot be read: " + path);
        return std::nullopt;
    }
    return parse(*text, path);
}

void CourseData::parseLine(std::string_view line, int lineNumber) {
    std::vector<std::string_view> fields = splitFields(line);
    if (fields.empty()) return;
    const std::string keyword(fields.front());
    const ElementRule* rule = nullptr;
    for (const ElementRule& r : kRules)
        if (r.keyword == keyword) rule = &r;
    if (!rule) return fail(lineNumber, "unknown element \"" + keyword + "\"");

    CourseElement element;
    element.kind = rule->kind;
    element.line = lineNumber;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        // A field in the word's place that reads as a number is kept as a number, so an optional
        // word can be left out: in "fail 0 0 0 4 1 4 90" the 90 follows six numbers and becomes
        // the yaw.
        const bool wordSlot = rule->wordAt != kNoWord && element.word.empty() &&
                              element.numbers.size() == static_cast<std::size_t>(rule->wordAt);
        if (wordSlot && !parseNumber(fields[i])) {
            element.word = std::string(fields[i]);
            continue;
        }
        auto value = parseNumber(fields[i]);
        if (!value) return fail(lineNumber, keyword + ": \"" + std::string(fields[i]) + "\" is not a number");
        if (std::fabs(*value) > kLargestCoordinate)
            return fail(lineNumber, keyword + ": " + std::string(fields[i]) + " is out of range");
        element.numbers.push_back(*value);
    }
    const std::size_t n = element.numbers.size();
    if (n < rule->minNumbers || n > rule->maxNumbers)
        return fail(lineNumber, keyword + ": expected " + countText(rule->minNumbers, rule->maxNumbers) +
                                    " numbers, got " + std::to_string(n));
    if (rule->wordAt != kNoWord && element.word.empty() && !rule->wordOptional)
        return fail(lineNumber, keyword + ": a name is missing");
    if (!element.word.empty() && rule->words.size() > 0 &&
        std::find(rule->words.begin(), rule->words.end(), element.word) == rule->words.end())
        return fail(lineNumber, keyword + ": unknown name \"" + element.word + "\"");
    // The `index < n` test passes over optional numbers that were left out. The message counts
    // from 1.
    for (std::size_t index : rule->positive)
        if (index < n && element.numbers[index] <= 0)
            return fail(lineNumber, keyword + ": value " + std::to_string(index + 1) + " must be positive");
    // The checks by kind index `numbers` directly, so they must stay after the count check above.
    if (rule->kind == K::Curve && (element.numbers[5] == 0 || std::fabs(element.numbers[5]) > 360))
        return fail(lineNumber, "curve: the angle must be non-zero and at most 360");
    // A smaller radius would push the inner edge past the centre of the turn: a width of 10 needs
    // a radius of at least 5.
    if (rule->kind == K::Curve && element.numbers[4] < element.numbers[3] * 0.5f)
        return fail(lineNumber, "curve: the radius must be at least half the width");
    if (rule->kind == K::Ramp && element.numbers[5] == 0) return fail(lineNumber, "ramp: the height must be non-zero");
    // The table lets decor have 5 or 6 numbers and the word decides which. This must come before
    // the period check, which reads index 5.
    if (rule->kind == K::Decor && n != (element.word == "swinger" ? 6u : 5u))
        return fail(lineNumber, "decor " + element.word + ": expected " + (element.word == "swinger" ? "6" : "5") +
                                    " numbers, got " + std::to_string(n));
    if (rule->kind == K::Decor && element.word == "swinger" && element.numbers[5] <= 0)
        return fail(lineNumber, "decor: the swing period must be positive");
    elements_.push_back(std::move(element));
}

void CourseData::fail(int lineNumber, const std::string& problem) {
    std::string message = source_ + ":" + std::to_string(lineNumber) + ": " + problem;
    engine::Log::error(message);
    errors_.push_back(std::move(message));
}

// The pointers lead into this object's own vector, in file order, and dangle once the CourseData
// is gone, so do not keep the result of a call on a temporary.
std::vector<const CourseElement*> CourseData::elementsOf(CourseElementKind kind) const {
    std::vector<const CourseElement*> out;
    for (const CourseElement& e : elements_)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

int CourseData::count(CourseElementKind kind) const {
    return static_cast<int>(std::count_if(elements_.begin(), elements_.end(),
                                          [kind](const CourseElement& e) { return e.kind == kind; }));
}

std::string CourseData::skyName() const {
    std::string name = "day";
    for (const CourseElement& e : elements_)
        if (e.kind == K::Sky) name = e.word;
    return name;
}
