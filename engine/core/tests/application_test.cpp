#include "engine/core/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/engine_fixture.h"

namespace {

// Children of this process that have ended and were not reaped.
int zombieChildren() {
    int zombies = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold spaces, so read after its closing parenthesis.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == getpid() && state == 'Z')
            ++zombies;
    }
    return zombies;
}

class ApplicationTest : public stunt::test::EngineTest {};

// Every address handed to the desktop opener leaves no finished process behind.
TEST_F(ApplicationTest, OpenersAreReapedOnceTheyEnd) {
    engine::EngineConfig config;
    config.settings = {{"open_urls_on_desktop", "1"}, {"url_opener", "true"}};
    boot(config);
    ASSERT_EQ(zombieChildren(), 0);
    for (const char* url : {"https://example.com/a", "market://details?id=x", "http://example.com/"})
        engine::Application::openURL(url);
    // The openers are real processes: give them up to 10 s to end and be reaped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (zombieChildren() != 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(zombieChildren(), 0);
}

}  // namespace
