/*
 * Plays a timed text script into the game. loadText splits the text into words, turns them into
 * Line records in a fresh ScriptState, installs that in place of the current one and registers
 * feed with Input. When feed is called, it walks the records in file order, marks the due ones
 * done and hands them to run, which forwards to Input, EventSystem or Application. The installed
 * state is one static object, and finished records stay in its list with their done flag set.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/io/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

enum class Action { Click, ClickCaption, Key, Tilt, PointerDown, PointerUp, PointerMove, Axis, Button, Quit };

struct Line {
    double at = 0;
    int number = 0;
    Action action = Action::Quit;
    std::string description;  // the action as written, for the log
    std::string name;         // object path, caption, axis or button name
    Key key = Key::None;
    int pointerId = 0;
    bool down = false;
    // False for a pointer up without X Y, which makes run keep the finger's last position.
    bool hasPoint = false;
    // Tilt fills three values, a pointer action with a point the first two as canvas X and Y, an
    // axis just the first.
    float values[3] = {0, 0, 0};
    bool done = false;
};

struct ScriptState {
    std::vector<Line> lines;
    int errors = 0;
    struct Finger {
        Vec2 at{640, 360};
        bool down = false;
    };
    std::map<int, Finger> pointers;  // by pointer id; 0 is the mouse
};

ScriptState& script() {
    static ScriptState s;
    return s;
}

// Accepts a word only if it is a number to its last character: from_chars stops at the "s" of
// "1.5s", short of end, so that is refused. An empty word and a leading "+" are refused as well.
std::optional<float> parseNumber(const std::string& text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// Whitespace-separated words; "double quotes" keep spaces in one word. '#' outside quotes starts a
// comment.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    std::string cur;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') quoted = false;
            else cur += c;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            // Setting inWord here makes "" count as an empty word. Quotes don't split words
            // either: ab"c d"e becomes the one word abc de.
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // A carriage return separates words too, so files with CRLF line ends parse the same
            // as LF ones.
            if (inWord) out.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = "unterminated quote";
        return false;
    }
    if (inWord) out.push_back(cur);
    return true;
}

// Joins the half-open range [from, to) with single spaces, so names may contain spaces without
// being quoted.
std::string join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
}

// Builds the log text from the parsed words, so comments and extra spacing are gone. Index 2 skips
// "at" and the time: "at 4 key down Up" gives "key down Up".
std::string describe(const std::vector<std::string>& w, const Line& line) {
    if (line.action == Action::ClickCaption) return "click-caption \"" + line.name + "\"";
    if (line.action == Action::Click) return "click " + line.name;
    std::string out;
    for (std::size_t i = 2; i < w.size(); ++i) {
        const bool spaced = w[i].empty() || w[i].find(' ') != std::string::npos;
        out += (i > 2 ? " " : "") + (spaced ? "\"" + w[i] + "\"" : w[i]);
    }
    return out;
}

// Reads w[at] and w[at + 1] unchecked; the caller must have verified that both exist.
bool parsePoint(const std::vector<std::string>& w, std::size_t at, Line& line, std::string& error) {
    auto x = parseNumber(w[at]), y = parseNumber(w[at + 1]);
    if (!x || !y) {
        error = "bad coordinates";
        return false;
    }
    line.values[0] = *x;
    line.values[1] = *y;
    line.hasPoint = true;
    return true;
}

// Needs at least three words, which loadText checks. On failure it sets error, and loadText then
// discards the line, including fields that were already filled.
bool parseAction(const std::vector<std::string>& w, Line& line, std::string& error) {
    const std::string& verb = w[2];
    const std::size_t n = w.size();
    if (verb == "click" || verb == "click-caption") {
        if (n < 4) {
            error = verb == "click" ? "click needs an object path" : "click-caption needs a caption";
            return false;
        }
        line.action = verb == "click" ? Action::Click : Action::ClickCaption;
        line.name = join(w, 3, n);
        return true;
    }
    if (verb == "key") {
        if (n != 5 || (w[3] != "down" && w[3] != "up")) {
            error = "expected: key down|up KEY";
            return false;
        }
        auto k = parseKey(w[4]);
        if (!k) {
            error = "unknown key \"" + w[4] + "\"";
            return false;
        }
        line.action = Action::Key;
        line.key = *k;
        line.down = w[3] == "down";
        return true;
    }
    if (verb == "tilt") {
        if (n != 6) {
            error = "expected: tilt X Y Z";
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            auto v = parseNumber(w[3 + static_cast<std::size_t>(i)]);
            if (!v) {
                error = "bad number \"" + w[3 + static_cast<std::size_t>(i)] + "\"";
                return false;
            }
            line.values[i] = *v;
        }
        line.action = Action::Tilt;
        return true;
    }
    if (verb == "pointer") {
        // An optional finger number first: "pointer 2 down X Y".
        std::size_t at = 3;
        if (n > 3) {
            auto id = parseNumber(w[3]);
            // Only a whole number from 0 up is a finger id. With -1 or 1.5, at stays 3 and the
            // check below rejects the word because it isn't down, up or move.
            if (id && *id >= 0 && *id == static_cast<float>(static_cast<int>(*id))) {
                line.pointerId = static_cast<int>(*id);
                at = 4;
            }
        }
        if (n <= at || (w[at] != "down" && w[at] != "up" && w[at] != "move")) {
            error = "expected: pointer [N] down|move X Y, or pointer [N] up [X Y]";
            return false;
        }
        line.action = w[at] == "down" ? Action::PointerDown : w[at] == "up" ? Action::PointerUp : Action::PointerMove;
        if (n == at + 1 && line.action == Action::PointerUp) return true;
        if (n != at + 3) {
            error = "pointer " + w[at] + " needs X Y";
            return false;
        }
        return parsePoint(w, at + 1, line, error);
    }
    if (verb == "axis") {
        // The value is the last word and the words before it are the name: "axis Mouse X 0.5" has
        // six words, so words 3 and 4 join to "Mouse X". Fewer than five words would leave no
        // name.
        auto v = n >= 5 ? parseNumber(w[n - 1]) : std::nullopt;
        if (!v) {
            error = "expected: axis NAME VALUE";
            return false;
        }
        line.action = Action::Axis;
        line.name = join(w, 3, n - 1);
        line.values[0] = *v;
        return true;
    }
    if (verb == "button") {
        if (n < 5 || (w[n - 1] != "down" && w[n - 1] != "up")) {
            error = "expected: button NAME down|up";
            return false;
        }
        line.action = Action::Button;
        line.name = join(w, 3, n - 1);
        line.down = w[n - 1] == "down";
        return true;
    }
    if (verb == "quit") {
        if (n != 3) {
            error = "quit takes nothing after it";
            return false;
        }
        line.action = Action::Quit;
        return true;
    }
    error = "unknown action \"" + verb + "\"";
    return false;
}

// SceneObject::find, or failing that an active object whose path ends with "/" + path, so a path
// may leave out the canvas it sits in. Reports whether only inactive objects matched.
SceneObject* findObject(const std::string& path, bool& onlyInactive) {
    onlyInactive = false;
    if (SceneObject* o = SceneObject::find(path)) return o;
    SceneObject* found = nullptr;
    // The leading slash makes the match start at a whole path segment, so "Button" doesn't match
    // "PlayButton".
    const std::string suffix = "/" + path;
    SceneObject::forEachObject([&](SceneObject& o) {
        if (found || o.destroyRequested()) return;
        const std::string p = o.path();
        // The size test comes first because the subtraction would wrap for a shorter path. For
        // "MainPanel/PlayButton" the suffix has 21 characters and "Canvas/MainPanel/PlayButton"
        // 27, so the comparison starts at 6, the slash after Canvas.
        const bool matches = p == path || (p.size() > suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0);
        if (!matches) return;
        if (o.activeInHierarchy()) found = &o;
        else onlyInactive = true;
    });
    if (found) onlyInactive = false;
    return found;
}

// True when both are the same object or one is an ancestor of the other. A click on a named label
// that its parent button takes therefore counts as a hit, not as covered.
bool related(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* o = &a; o; o = o->parent())
        if (o == &b) return true;
    for (const SceneObject* o = &b; o; o = o->parent())
        if (o == &a) return true;
    return false;
}

void clickThrough(SceneObject& target, const std::string& prefix) {
    Selectable* took = EventSystem::clickObject(target);
    if (!took)
        Log::warning(prefix + ": nothing clickable there");
    else if (!related(took->object(), target))
        Log::warning(prefix + ": covered; the click went to " + took->object().path());
}

// The line passed in must not live in the installed list, since handlers started from here may
// replace that list.
void run(const Line& line) {
    ScriptState& st = script();
    const std::string prefix = "Input script: " + line.description;
    Log::info(prefix);
    switch (line.action) {
    case Action::Click: {
        bool inactive = false;
        SceneObject* o = findObject(line.name, inactive);
        if (!o)
            Log::warning(prefix + (inactive ? ": the object is not active" : ": no such object"));
        else
            clickThrough(*o, prefix);
        break;
    }
    case Action::ClickCaption: {
        Button* b = EventSystem::findButtonByCaption(line.name);
        if (!b)
            Log::warning(prefix + ": no active button has that caption");
        else
            clickThrough(b->object(), prefix);
        break;
    }
    case Action::Key:
        Input::setKey(line.key, line.down);
        break;
    case Action::Tilt:
        Input::setAcceleration({line.values[0], line.values[1], line.values[2]});
        break;
    case Action::PointerDown:
    case Action::PointerUp:
    case Action::PointerMove:
    {
        // Creates the finger on first use. Its position and held state are remembered between
        // lines because setPointer takes both on each call.
        ScriptState::Finger& f = st.pointers[line.pointerId];
        if (line.hasPoint) f.at = {line.values[0], line.values[1]};
        // A move leaves the held state alone, so it drags after a down and merely moves the
        // pointer otherwise.
        if (line.action != Action::PointerMove) f.down = line.action == Action::PointerDown;
        Input::setPointer(Canvas::standardToScreen(f.at), f.down, line.pointerId);
        break;
    }
    case Action::Axis:
        Input::setAxisValue(line.name, line.values[0]);
        break;
    case Action::Button:
        Input::setButtonValue(line.name, line.down);
        break;
    case Action::Quit:
        Application::quit();
        break;
    }
}

void feed() {
    // Times are parsed as float but compared as double: 0.3 becomes about 0.300000012, which a
    // clock at exactly 0.3 hasn't reached. The small margin keeps such a line from running a frame
    // late.
    const double now = Time::unscaledTime() + 1e-6;
    // Indexes, not iterators: an action's handlers may load another script.
    for (std::size_t i = 0; i < script().lines.size(); ++i) {
        Line& line = script().lines[i];
        if (line.done || line.at > now) continue;
        // Set before run, because afterwards the reference may point into a list that a handler
        // has replaced.
        line.done = true;
        // The copy keeps the strings alive while run uses them, even if a load frees the list.
        const Line copy = line;
        run(copy);
    }
}

}  // namespace

bool InputScript::loadText(const std::string& text, const std::string& sourceName) {
    ScriptState parsed;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::vector<std::string> words;
        std::string error;
        // An unterminated quote can also leave words empty; testing the result first keeps such a
        // line from being skipped as blank.
        if (tokenize(raw, words, error) && words.empty()) continue;
        Line line;
        line.number = number;
        if (error.empty()) {
            if (words.size() < 3 || words[0] != "at") {
                error = "expected: at SECONDS ACTION ...";
            } else if (auto t = parseNumber(words[1]); !t || *t < 0) {
                error = "bad time \"" + words[1] + "\"";
            } else {
                line.at = *t;
                parseAction(words, line, error);
            }
        }
        if (!error.empty()) {
            Log::error(sourceName + " line " + std::to_string(number) + ": " + error + ": " + raw);
            ++parsed.errors;
            continue;
        }
        line.description = describe(words, line);
        parsed.lines.push_back(line);
    }
    script() = std::move(parsed);
    Input::addFeeder(&feed);
    Log::info("Input script: " + std::to_string(script().lines.size()) + " actions from " + sourceName +
              (script().errors ? " (" + std::to_string(script().errors) + " lines rejected)" : ""));
    return true;
}

bool InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("Input script: cannot read " + path);
        return false;
    }
    std::stringstream content;
    content << in.rdbuf();
    return loadText(content.str(), path);
}

int InputScript::pendingCount() {
    int n = 0;
    for (const Line& l : script().lines) n += l.done ? 0 : 1;
    return n;
}

// Also forgets the error count and finger positions, but doesn't call Input: a key or pointer the
// script had pressed is not released here.
void InputScript::clear() { script() = ScriptState{}; }

int InputScript::errorCount() { return script().errors; }

}  // namespace engine
