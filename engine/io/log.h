#pragma once
// The debug log. Lines are passed through as given, up to kMaxLineBytes; sinks add their own
// prefix. The console, the file and the listener see control characters escaped ("\n", "\r",
// "\t", "\x1b"), so one entry is one line whatever the values it quotes; the capture keeps the text.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    long frame;
    double time;          // scaled seconds
    double unscaledTime;  // real seconds
};

// Where the frame number and times of each line come from (set by the engine loop).
struct LogContext {
    long frame = 0;
    double time = 0;
    double unscaledTime = 0;
};

class Log {
public:
    // A line quoting a remote value could otherwise be as long as the value: past this many bytes
    // the rest of the line is left out, with a note of how much.
    static constexpr std::size_t kMaxLineBytes = 16 * 1024;
    // The log file is moved to "<path>.1" (replacing an older one) when it reaches this size, so
    // the two together never take much more than twice this.
    static constexpr long kMaxFileBytes = 4L * 1024 * 1024;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    static void setContextProvider(std::function<LogContext()> provider);

    // Sinks. The console sink is on by default (stderr for warnings and errors, stdout for information).
    static void setConsole(bool enabled);
    // One listener sees every line as it is written (the headless demo's story); empty removes it.
    static void setListener(std::function<void(LogLevel, std::string_view)> listener);
    // Appends to this file, each line prefixed "[frame F t=S u=U] I|W|E: ". Empty path closes the file.
    static bool openFile(const std::string& path);
    static void closeFile();

    // In-memory capture for tests: every line from now on is kept.
    static void startCapture();
    static const std::vector<LogEntry>& captured();
    static void clearCaptured();
    // True when some captured line equals `message` exactly (any level).
    static bool contains(std::string_view message);
    // Number of captured lines that equal `message` exactly.
    static int count(std::string_view message);
};

}  // namespace engine
