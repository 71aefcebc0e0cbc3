/*
 * Plays a range of sessions as child processes, several at a time, and adds their results into one
 * summary. run() keeps the workers busy and waits for whichever child ends next; a map from
 * process id to session carries a player's state from one start of the game to the next. When a
 * start ends, its report is read and either the next start is spawned or the session is closed and
 * written out. All bookkeeping happens on the calling thread, so it needs no locks. journeyArgs
 * serves both the real runs and the printed reproduce commands, which keeps the two alike.
 */
#include "app/fleet/fleet_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/fleet/fleet_random.h"

namespace fs = std::filesystem;

extern char** environ;

// Zero padding makes folder names sort in session order: 3 gives "000003". From 1000000 on the
// name simply grows longer.
std::string FleetRunner::sessionName(long session) {
    char name[32];
    std::snprintf(name, sizeof name, "%06ld", session);
    return name;
}

std::vector<std::string> FleetRunner::journeyArgs(long, std::uint64_t seed, const SessionPlan& plan,
                                                  const std::string& dir) const {
    // Only what decides the play belongs here; executable, assets, data folder and report path are
    // added by run(), so they stay out of the reproduce line.
    std::vector<std::string> args = {"--seed", std::to_string(seed), "--plan", plan.planText(), "--max-seconds",
                                     std::to_string(static_cast<long>(o_.player.maxSeconds())),
                                     "--fill-script", dir + "/fill-script.txt"};
    if (plan.offline) args.push_back("--offline");
    if (!o_.docsDir.empty()) args.insert(args.end(), {"--docs", o_.docsDir});
    for (const auto& [k, v] : o_.docOverrides) args.insert(args.end(), {"--doc", k + "=" + v});
    return args;
}

std::string FleetRunner::reproduce(long session, std::uint64_t seed, const std::vector<SessionPlan>& visits) const {
    std::string line;
    // Several starts share one replay folder and are joined by "&&", so each finds what the one
    // before it saved, as in the run. The script path is relative, so the line works from the
    // output folder. A value such as k=v is put in single quotes for the shell; options starting
    // with "--" are not.
    for (std::size_t visit = 0; visit < visits.size(); ++visit) {
        line += visit ? " && stunt-journey" : "stunt-journey";
        if (visits.size() > 1) line += " --data-dir replay-" + sessionName(session);
        for (const std::string& a : journeyArgs(session, PlayerModel::visitSeed(seed, static_cast<int>(visit)), visits[visit],
                                                "sessions/" + sessionName(session)))
            line += " " + (a.find_first_of(" ,=") != std::string::npos && a.rfind("--", 0) != 0 ? "'" + a + "'" : a);
    }
    return line;
}

