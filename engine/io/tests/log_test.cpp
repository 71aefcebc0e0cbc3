/*
 * Checks the log through each place a line can go: the capture list, the log file, stdout and
 * stderr. Log is used through static calls and keeps its settings between tests, so the fixture
 * brings it to a known state before a test and undoes file, provider and console after it. A test
 * logs a few lines, then reads them back from the capture, from the file or from gtest's captured
 * streams. File contents are mostly compared as whole text, which fixes the prefix, the level
 * letter and the line end.
 */
#include "engine/io/log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

#include "engine/io/tests/io_test_util.h"

using engine::Log;
using engine::LogContext;
using engine::LogLevel;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { iotest::resetLog(); }
    // Runs before dir_ is destroyed, so the log file is closed by the time its folder is removed.
    // Capture is left on, and the next SetUp starts it afresh.
    void TearDown() override {
        Log::closeFile();
        Log::setContextProvider(nullptr);
        Log::setConsole(false);
    }
    // gtest builds a new fixture object for each test, so no test sees files of another.
    iotest::TempDir dir_;
};

TEST_F(LogTest, CaptureKeepsEachLineExactlyWithItsLevel) {
    Log::info("plain");
    Log::warning("  spaced  ");
    Log::error("two\nlines");
    Log::write(LogLevel::Info, "plain");
    const auto& lines = Log::captured();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].message, "plain");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].message, "  spaced  ");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].message, "two\nlines");
    EXPECT_TRUE(Log::contains("plain"));
    EXPECT_TRUE(Log::contains("  spaced  "));
    // contains() compares whole messages, spaces included, unlike iotest::capturedContains, which
    // looks for a part.
    EXPECT_FALSE(Log::contains("spaced"));
    // One "plain" came through info() and one through write() with LogLevel::Info, and both count.
    EXPECT_EQ(Log::count("plain"), 2);
    EXPECT_EQ(Log::count("two\nlines"), 1);
    EXPECT_EQ(Log::count("absent"), 0);
}

TEST_F(LogTest, StartCaptureAndClearForgetEarlierLines) {
    Log::info("first");
    Log::clearCaptured();
    EXPECT_TRUE(Log::captured().empty());
    Log::info("second");
    // Starting a capture that is already running empties it, so "third" is alone in the list
    // below.
    Log::startCapture();
    EXPECT_FALSE(Log::contains("second"));
    Log::info("third");
    EXPECT_EQ(Log::captured().size(), 1u);
}

TEST_F(LogTest, EntriesCarryTheProvidersContextOrZeros) {
    Log::info("no provider");
    Log::setContextProvider([] { return LogContext{7, 1.25, 2.5}; });
    Log::info("with provider");
    const auto& lines = Log::captured();
    ASSERT_EQ(lines.size(), 2u);
    // The context is taken when a line is logged: setting the provider later does not change this
    // entry.
    EXPECT_EQ(lines[0].frame, 0);
    EXPECT_EQ(lines[0].time, 0.0);
    EXPECT_EQ(lines[0].unscaledTime, 0.0);
    EXPECT_EQ(lines[1].frame, 7);
    EXPECT_EQ(lines[1].time, 1.25);
    EXPECT_EQ(lines[1].unscaledTime, 2.5);
}

TEST_F(LogTest, FileLinesHaveTheFramePrefixAndAreFlushedAtOnce) {
    std::string path = dir_.file("logs/player.log");  // the folder is made
    ASSERT_TRUE(Log::openFile(path));
    Log::info("before context");
    // Times are written with three decimals, so 2.0004 appears as 2.000 in the file.
    Log::setContextProvider([] { return LogContext{42, 1.5, 2.0004}; });
    Log::info("hello");
    Log::warning("careful");
    // The percent sign must come out as it is, which it would not if the message were used as a
    // format string.
    Log::error("broken: 100%");
    // Read while the file is still open: every line is already written.
    EXPECT_EQ(iotest::readFile(path),
              "[frame 0 t=0.000 u=0.000] I: before context\n"
              "[frame 42 t=1.500 u=2.000] I: hello\n"
              "[frame 42 t=1.500 u=2.000] W: careful\n"
              "[frame 42 t=1.500 u=2.000] E: broken: 100%\n");
    Log::closeFile();
    Log::info("after close");
    EXPECT_EQ(iotest::readFile(path).find("after close"), std::string::npos);
}

