// Test runner: without a display it restarts itself under xvfb-run (once), so ctest exercises the
// real window path on machines without a screen. Listing tests never restarts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
bool hasDisplayVariable() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}
}  // namespace

// Under AddressSanitizer: the GL driver and D-Bus (through SDL) keep allocations past exit, from
// libraries already unloaded, so leak reports here would only name them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing |= std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    if (!listing && !hasDisplayVariable() && !std::getenv("STUNT_XVFB_CHILD") && access("/usr/bin/xvfb-run", X_OK) == 0) {
        setenv("STUNT_XVFB_CHILD", "1", 1);
        std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", argv[0]};
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        std::vector<char*> raw;
        for (auto& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv("/usr/bin/xvfb-run", raw.data());
        // Falls through to a plain run (the tests then skip) when xvfb-run cannot start.
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