namespace {

// One line on a terminal, written over as sessions end: done, rate and time left. Nothing when
// standard error is not a terminal (logs, CI, a cluster's job files).
class FleetProgress {
public:
    FleetProgress(long total, std::chrono::steady_clock::time_point started)
        : total_(total), started_(started), shown_(isatty(STDERR_FILENO) != 0) {}
    void sessionDone() {
        ++done_;
        if (!shown_) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
        // With 50 of 200 done in 10 s, the rate is 5 a second and 30 s are left.
        const double left = rate > 0 ? static_cast<double>(total_ - done_) / rate : 0;
        // The trailing spaces cover the end of a longer line printed before.
        std::fprintf(stderr, "\r%ld of %ld sessions, %.1f a second, %.0f s left   ", done_, total_, rate, left);
        std::fflush(stderr);
    }
    void end() {
        if (shown_ && done_ > 0) std::fprintf(stderr, "\n");
    }

private:
    long total_, done_ = 0;
    std::chrono::steady_clock::time_point started_;
    bool shown_;
};

// Runs `args` with standard output discarded and standard error into `errPath`; the child's
// pid, or -1 (and `error`).
pid_t spawnQuiet(std::vector<std::string> args, const std::string& errPath, std::string& error) {
    std::vector<char*> argv;
    // The loop must take references: argv points into the strings of args, which have to stay
    // unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns its error code instead of setting errno, and takes argv[0] as a path
    // without searching PATH.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + args[0] + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

// Writes one line per session in session order while sessions end in any order: a line waits
// only for the sessions before it that are still running.
class InOrderLines {
public:
    InOrderLines(const std::string& path, long first) : out_(path), next_(first) {}
    void add(long session, std::string line) {
        waiting_[session] = std::move(line);
        // With first = 0, session 2 waits, 0 is written at once, and 1 then releases both 1 and 2.
        // A session that is never added holds back all later ones.
        for (auto it = waiting_.begin(); it != waiting_.end() && it->first == next_; it = waiting_.erase(it), ++next_)
            out_ << it->second << "\n";
    }
    // Stream errors stick, so this also reports a failed open or an earlier failed write.
    bool ok() { return static_cast<bool>(out_.flush()); }

private:
    std::ofstream out_;
    long next_;
    std::map<long, std::string> waiting_;
};

std::string firstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

// Returns the journey's own exit code, or 1 if it could not be started or was ended by a signal.
int FleetRunner::check(std::string& message) const {
    if (access(o_.journeyExe.c_str(), X_OK) != 0) {
        message = "cannot run the journey " + o_.journeyExe;
        return 1;
    }
    std::error_code ec;
    fs::create_directories(o_.outDir, ec);
    const fs::path errPath = fs::path(o_.outDir) / "check.txt";
    std::vector<std::string> args = {o_.journeyExe, "--check"};
    if (!o_.assetsDir.empty()) args.insert(args.end(), {"--assets", o_.assetsDir});
    if (!o_.docsDir.empty()) args.insert(args.end(), {"--docs", o_.docsDir});
    for (const auto& [k, v] : o_.docOverrides) args.insert(args.end(), {"--doc", k + "=" + v});
    const pid_t pid = spawnQuiet(args, errPath.string(), message);
    if (pid < 0) return 1;
    int status = 0;
    // A signal handled by this process can interrupt the wait, which is then repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    // Has to be read before the file is removed below.
    if (code != 0) message = firstLine(errPath);
    fs::remove(errPath, ec);
    return code;
}

bool FleetRunner::run(FleetSummary& summary, FleetRunStats& stats, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(o_.outDir) / "sessions", ec);
    if (ec) {
        error = "cannot make " + o_.outDir + "/sessions: " + ec.message();
        return false;
    }
    if (access(o_.journeyExe.c_str(), X_OK) != 0) {
        error = "cannot run the journey " + o_.journeyExe;
        return false;
    }
    summary.seed = o_.seed;
    summary.first = o_.first;
    summary.sessions = 0;
    stats.rssKb.assign(static_cast<std::size_t>(o_.sessions), 0);
    const auto started = std::chrono::steady_clock::now();
    FleetProgress progress(o_.sessions, started);
    InOrderLines sessionLines((fs::path(o_.outDir) / "sessions.jsonl").string(), o_.first);

    // A session is one player: each of their starts of the game is a journey process of its own,
    // one after another in the player's data folder.
    struct Running {
        long session;
        std::uint64_t seed;
        std::vector<SessionPlan> visits;
        std::size_t visit = 0;
        SessionResult sum;  // the starts so far
    };
    std::map<pid_t, Running> running;
    long next = o_.first;
    const long end = o_.first + o_.sessions;
    // With zero workers the loop below would start nothing and end as if all were done.
    const int workers = std::max(1, o_.workers);
    bool spawnFailed = false;

    // The first start keeps the plain name and later ones count from 2: report.txt, report-2.txt.
    auto visitFile = [](const fs::path& dir, const char* name, const char* extension, std::size_t visit) {
        return dir / (visit == 0 ? std::string(name) + extension : std::string(name) + "-" + std::to_string(visit + 1) + extension);
    };
    auto spawnVisit = [&](Running r) {
        const fs::path dir = fs::path(o_.outDir) / "sessions" / sessionName(r.session);
        const std::uint64_t visitSeed = PlayerModel::visitSeed(r.seed, static_cast<int>(r.visit));
        std::vector<std::string> args = {o_.journeyExe};
        if (!o_.assetsDir.empty()) args.insert(args.end(), {"--assets", o_.assetsDir});
        args.insert(args.end(), {"--data-dir", (dir / "data").string(), "--report", visitFile(dir, "report", ".txt", r.visit).string()});
        for (std::string& a : journeyArgs(r.session, visitSeed, r.visits[r.visit], dir.string())) args.push_back(std::move(a));
        const pid_t pid = spawnQuiet(std::move(args), visitFile(dir, "journey-errors", ".txt", r.visit).string(), error);
        if (pid < 0) {
            spawnFailed = true;
            return;
        }
        // A child that has already ended stays waitable until wait4 collects it, so entering it
        // only now loses nothing.
        running[pid] = std::move(r);
    };

    auto start = [&](long session) {
        const std::uint64_t seed = FleetRandom::sessionSeed(o_.seed, session);
        const std::string dir = (fs::path(o_.outDir) / "sessions" / sessionName(session)).string();
        // Clears what an earlier run left, so that the player begins with no saved data.
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        // The temporary stream closes at the end of this statement, so the script is complete
        // before the child starts.
        std::ofstream(dir + "/fill-script.txt") << o_.fill.scriptFor(seed);
        spawnVisit({session, seed, o_.player.visitsFor(seed), 0, {}});
    };

    // One start has ended: its report joins the player's, and the next start follows, or the player is done.
    auto finish = [&](Running r, int status, const rusage& usage) {
        const fs::path dir = fs::path(o_.outDir) / "sessions" / sessionName(r.session);
        const fs::path report = visitFile(dir, "report", ".txt", r.visit), errors = visitFile(dir, "journey-errors", ".txt", r.visit);
        SessionResult s = SessionResult::read(report.string());
        if (WIFSIGNALED(status)) {
            s.completed = false;
            s.stoppedAt = "the journey was ended by signal " + std::to_string(WTERMSIG(status));
        } else if (!s.ran) {
            s.stoppedAt = "the journey did not run: " + firstLine(errors);
        }
        // Moved out of the data folder so that each start keeps its own timeline and it outlives
        // the removal of that folder. A missing file is ignored.
        fs::rename(dir / "data" / "ad-timeline.jsonl", visitFile(dir, "timeline", ".jsonl", r.visit), ec);
        if (s.ran && s.completed && s.violations.empty()) fs::remove(report, ec);
        // For a missing file file_size returns the largest value, not 0, so nothing is removed
        // then.
        if (fs::file_size(errors, ec) == 0) fs::remove(errors, ec);
        const auto slot = static_cast<std::size_t>(r.session - o_.first);
        // A session's memory figure is the highest peak among its starts.
        stats.rssKb[slot] = std::max(stats.rssKb[slot], static_cast<long>(usage.ru_maxrss));
        r.sum.addVisit(s, r.visit);
        // A start that did not run or finish ends the player's starts: a phone would not go on either.
        if (++r.visit < r.visits.size() && s.ran && s.completed) {
            // If this spawn fails, the session gets no line and run() returns false once the other
            // children have ended.
            spawnVisit(std::move(r));
            return false;
        }
        SessionResult& whole = r.sum;
        whole.index = r.session;
        whole.seed = r.seed;
        whole.plan = r.visits.front();
        fs::remove_all(dir / "data", ec);
        // Pricing comes first so that the kept files and the summary both use the priced session.
        whole.priceImpressions(o_.fill);
        whole.writeKept(dir.string());
        // Totals are whole-number sums and the findings are sorted when written, so the order
        // in which the workers end does not show in the summary.
        FleetSummary one;
        one.seed = o_.seed;
        one.first = whole.index;
        one.addSession(whole, reproduce(whole.index, whole.seed, r.visits));
        // An indent of -1 keeps the JSON on one line, and invalid UTF-8 is replaced instead of
        // throwing.
        sessionLines.add(whole.index, one.totalsOnlyJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        summary.add(one);
        // The player's data folder went with their last start, so nothing later needs the folder.
        if (o_.keepFailedOnly && whole.ran && whole.completed && whole.violations.empty()) fs::remove_all(dir, ec);
        return true;
    };

    while ((next < end && !spawnFailed) || !running.empty()) {
        while (!spawnFailed && next < end && static_cast<int>(running.size()) < workers) start(next++);
        // Reached when spawning failed with no child left; wait4 would only report an error.
        if (running.empty()) break;
        int status = 0;
        rusage usage{};
        const pid_t pid = wait4(-1, &status, 0, &usage);
        if (pid < 0) {
            if (errno == EINTR) continue;
            error = std::string("waiting for the sessions: ") + std::strerror(errno);
            return false;
        }
        const auto it = running.find(pid);
        // Children that run() did not start are collected and ignored.
        if (it == running.end()) continue;
        Running ended = std::move(it->second);
        // Erased before finish(), which may spawn a child that is given the same process id.
        running.erase(it);
        if (finish(std::move(ended), status, usage)) progress.sessionDone();
    }
    progress.end();
    // Sessions already running were still finished and added; the error text came from spawnQuiet.
    if (spawnFailed) return false;
    if (!sessionLines.ok()) {
        error = "cannot write " + o_.outDir + "/sessions.jsonl";
        return false;
    }

    stats.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    double sum = 0;
    for (long kb : stats.rssKb) {
        // Starts from the value the caller passed in, so pass fresh stats. Sessions peaking at
        // 100000 and 120000 give a peak of 120000 and a mean of 110000.
        stats.peakRssKb = std::max(stats.peakRssKb, kb);
        sum += static_cast<double>(kb);
    }
    stats.meanPeakRssKb = stats.rssKb.empty() ? 0 : sum / static_cast<double>(stats.rssKb.size());
    return true;
}
