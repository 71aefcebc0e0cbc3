/*
 * Answers questions about the running game from the platform value and the player settings, and
 * hands web addresses to a desktop program. An address given to openURL is recorded first, then
 * must pass the setting and the scheme test before a child process starts. That child is waited
 * for on a detached thread, so the caller learns of a failed start only through the log.
 */
#include "engine/core/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "engine/core/process_state.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"

extern char** environ;

namespace engine {

namespace {
// Built on first call, so the static initializer below can already use the list.
std::vector<std::string>& opened() {
    static std::vector<std::string> list;
    return list;
}
const KeepsInitialValues kOpenedAtStart{opened()};

bool hasAllowedScheme(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "market://"})
        if (url.rfind(scheme, 0) == 0) return true;
    return false;
}
}  // namespace

std::string Application::platformName() {
    switch (platform_) {
        case Platform::Android: return "Android";
        case Platform::IPhonePlayer: return "IPhonePlayer";
        case Platform::LinuxPlayer: return "LinuxPlayer";
        case Platform::WindowsEditor: return "WindowsEditor";
    }
    return "Android";
}

// Matches exact lowercase names; on false, out keeps its old value.
bool Application::parsePlatform(const std::string& text, Platform& out) {
    if (text == "android") out = Platform::Android;
    else if (text == "ios" || text == "iphone") out = Platform::IPhonePlayer;
    else if (text == "linux") out = Platform::LinuxPlayer;
    else if (text == "editor") out = Platform::WindowsEditor;
    else return false;
    return true;
}

std::string Application::identifier() { return PlayerSettings::get("package_identifier", "com.example.stuntgame"); }
std::string Application::productName() { return PlayerSettings::get("product_name", "Stunt Game"); }
std::string Application::version() { return PlayerSettings::get("version", "1.0"); }

void Application::openURL(const std::string& url) {
    Log::info("Open URL: " + url);
    // Recorded before the checks, so refused addresses are listed too.
    opened().push_back(url);
    if (!PlayerSettings::getBool("open_urls_on_desktop", false)) return;
    if (!hasAllowedScheme(url)) {
        Log::warning("Not opening an address with an unsupported scheme: " + url);
        return;
    }
    // An argument vector and no shell: the address cannot become a command.
    std::string opener = PlayerSettings::get("url_opener", "xdg-open");
    std::vector<char*> argv{opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Returns an error number directly, with 0 for success; the name is looked up in PATH.
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        Log::warning("Could not start " + opener);
        return;
    }
    // The opener may take a while to hand the address on: a waiter of its own reaps it, so
    // neither the frame waits nor a finished opener stays behind as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

const std::vector<std::string>& Application::openedURLs() { return opened(); }

// Only raises a flag, which stays set until clearQuitRequest.
void Application::quit() {
    Log::info("Application.Quit");
    quitRequested_ = true;
}

}  // namespace engine
