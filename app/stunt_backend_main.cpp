// stunt-backend: the demo ad backend. Serves the encrypted configuration documents and the promo
// pictures of a folder over HTTP on the loopback interface, for the game and its tests.
//
//   stunt-backend [--root DIR] [--port N]
//
// DIR defaults to <executable dir>/../assets/backend (where the build writes them), N to 8642.
// GET /probe answers "ok" (the splash's connectivity probe). Stops on SIGINT or SIGTERM.
// A request must arrive whole within 5 s; at most 48 connections are served at once (more are
// answered 503); a connection serves up to 20 requests, idling at most 2 s between them.
#include <httplib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include <pthread.h>

#include "app/backend/guarded_server.h"
#include "app/backend/served_file.h"

namespace {

namespace fs = std::filesystem;
using stunt::backend::Refusal;

// The loopback address keeps the server reachable from this machine only.
constexpr const char* kHost = "127.0.0.1";
constexpr int kDefaultPort = 8642;

struct Options {
    fs::path root;
    int port = kDefaultPort;
};

void printUsage(std::ostream& out) {
    out << "usage: stunt-backend [--root DIR] [--port N]\n"
           "  --root DIR   the files to serve (default <executable dir>/../assets/backend)   --root build/assets/backend\n"
           "  --port N     the loopback port (default " << kDefaultPort << ")                     --port 8643\n"
           "Serves on http://" << kHost << ":N; GET /probe answers \"ok\".\n";
}

// Without the link the working directory stands in, and the default root is then built from there.
fs::path executableDir() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
}

// Extraction stops at the first non-digit, so the end-of-input test is what refuses "8642x". Port
// 0, which would let the system choose a port, is refused as well.
std::optional<int> parsePort(const std::string& text) {
    int port = 0;
    std::istringstream in(text);
    if (!(in >> port) || !in.eof() || port < 1 || port > 65535) return std::nullopt;
    return port;
}

// Returns nullopt after printing the problem (or the help) when the program should not run.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options options;
    options.root = executableDir() / ".." / "assets" / "backend";
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h") {
            printUsage(std::cout);
            exitCode = 0;
            return std::nullopt;
        }
        // When either option is the last word this test fails, and control falls through to the
        // "unknown or incomplete" message below.
        if ((word == "--root" || word == "--port") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (word == "--root") {
                options.root = value;
            } else if (auto port = parsePort(value)) {
                options.port = *port;
            } else {
                std::cerr << "stunt-backend: bad port '" << value << "'\n";
                exitCode = 2;
                return std::nullopt;
            }
            continue;
        }
        std::cerr << "stunt-backend: unknown or incomplete argument '" << word << "'\n\n";
        printUsage(std::cerr);
        exitCode = 2;
        return std::nullopt;
    }
    std::error_code error;
    // Makes the root absolute, with links and ".." resolved, and fails if the folder doesn't
    // exist. Requests are later resolved against this form, so it no longer depends on the working
    // directory.
    const fs::path canonicalRoot = fs::canonical(options.root, error);
    if (error || !fs::is_directory(canonicalRoot, error)) {
        std::cerr << "stunt-backend: root folder " << options.root << " does not exist\n";
        exitCode = 1;
        return std::nullopt;
    }
    options.root = canonicalRoot;
    return options;
}

std::optional<std::string> readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

// Leaves the decision about the path to resolveServedFile and turns its refusal into a status.
// file.path is used only after Refusal::None.
void serveFile(const fs::path& root, const httplib::Request& request, httplib::Response& response) {
    const stunt::backend::ServedFile file = stunt::backend::resolveServedFile(root, request.path);
    switch (file.refusal) {
        case Refusal::BadPath:
            response.status = 400;
            response.set_content("bad path\n", "text/plain");
            return;
        case Refusal::OutsideRoot:
            response.status = 403;
            response.set_content("forbidden\n", "text/plain");
            return;
        case Refusal::NotFound:
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        case Refusal::None:
            break;
    }
    std::optional<std::string> content = readWholeFile(file.path);
    if (!content) {
        // The path was accepted but the file could not be opened or read, for example for lack of
        // permission, so this is a server error and not a 404.
        response.status = 500;
        response.set_content("cannot read file\n", "text/plain");
        return;
    }
    response.status = 200;
    response.set_content(std::move(*content), stunt::backend::contentTypeFor(file.path).c_str());
}

// Request paths arrive percent-decoded: keep control characters out of the one-line log.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Plain char may be signed, and bytes from 0x80 up would then compare as less than 0x20.
        // As unsigned values they pass unchanged, so UTF-8 names stay readable, while a line feed
        // is written as "\x0A".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's struct, unlike localtime, whose result is shared between threads.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// SIGINT and SIGTERM are blocked in every thread and taken here, so stopping happens outside a
// signal handler.
void watchForStopSignals(httplib::Server& server, const sigset_t& signals, const std::atomic<bool>& running) {
    // 200 ms is also the longest the watcher normally takes to notice that `running` was cleared,
    // and so the longest wait at the join in main.
    const timespec poll{0, 200'000'000};
    while (running.load()) {
        siginfo_t info{};
        // Returns -1 when the time runs out, which matches neither signal, so the loop goes on to
        // test `running` again.
        const int signal = sigtimedwait(&signals, &info, &poll);
        if (signal == SIGINT || signal == SIGTERM) {
            std::cout << "stunt-backend: stopping on signal " << signal << std::endl;
            // Makes the blocked listen call in main return, after which the normal shutdown there
            // runs.
            server.stop();
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const std::optional<Options> options = parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before any thread starts

    // Slow or idle clients cannot hold every worker: see ServerLimits for the deadline and caps.
    stunt::backend::GuardedServer server;
    std::mutex logMutex;
    server.set_logger([&logMutex](const httplib::Request& request, const httplib::Response& response) {
        const std::lock_guard<std::mutex> lock(logMutex);
        std::cout << timestamp() << ' ' << request.remote_addr << ' ' << request.method << ' ' << printable(request.path) << ' '
                  << response.status << ' ' << response.body.size() << " bytes" << std::endl;
    });
    server.Get("/probe", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    const fs::path root = options->root;
    server.Get("/.*", [root](const httplib::Request& request, httplib::Response& response) {
        serveFile(root, request, response);
    });

    if (server.bindTo(kHost, options->port) < 0) {
        std::cerr << "stunt-backend: cannot listen on " << kHost << ':' << options->port << '\n';
        return 1;
    }
    std::cout << "stunt-backend: serving " << root.string() << " on http://" << kHost << ':' << options->port
              << std::endl;

    std::atomic<bool> running{true};
    std::thread watcher(watchForStopSignals, std::ref(server), std::cref(stopSignals), std::cref(running));
    const bool listened = server.listen_after_bind();
    running.store(false);
    watcher.join();
    std::cout << "stunt-backend: stopped" << std::endl;
    return listened ? 0 : 1;
}