// A quoted value cannot end its line: a remote text holding CR LF and a forged entry stays on the
// entry's own line in the file and on the console, escaped; the capture keeps the text as given.
TEST_F(LogTest, ControlCharactersOfAValueAreEscapedSoNoLineCanBeForged) {
    const std::string path = dir_.file("player.log");
    ASSERT_TRUE(Log::openFile(path));
    // `message` is what is logged, `written` what the file must hold. CR and LF become \r and \n,
    // other control bytes \x and two hex digits, while a tab and the bytes of UTF-8 characters
    // pass unchanged. The text with a NUL needs its explicit length 7, or the string would end at
    // "nul".
    const struct {
        std::string message;
        std::string written;
    } cases[] = {
        {"Ad title: Win\r\n[frame 1 t=0.000 u=0.000] E: forged", "Ad title: Win\\r\\n[frame 1 t=0.000 u=0.000] E: forged"},
        {"bell\a tab\t esc\x1b[2J del\x7f", "bell\\x07 tab\\t esc\\x1b[2J del\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"caf\xc3\xa9 stays UTF-8", "caf\xc3\xa9 stays UTF-8"},
    };
    // Grows by one line per case, so the single comparison after the loop also proves that the
    // lines are in order and nothing stands between them.
    std::string expected;
    for (const auto& c : cases) {
        Log::warning(c.message);
        expected += "[frame 0 t=0.000 u=0.000] W: " + c.written + "\n";
        EXPECT_TRUE(Log::contains(c.message));
    }
    EXPECT_EQ(iotest::readFile(path), expected);

    Log::setConsole(true);
    ::testing::internal::CaptureStderr();
    Log::error(cases[0].message);
    // The console writes a level word instead of the frame prefix, with the same escapes as the
    // file.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: " + cases[0].written + "\n");
}

TEST_F(LogTest, OpenFileAppendsAndEmptyPathCloses) {
    std::string path = dir_.file("player.log");
    iotest::writeFile(path, "old line\n");
    ASSERT_TRUE(Log::openFile(path));
    Log::info("new line");
    // Closing through an empty path counts as success, hence the true result.
    ASSERT_TRUE(Log::openFile(""));
    Log::info("not written");
    EXPECT_EQ(iotest::readFile(path), "old line\n[frame 0 t=0.000 u=0.000] I: new line\n");
}

TEST_F(LogTest, OpenFileFailureIsReportedAndReturnsFalse) {
    // A regular file stands where the path needs a folder, so opening fails even for root, whom
    // permission bits would not stop.
    iotest::writeFile(dir_.file("plain-file"), "x");
    EXPECT_FALSE(Log::openFile(dir_.file("plain-file/player.log")));
    EXPECT_TRUE(iotest::capturedContains(LogLevel::Error, "plain-file/player.log"));
    Log::info("still works");
    EXPECT_TRUE(Log::contains("still works"));
}

// SIGKILL cannot be caught, so the child runs no destructor and flushes no buffer. The lines are
// in the file only if each call handed its text to the system before it returned.
TEST_F(LogTest, FileLinesSurviveAKilledProcess) {
    std::string path = dir_.file("crash.log");
    int status = iotest::runInChild([&] {
        Log::setConsole(false);
        if (!Log::openFile(path)) return 1;
        Log::info("line one");
        Log::error("last words");
        raise(SIGKILL);
        return 2;
    });
    // A child that could not open the file returns 1 and is not signalled, so this also proves
    // that it reached the raise.
    ASSERT_TRUE(WIFSIGNALED(status)) << iotest::describeStatus(status);
    EXPECT_EQ(iotest::readFile(path),
              "[frame 0 t=0.000 u=0.000] I: line one\n"
              "[frame 0 t=0.000 u=0.000] E: last words\n");
}

TEST_F(LogTest, ConsoleSendsInformationToStdoutAndProblemsToStderr) {
    Log::setConsole(true);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Log::info("to stdout");
    Log::warning("to stderr");
    Log::error("also stderr");
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "to stdout\n");
    EXPECT_EQ(err, "Warning: to stderr\nError: also stderr\n");

    Log::setConsole(false);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Log::info("quiet");
    Log::error("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // count() does not look at the level: the information line and the error add up to 2.
    EXPECT_EQ(Log::count("quiet"), 2);  // capture is independent of the console
}

// The provider logs while the log is asking it for a context. A lock held during that call, or a
// nested line that asked the provider again without end, would show here as a test that hangs or
// crashes, not as a failed expectation.
TEST_F(LogTest, ProviderThatLogsDoesNotDeadlock) {
    Log::setContextProvider([] {
        Log::info("from provider");
        return LogContext{3, 0, 0};
    });
    Log::info("outer");
    EXPECT_TRUE(Log::contains("outer"));
    EXPECT_TRUE(Log::contains("from provider"));
}

TEST_F(LogTest, ProviderThatThrowsGivesZeros) {
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    Log::setContextProvider([]() -> LogContext { throw std::runtime_error("no clock"); });
    Log::info("still logged");
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_EQ(Log::captured()[0].frame, 0);
}

TEST_F(LogTest, LinesFromOtherThreadsAreAllKept) {
    ASSERT_TRUE(Log::openFile(dir_.file("threads.log")));
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kLines; ++i) Log::info("from a thread");
        });
    // All threads must have ended before the counts are taken: 4 threads with 500 lines make 2000.
    for (auto& t : threads) t.join();
    EXPECT_EQ(Log::count("from a thread"), kThreads * kLines);
    Log::closeFile();
    std::string text = iotest::readFile(dir_.file("threads.log"));
    // Each message is one line, so 2000 newlines in the file mean that none was dropped there
    // either.
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), kThreads * kLines);
}

}  // namespace

