// The player started as people start it: in another time zone, under a locale that writes
// decimals with a comma, without HOME, with XDG_DATA_HOME naming a file, in a folder whose path has
// spaces and non-ASCII letters. Each run reaches the main menu with its data where the README says
// (and the leftovers of an interrupted write gone), or stops with one clear line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A locale with a comma decimal separator, built into `folder` (for LOCPATH); empty when the
// system has no locale sources to build it from.
std::string commaLocale(const std::string& folder) {
    const std::string command = "localedef -i de_DE -f UTF-8 " + quoted(folder + "/de_DE.UTF-8") + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? "de_DE.UTF-8" : "";
}

// The temporary-file name an atomic write of a process that is gone would have left.
std::string deadWritersLeftover(const std::string& file) {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return file + ".tmp-" + std::to_string(pid);
}

struct PlayerRun {
    int status = -1;
    std::string out, err;
};

// Runs the player headless through consent to the main menu, with `env` before it (env(1) syntax).
PlayerRun runPlayer(const std::string& dir, const std::string& env, const std::string& args) {
    const std::string command = "env " + env + " " + STUNT_GAME_EXE + " --headless --offline --fixed-dt 0.02 --seconds 8 " +
                                "--assets-dir " + STUNT_BUILD_ASSETS + " --input-script " + STUNT_DEMO_INPUT + " " + args +
                                " > " + quoted(dir + "/out.txt") + " 2> " + quoted(dir + "/err.txt");
    PlayerRun run;
    const int rc = std::system(command.c_str());
    run.status = rc == -1 ? -1 : WEXITSTATUS(rc);
    run.out = readAll(dir + "/out.txt");
    run.err = readAll(dir + "/err.txt");
    return run;
}

TEST(PlayerEnvironmentTest, EachStartReachesTheMenuWithItsDataWhereTheReadmeSaysOrStopsWithOneLine) {
    const std::string dir = stunt::test::makeTempDir("player-environment");
    const std::string xdg = dir + "/xdg";
    const std::string odd = dir + "/Spiel Daten/Fahrer Zoë ünd Łukasz";
    std::filesystem::create_directories(dir + "/locales");
    const std::string locale = commaLocale(dir + "/locales");
    // glibc keeps what it parsed of LOCPATH for the whole process: not a leak of ours.
    std::ofstream(dir + "/lsan.supp") << "leak:__argz_add_sep\n";
    std::ofstream(dir + "/a-file") << "not a folder";

    const struct {
        const char* name;
        std::string env;
        std::string args;
        std::string data;  // where the data must land; empty: the run must stop
    } cases[] = {
        {"time zone UTC+14", "TZ=Pacific/Kiritimati XDG_DATA_HOME=" + quoted(xdg + "/tz"), "", xdg + "/tz/stunt-game"},
        {"time zone UTC-3:30", "TZ=America/St_Johns XDG_DATA_HOME=" + quoted(xdg + "/tz2"), "", xdg + "/tz2/stunt-game"},
        {"comma decimal locale", "LSAN_OPTIONS=suppressions=" + quoted(dir + "/lsan.supp") + " LOCPATH=" +
                                     quoted(dir + "/locales") + " LC_ALL=" + (locale.empty() ? "C" : locale) +
                                     " LANG=" + (locale.empty() ? "C" : locale) + " XDG_DATA_HOME=" + quoted(xdg + "/de"),
         "", xdg + "/de/stunt-game"},
        {"HOME unset", "-u HOME XDG_DATA_HOME=" + quoted(xdg + "/nohome"), "", xdg + "/nohome/stunt-game"},
        {"XDG_DATA_HOME unset", "-u XDG_DATA_HOME HOME=" + quoted(dir + "/home"), "", dir + "/home/.local/share/stunt-game"},
        {"spaces and non-ASCII letters", "", "--data-dir " + quoted(odd), odd},
        {"XDG_DATA_HOME naming a file", "XDG_DATA_HOME=" + quoted(dir + "/a-file"), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string leftover;
        if (!c.data.empty()) {
            std::filesystem::create_directories(c.data);
            leftover = c.data + "/" + deadWritersLeftover("ad-timeline.jsonl");
            std::ofstream(leftover) << "{\"half\":";
        }
        const PlayerRun run = runPlayer(dir, c.env, c.args);
        if (c.data.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.rfind("stunt-game: cannot use the data folder " + dir + "/a-file/stunt-game: ", 0), 0u) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_EQ(run.out.find("Screen:"), std::string::npos);
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("Screen: the main menu"), std::string::npos) << run.out;
        EXPECT_TRUE(std::filesystem::exists(c.data + "/prefs.sqlite"));
        EXPECT_FALSE(std::filesystem::exists(leftover)) << "left by an interrupted write";
        const std::string log = readAll(c.data + "/player.log");
        EXPECT_NE(log.find(" t=0.000 u=0.000] "), std::string::npos) << "decimals with a point, whatever the locale";
    }
    if (locale.empty()) std::cout << "note: localedef could not build de_DE.UTF-8; the locale row ran in C\n";
}

}  // namespace
