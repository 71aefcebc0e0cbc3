/*
 * Turns the command line into a PlayerOptions value, reading the arguments once from left to
 * right. Options with a value take the next argument through one helper, and numbers must parse to
 * their last character. The first problem ends the parse with a message in error and no options,
 * so a caller never gets a half-filled set.
 */
#include "app/player_options.h"

#include <charconv>
#include <cstdlib>

namespace {

// The whole text has to be a number: "1.5" passes, while "1.5s" stops at the "s" and fails. Empty
// text needs its own test, since strtod then stops right at the terminator.
bool toDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// from_chars reports overflow as an error and skips no leading blanks, so " 5", "+5" and "5x" all
// fail.
bool toLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Kept by hand beside parsePlayerOptions: a new option appears in the help only if a line is added
// here as well.
std::string playerUsage() {
    return "Usage: stunt-game [options]\n"
           "  --headless              run without a window               --headless\n"
           "  --seconds S             stop after S s of unscaled time    --seconds 120\n"
           "  --frames N              stop after N frames                --frames 600\n"
           "  --fixed-dt D            deterministic: each frame is D s   --fixed-dt 0.02\n"
           "  --seed N                seed of the random source          --seed 7\n"
           "  --data-dir DIR          persistent-data folder             --data-dir /tmp/fresh-install\n"
           "                          (default $XDG_DATA_HOME/stunt-game; an empty folder is a fresh install)\n"
           "  --assets-dir DIR        authored assets                    --assets-dir build/assets\n"
           "  --platform NAME         android (default), linux, ios, editor   --platform linux\n"
           "  --offline               a device without network           --offline\n"
           "  --input-script FILE     timed taps, keys and tilt          --input-script assets/demo/demo-input.txt\n"
           "  --log FILE              log file (default DATA/player.log; - for none)   --log /tmp/run.log\n"
           "  --console-log           the debug lines on the console too --console-log\n"
           "  --dump-state FILE       the final state as JSON            --dump-state state.json\n"
           "  --scene NAME            start in this scene                --scene MyMainMenu\n"
           "  --set KEY=VALUE         a player setting for this run      --set ad_fill=none\n"
           "  --screenshot-at T:FILE  PNG of the frame at T s (window)   --screenshot-at 30:menu.png\n"
           "  --size WxH              window size in pixels              --size 2400x1080\n"
           "  --lint-layout           every screen's layout checked at --size   --lint-layout --size 1024x768\n"
           "  --show-fps              the frame-time overlay (F3)        --show-fps\n"
           "  --help                  this text\n"
           "In a window: F3 frame times, F4 the ad timeline. docs/ads.md lists the ad settings.\n";
}

std::optional<PlayerOptions> parsePlayerOptions(int argc, char** argv, std::string& error) {
    PlayerOptions o;
    // Moves the loop's own index onto the value, so the loop does not read it as an option
    // afterwards. The next argument is taken whatever it looks like, even one that begins with
    // "--".
    auto need = [&](int& i, const std::string& name) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::optional<std::string> v;
        // Keeps a message that is already there, so "--seconds needs a value" is not replaced by
        // "bad --seconds". For that reason error must be empty when the parse starts.
        auto fail = [&](const std::string& message) -> std::optional<PlayerOptions> {
            if (error.empty()) error = message;
            return std::nullopt;
        };
        // Flags only set a field and the loop goes on, so a bad option after --help is still an
        // error.
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--offline") o.engine.offline = true;
        else if (a == "--show-fps") o.showFps = true;
        else if (a == "--console-log") o.consoleLog = true;
        else if (a == "--lint-layout") o.lintLayout = true;
        else if (a == "--seconds") {
            // Zero is accepted and means the same as leaving the option out. The assignment sits
            // inside the test so that a missing value is caught before it is read.
            if (!(v = need(i, a)) || !toDouble(*v, o.seconds) || o.seconds < 0) return fail("bad --seconds");
        } else if (a == "--frames") {
            if (!(v = need(i, a)) || !toLong(*v, o.frames) || o.frames < 0) return fail("bad --frames");
        } else if (a == "--fixed-dt") {
            // Zero is refused here, unlike for the limits above, because 0 in this field stands
            // for no fixed step.
            if (!(v = need(i, a)) || !toDouble(*v, o.fixedDt) || o.fixedDt <= 0) return fail("bad --fixed-dt");
        } else if (a == "--seed") {
            long seed = 0;
            if (!(v = need(i, a)) || !toLong(*v, seed)) return fail("bad --seed");
            // A negative seed is accepted and wraps around: -1 becomes the largest 64-bit value.
            o.engine.seed = static_cast<std::uint64_t>(seed);
        } else if (a == "--platform") {
            if (!(v = need(i, a))) return std::nullopt;
            if (!engine::Application::parsePlatform(*v, o.engine.platform)) return fail("unknown platform: " + *v);
        } else if (a == "--set") {
            if (!(v = need(i, a))) return std::nullopt;
            auto eq = v->find('=');
            if (eq == std::string::npos || eq == 0) return fail("--set needs KEY=VALUE");
            // Only the first "=" splits, so "a=b=c" sets a to "b=c" and "a=" sets an empty value.
            // When a key is repeated the last one wins.
            o.engine.settings[v->substr(0, eq)] = v->substr(eq + 1);
        } else if (a == "--size") {
            if (!(v = need(i, a))) return std::nullopt;
            const auto x = v->find('x');
            long w = 0, h = 0;
            // Parsed left to right, "1024x768" gives 1024 and 768. A missing side, as in "x768",
            // fails in toLong, and the range test runs only once both numbers are known. It also
            // makes the casts to int below lossless.
            if (x == std::string::npos || !toLong(v->substr(0, x), w) || !toLong(v->substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                return fail("--size needs WxH, 64..8192 each");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--screenshot-at") {
            if (!(v = need(i, a))) return std::nullopt;
            auto colon = v->find(':');
            double t = 0;
            // The first colon ends the time, so the file name may contain further ones:
            // "30:a:b.png" means 30 s and "a:b.png". An empty file name is refused.
            if (colon == std::string::npos || !toDouble(v->substr(0, colon), t) || colon + 1 >= v->size())
                return fail("--screenshot-at needs T:FILE");
            // The option may be repeated; requests are kept in the order given, not sorted by
            // time.
            o.screenshots.push_back({t, v->substr(colon + 1)});
        } else if (a == "--data-dir" || a == "--assets-dir" || a == "--input-script" || a == "--log" ||
                   a == "--dump-state" || a == "--scene") {
            // These options share one branch because their text is stored unchecked; whether a
            // file or scene exists shows only when it is used.
            if (!(v = need(i, a))) return std::nullopt;
            if (a == "--data-dir") o.engine.dataDir = *v;
            else if (a == "--assets-dir") o.engine.assetsDir = *v;
            else if (a == "--input-script") o.inputScript = *v;
            else if (a == "--log") o.engine.logFile = *v;
            else if (a == "--dump-state") o.dumpState = *v;
            else o.scene = *v;
        } else {
            // Names must match exactly, so "--seconds=5" ends here, as does any stray word.
            return fail("unknown option: " + a);
        }
    }
    // Copied once after the loop, because the engine is booted from its own configuration and does
    // not see the player's field.
    o.engine.consoleLog = o.consoleLog;
    return o;
}