namespace {

// Long lines are cut on a character boundary, in every sink, with the length that was left out.
TEST_F(LogTest, LinesPastTheCapAreCutOnACharacterBoundary) {
    const std::size_t cap = Log::kMaxLineBytes;
    const std::string euro = "\xE2\x82\xAC";
    struct Case {
        const char* what;
        std::string line;
        std::string kept;  // the line's start that is kept
    };
    // In the third case the three-byte character starts one byte before the cap, so it goes as a
    // whole: cap - 1 bytes stay, and 3 + 4 = 7 bytes are reported as left out.
    const Case cases[] = {
        {"exactly the cap", std::string(cap, 'a'), std::string(cap, 'a')},
        {"one byte over", std::string(cap + 1, 'b'), std::string(cap, 'b')},
        {"a character across the cap", std::string(cap - 1, 'c') + euro + "tail", std::string(cap - 1, 'c')},
        {"23 MB", std::string(23u << 20, 'd'), std::string(cap, 'd')},
    };
    const std::string path = dir_.file("player.log");
    ASSERT_TRUE(Log::openFile(path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the current case as the only entry, so that index 0 below is the right one.
        Log::clearCaptured();
        Log::info(c.line);
        ASSERT_EQ(Log::captured().size(), 1u);
        const std::string& got = Log::captured()[0].message;
        // The note is added after the kept part, so a cut message is longer than the cap by the
        // length of the note.
        const std::string note = c.line.size() == c.kept.size()
                                     ? ""
                                     : " [" + std::to_string(c.line.size() - c.kept.size()) + " more bytes left out]";
        EXPECT_EQ(got, c.kept + note);
        const std::string file = iotest::readFile(path);
        // The file still holds the earlier cases, so the last prefix is searched for. The 5 skips
        // the characters of "] I: ".
        EXPECT_EQ(file.substr(file.rfind("] I: ") + 5), c.kept + note + "\n");
    }
}

// The file is moved to ".1" at its size limit, over two runs (a file already full when opened
// moves at the first line): the log never takes much more than twice the limit.
TEST_F(LogTest, TheFileIsRotatedAtItsSizeLimit) {
    const std::string path = dir_.file("player.log");
    const std::string line(Log::kMaxLineBytes, 'x');
    // Enough lines to pass the limit by their text alone: with a limit of 10 and lines of 4 bytes,
    // 10 / 4 + 1 = 3 lines hold 12 bytes.
    const long linesPerFile = Log::kMaxFileBytes / static_cast<long>(line.size()) + 1;
    // The second start appends to what the first one left and finds a ".1" already there.
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(Log::openFile(path));
        for (long i = 0; i < linesPerFile + 3; ++i) Log::info(line);
        Log::info("last line of start " + std::to_string(start));
        Log::closeFile();
        const auto size = [](const std::string& p) { return static_cast<long>(std::filesystem::file_size(p)); };
        // The two lines of slack leave room for the line that crosses the limit and for prefixes
        // and newlines.
        EXPECT_LE(size(path), Log::kMaxFileBytes + 2 * static_cast<long>(line.size()));
        EXPECT_LE(size(path + ".1"), Log::kMaxFileBytes + 2 * static_cast<long>(line.size()));
        EXPECT_NE(iotest::readFile(path).find("last line of start " + std::to_string(start)), std::string::npos);
        // A later move replaces the old ".1" and does not add a third file.
        EXPECT_EQ(dir_.list(), (std::vector<std::string>{"player.log", "player.log.1"}));
    }
}

}  // namespace
