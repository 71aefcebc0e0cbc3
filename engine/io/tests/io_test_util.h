#pragma once
// Helpers of the engine_io tests: a temporary folder per test and running code in a child process.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/log.h"

namespace iotest {

// A fresh folder under /tmp (mkdtemp), removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = "/tmp/engine-io-test-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Give back write permission a test took away, so that everything can be removed.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Names of the entries directly in the folder, sorted.
    std::vector<std::string> list() const { return listOf(path_); }
    static std::vector<std::string> listOf(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

inline bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Runs `body` in a forked child and returns its wait status. The child ends with body's return
// value through _exit (no destructors, no gtest at-exit work), unless body ends it otherwise.
inline int runInChild(const std::function<int()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    return status;
}

// Exit code of a child that could not set up its conditions: the test skips.
constexpr int kChildCannotSetUp = 77;

inline bool writeSmallFile(const char* path, const std::string& text) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    bool ok = std::fputs(text.c_str(), f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// For a forked child only: a mount namespace of its own (through a user namespace when not
// root) and a tmpfs of `bytes` over `folder`, gone when the child ends. False when the system
// allows neither.
inline bool mountScratchTmpfs(const std::string& folder, long bytes) {
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        if (!writeSmallFile("/proc/self/setgroups", "deny") ||
            !writeSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Turns the tmpfs mounted by mountScratchTmpfs read-only (root cannot be kept out by modes).
inline bool remountReadOnly(const std::string& folder) {
    return mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

inline std::string describeStatus(int status) {
    std::ostringstream s;
    if (WIFEXITED(status)) s << "exited with code " << WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) s << "killed by signal " << WTERMSIG(status);
    else s << "status " << status;
    return s.str();
}

// True when some captured line of `level` contains `part`.
inline bool capturedContains(engine::LogLevel level, const std::string& part) {
    for (const engine::LogEntry& e : engine::Log::captured())
        if (e.level == level && e.message.find(part) != std::string::npos) return true;
    return false;
}

inline int capturedCount(engine::LogLevel level) {
    int n = 0;
    for (const engine::LogEntry& e : engine::Log::captured())
        if (e.level == level) ++n;
    return n;
}

// The log as each test starts it: capture on, console off, no context, no file.
inline void resetLog() {
    engine::Log::setConsole(false);
    engine::Log::setContextProvider(nullptr);
    engine::Log::closeFile();
    engine::Log::startCapture();
}

}  // namespace iotest
