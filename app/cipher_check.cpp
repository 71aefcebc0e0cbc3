/*
 * Checks configuration documents and reports what the game would make of them, for a person or as
 * JSON lines. runCheck takes a file or a folder; load reads and, where needed, decrypts a file,
 * checkDocument turns it into a Report, and checkFolder adds one more Report for the set as a
 * whole. The reading goes through the game's own reader, which writes to a global store, so the
 * starting store is restored before a read and once more at the end. Input that cannot be checked
 * travels as an Unusable exception and ends up as a Report marked unusable.
 */
#include "app/cipher_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/cipher_check_lint.h"
#include "app/cipher_check_set.h"
#include "app/cipher_check_store.h"
#include "engine/core/application.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"
#include "sdk/pref_keys.h"
#include "sdk/string_cipher.h"
#include "startup/marqellocal.h"

namespace {

namespace fs = std::filesystem;
using cipher_check::Finding;
using cipher_check::Severity;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::XML;
namespace reader = ZebAdSdk::document_reader;

// Thrown when a file or an option rules out checking. It is caught once per file in checkFolder
// and in runCheck, so one bad file does not end the check of a folder.
struct Unusable {
    std::string message;
};

const char* kindName(XML kind) {
    switch (kind) {
        case XML::Local: return "local";
        case XML::AGlobal: return "account";
        case XML::Global: return "global";
    }
    // Reached when the value is none of the enumerators, which a C++ enum variable can hold.
    return "?";
}

// The inverse of kindName. The match is exact, so "Local" gives nothing and load refuses it.
std::optional<XML> kindNamed(const std::string& text) {
    if (text == "local") return XML::Local;
    if (text == "account") return XML::AGlobal;
    if (text == "global") return XML::Global;
    return std::nullopt;
}

// Takes the last path component alone, so a folder called "global" has no say in a file's kind.
std::string lowerFileName(const std::string& file) {
    std::string name = fs::path(file).filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// The shipped file the app decrypts: <GameId>UserDetails.xml, or any UserDetails.xml in a
// streaming-assets folder. The authored assets/config/UserDetails.xml is plain until the build
// encrypts it.
bool isShippedLocalName(const std::string& file) {
    constexpr std::string_view kName = "userdetails.xml";
    const std::string name = lowerFileName(file);
    // The file name is compared without regard to case, the folder name with it.
    // "12UserDetails.xml" passes anywhere because it is longer than the bare name.
    return name.ends_with(kName) &&
           (name.size() > kName.size() || fs::path(file).parent_path().filename() == "StreamingAssets");
}

// The shipped names (<GameId>UserDetails.xml, and account/global on the backend) and the
// journey's local.xml, account.xml and global.xml.
std::optional<XML> kindFromFileName(const std::string& file) {
    const std::string name = lowerFileName(file);
    // The first match wins, so the order of these tests decides names that hold two of the words:
    // "global_userdetails.xml" is local.
    if (name.find("userdetails") != std::string::npos || name.find("local") != std::string::npos) return XML::Local;
    if (name.find("account") != std::string::npos) return XML::AGlobal;
    if (name.find("global") != std::string::npos) return XML::Global;
    return std::nullopt;
}

// Cipher text starts with a Base64 character, a plain document with '<' (or a byte order mark);
// a damaged cipher text still counts as one, so that its damage gets a place.
bool looksEncrypted(std::string_view text) {
    // The text must hold a character that is not white space, or the dereference below would read
    // past the end. load refuses blank files before it calls this.
    const auto first = std::find_if(text.begin(), text.end(), [](unsigned char c) { return !std::isspace(c); });
    const unsigned char c = static_cast<unsigned char>(*first);
    return std::isalnum(c) || c == '+' || c == '/';
}

std::string readWhole(const std::string& file) {
    // Binary mode keeps the bytes as they are in the file, with no line-end translation on any
    // platform.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Unusable{"cannot open " + file};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw Unusable{"cannot read " + file};
    return content.str();
}

// The values stand in the order of cipher_check::storeFields(), so one index serves both lists.
struct ReadOutcome {
    std::vector<std::string> values;
    XML kindAfter;
};

// Reads `text` as the game would, from the store `startStore` restores (scrambled when asked);
// `complete` reads on past every problem, as a fixed document would be read.
ReadOutcome readFrom(const std::function<void()>& startStore, bool scrambled, bool complete, const std::string& text,
                     XML kind) {
    // Restoring first keeps the values of an earlier read out of this one. Scrambling has to
    // follow, or the restore would undo it.
    startStore();
    if (scrambled) cipher_check::scrambleStore();
    cipher_check::startReading(kind);
    if (complete) {
        (void)reader::surveyDocument(text);
    } else {
        // Stopping at a problem is an expected outcome here: what was stored up to that point is
        // the result, so the exception is dropped.
        try {
            MarqelAds::temp_parsingxml(text);
        } catch (const ZebAdSdk::DocumentError&) {
        }
    }
    return {cipher_check::storeValues(), Marqellocal::xmltype};
}

// Fields a complete read would write and the stopped read does not: they keep what earlier
// documents gave. Two starting stores tell written fields from kept ones.
std::vector<std::string> keptFields(const std::function<void()>& startStore, const std::string& text, XML kind) {
    // A field written before the stop ends equal in both stopped reads, so it is not kept. One
    // that comes after the stop still shows its start, say A and B, while both complete reads give
    // 7: it is kept. A field the document does not set differs in the complete reads too and is
    // left out.
    const ReadOutcome stopped = readFrom(startStore, false, false, text, kind);
    const ReadOutcome stoppedScrambled = readFrom(startStore, true, false, text, kind);
    const ReadOutcome complete = readFrom(startStore, false, true, text, kind);
    const ReadOutcome completeScrambled = readFrom(startStore, true, true, text, kind);
    std::vector<std::string> kept;
    const auto& fields = cipher_check::storeFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (stopped.values[i] != stoppedScrambled.values[i] && complete.values[i] == completeScrambled.values[i])
            kept.push_back(fields[i].name);
    return kept;
}

// An empty list gives an empty string, so printHuman writes "none" itself.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// After load the text is plain in either case; `encrypted` tells how the file was on disk.
struct Document {
    std::string file;
    std::string text;
    bool encrypted = false;
    XML kind = XML::Local;
    std::string kindSource;
};

// The kind is settled before decryption, with the option going before the file name, so a file of
// unknown kind fails without a request for the pass phrase.
Document load(const std::string& file, const std::optional<std::string>& kindOption,
              const std::function<std::string()>& passPhrase) {
    Document document;
    document.file = file;
    document.text = readWhole(file);
    if (std::all_of(document.text.begin(), document.text.end(), [](unsigned char c) { return std::isspace(c); }))
        throw Unusable{file + " is empty"};
    if (kindOption) {
        const std::optional<XML> kind = kindNamed(*kindOption);
        if (!kind) throw Unusable{"--kind must be local, account or global"};
        document.kind = *kind;
        document.kindSource = "as given";
    } else if (const std::optional<XML> kind = kindFromFileName(file)) {
        document.kind = *kind;
        document.kindSource = "its file name says so";
    } else {
        throw Unusable{"cannot tell which kind of document " + file + " is: give --kind local, account or global"};
    }
    if (looksEncrypted(document.text)) {
        document.encrypted = true;
        try {
            // The pass phrase is asked for here and nowhere earlier, so plain documents need none.
            // A standard exception thrown while getting it is reported as a failed decryption as
            // well.
            document.text = ZebAdSdk::StringCipher::Decrypt(document.text, passPhrase());
        } catch (const std::exception& error) {
            throw Unusable{"cannot decrypt " + file + ": " + error.what()};
        }
    }
    return document;
}

// Android is the default when the option is missing.
engine::Platform platformOf(const std::map<std::string, std::string>& options) {
    const auto given = options.find("platform");
    if (given == options.end() || given->second == "android") return engine::Platform::Android;
    if (given->second == "linux") return engine::Platform::LinuxPlayer;
    throw Unusable{"--platform must be android or linux"};
}

// One checked file (or a set): what the human report says before its problems, and the problems.
struct Report {
    std::string file;
    std::vector<std::string> summary;
    std::vector<Finding> findings;
    bool unusable = false;
};

Report unusableReport(const std::string& file, const std::string& message) {
    return {file, {}, {{"", 0, 0, "", Severity::Error, message}}, true};
}

Finding stopFinding(const reader::DocumentProblem& stop) {
    return {"", stop.line, stop.column, stop.field, Severity::Error, stop.what};
}

// Goes over the text several times: a parse for syntax, a survey that collects all reading
// problems, a read that stops where the game stops, and the lint. The findings of these steps are
// merged by line at the end.
Report checkDocument(const Document& document, const std::function<void()>& startStore, engine::Platform platform) {
    Report report{document.file, {}, {}};
    report.summary.push_back("Document " + document.file + ": " + (document.encrypted ? "encrypted" : "plain") +
                             ", read as " + (document.kind == XML::AGlobal ? "an " : "a ") + kindName(document.kind) + " document (" + document.kindSource + ") on " +
                             (platform == engine::Platform::Android ? "android" : "linux"));
    std::vector<Finding>& findings = report.findings;
    // Depends on the kind as well as the name, so the same file checked with --kind global does
    // not get this finding.
    if (!document.encrypted && isShippedLocalName(document.file) && document.kind == XML::Local)
        findings.push_back({"", 0, 0, "", Severity::Error,
                            "the file is not encrypted: the game decrypts the shipped local document and cannot read a "
                            "plain one, so it reads no configuration and fetches nothing; encrypt it with "
                            "stunt-cipher encrypt-file"});

    std::shared_ptr<pugi::xml_document> parsed;
    try {
        parsed = reader::parseDocument(document.text);
    } catch (const ZebAdSdk::DocumentError& error) {
        // Without a parsed tree there is nothing to survey or lint, so the report ends here and
        // lists no store values.
        report.summary.push_back("Reading: stops before anything is stored");
        findings.push_back(
            {"", error.line(), error.column(), "", Severity::Error, std::string(error.what()) + "; the game reads nothing of it"});
        return report;
    }

    // The survey runs the reader too, so it needs the starting store and the document's kind in
    // place first.
    startStore();
    cipher_check::startReading(document.kind);
    const reader::Survey survey = reader::surveyDocument(document.text);
    // The finding about a missing encryption may already be at index 0, in which case the first
    // reading problem is at index 1.
    const std::size_t firstStop = findings.size();
    for (const reader::DocumentProblem& stop : survey.problems) findings.push_back(stopFinding(stop));
    // A separate read is needed because the survey carries on past problems; the store values
    // listed below must be those at the first stop.
    const ReadOutcome read = readFrom(startStore, false, false, document.text, document.kind);
    if (survey.problems.empty()) {
        report.summary.push_back(std::string("Reading: complete; the kind then is ") + kindName(read.kindAfter));
    } else {
        // This reference is valid as long as `findings` does not grow, so the lint findings are
        // appended after its last use.
        Finding& stop = findings[firstStop];
        report.summary.push_back("Reading: stops at line " + std::to_string(stop.line));
        // Set even when the list is empty: that prints as "none", while an unset value prints no
        // line at all.
        stop.kept = keptFields(startStore, document.text, document.kind);
        stop.text += "; reading stops here: the kind stays " + std::string(kindName(read.kindAfter)) +
                     ", StartAppID is not stored, and these keep their earlier values:";
        for (std::size_t i = firstStop + 1; i < findings.size(); ++i) findings[i].text += " (reading would stop here too)";
    }
    report.summary.push_back("Store after reading:");
    const auto& fields = cipher_check::storeFields();
    for (std::size_t i = 0; i < fields.size(); ++i) report.summary.push_back("  " + fields[i].name + " = " + read.values[i]);

    const reader::DocumentText text(reader::withoutByteOrderMark(document.text));
    for (Finding& finding : cipher_check::lintDocument(*parsed, text, document.kind, survey))
        findings.push_back(std::move(finding));
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return report;
}

std::optional<std::string> option(const std::map<std::string, std::string>& options, const char* name) {
    const auto found = options.find(name);
    return found == options.end() ? std::nullopt : std::optional(found->second);
}

// A set: the local, account and global documents of a folder, told apart by their names.
std::vector<Report> checkFolder(const std::string& folder, const std::function<std::string()>& passPhrase,
                                const std::function<void()>& startStore, engine::Platform platform) {
    std::vector<fs::path> files;
    // Subfolders are not searched, and files whose names tell no kind are passed over without a
    // message.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && kindFromFileName(entry.path().string())) files.push_back(entry.path());
    // In the order the game reads them.
    const auto rank = [](const fs::path& file) {
        // The dereference holds because the loop above kept just the files with a kind.
        const XML kind = *kindFromFileName(file.string());
        return kind == XML::Local ? 0 : kind == XML::AGlobal ? 1 : 2;
    };
    // Directory order is unspecified, so the path breaks ties and repeated runs give the same
    // order. Files of one kind end up side by side, which the duplicate test below needs.
    std::sort(files.begin(), files.end(),
              [&](const fs::path& a, const fs::path& b) { return std::pair(rank(a), a) < std::pair(rank(b), b); });
    if (files.empty()) return {unusableReport(folder, "no local, account or global document in " + folder)};
    // A folder holding both local.xml and 12UserDetails.xml is refused as a whole: both are local,
    // and nothing tells which one belongs to the set.
    for (std::size_t i = 1; i < files.size(); ++i)
        if (rank(files[i - 1]) == rank(files[i]))
            return {unusableReport(folder, "two " + std::string(kindName(*kindFromFileName(files[i].string()))) +
                                               " documents in " + folder + ": " + files[i - 1].filename().string() +
                                               " and " + files[i].filename().string() + "; keep one")};

    std::vector<Report> reports;
    std::vector<cipher_check::SetMember> members;
    for (const fs::path& file : files) {
        // A file that fails here gets its own report and stays out of `members`, so the set check
        // runs on the documents that could be read.
        try {
            const Document document = load(file.string(), std::nullopt, passPhrase);
            reports.push_back(checkDocument(document, startStore, platform));
            members.push_back({document.file, document.text, document.kind});
        } catch (const Unusable& unusable) {
            reports.push_back(unusableReport(file.string(), unusable.message));
        }
    }
    Report set{folder, {}, {}};
    std::vector<std::string> named;
    for (const cipher_check::SetMember& member : members)
        named.push_back(std::string(kindName(member.kind)) + " " + fs::path(member.file).filename().string());
    set.summary.push_back("Set " + folder + ": " + joined(named) + ", read in the game's order on one store");
    set.findings = cipher_check::checkSet(members, startStore);
    reports.push_back(std::move(set));
    return reports;
}

// An unusable report goes to `err` as one line; everything else goes to `out`.
void printHuman(const Report& report, std::ostream& out, std::ostream& err) {
    if (report.unusable) {
        err << "check: " << report.findings.front().text << "\n";
        return;
    }
    for (const std::string& line : report.summary) out << line << "\n";
    if (report.findings.empty()) {
        out << "Problems: none\n";
        return;
    }
    out << "Problems (" << report.findings.size() << "):\n";
    for (const Finding& finding : report.findings) {
        // A finding that names its own file has that name printed first; without one, the file in
        // the report's summary is meant.
        out << "  " << (finding.file.empty() ? "" : fs::path(finding.file).filename().string() + " ")
            << (finding.line > 0 ? "line " + std::to_string(finding.line) : std::string("file")) << ": " << finding.text
            << "\n";
        if (finding.kept) out << "      " << (finding.kept->empty() ? std::string("none") : joined(*finding.kept)) << "\n";
    }
}

// One JSON object a line, a finding each, for a studio's pipeline.
void printJson(const Report& report, std::ostream& out) {
    const auto quoted = [](std::string_view text) { return cipher_check::quoted(text); };
    // Unusable reports are written like the others, to `out`, and a report without findings writes
    // nothing.
    for (const Finding& finding : report.findings) {
        std::string kept = "[";
        // The text starts as "[", so a length above 1 means a name is already there and a comma is
        // due.
        for (const std::string& name : finding.kept.value_or(std::vector<std::string>()))
            kept += (kept.size() > 1 ? ", " : "") + quoted(name);
        out << "{\"file\": " << quoted(finding.file.empty() ? report.file : finding.file) << ", \"line\": " << finding.line
            << ", \"column\": " << finding.column << ", \"field\": " << (finding.field.empty() ? "null" : quoted(finding.field))
            << ", \"severity\": " << quoted(cipher_check::severityName(finding.severity))
            << ", \"message\": " << quoted(finding.text) << ", \"keeps_earlier_values\": " << kept << "]}\n";
    }
}

}  // namespace

// The options are checked first: with a bad platform a report already exists, and the path is not
// touched. Reports are printed after all checking is done.
int runCheck(const std::string& path, const std::map<std::string, std::string>& options,
             const std::function<std::string()>& passPhrase, std::ostream& out, std::ostream& err) {
    const bool json = options.contains("json");
    std::vector<Report> reports;
    engine::Platform platform = engine::Platform::Android;
    try {
        platform = platformOf(options);
    } catch (const Unusable& unusable) {
        reports.push_back(unusableReport(path, unusable.message));
    }
    if (reports.empty()) {
        engine::Log::setConsole(false);
        engine::Application::setPlatform(platform);
        // Saves the store as it is now; calling the result puts it back. It must be taken before
        // the first read changes anything.
        const std::function<void()> startStore = cipher_check::saveStore();
        std::error_code error;
        // With an error code the test does not throw. A path that does not exist counts as no
        // folder and goes on to load, which reports that it cannot be opened.
        if (fs::is_directory(path, error)) {
            if (options.contains("kind")) reports.push_back(unusableReport(path, "--kind names one file's kind, not a folder's"));
            else reports = checkFolder(path, passPhrase, startStore, platform);
        } else {
            try {
                reports.push_back(checkDocument(load(path, option(options, "kind"), passPhrase), startStore, platform));
            } catch (const Unusable& unusable) {
                reports.push_back(unusableReport(path, unusable.message));
            }
        }
        // Leaves the store as the caller had it, also after an unusable file.
        startStore();
    }

    int status = kCheckClean;
    for (const Report& report : reports) {
        if (json) printJson(report, out);
        else printHuman(report, out, err);
        // Unusable outranks problems in whatever order the reports come, because problems replace
        // a clean status and nothing else. A finding of any severity is enough to make the status
        // kCheckProblems.
        if (report.unusable) status = kCheckUnusable;
        else if (!report.findings.empty() && status == kCheckClean) status = kCheckProblems;
    }
    return status;
}
