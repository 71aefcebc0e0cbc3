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
#include "app/cipher_check_store.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"
#include "sdk/pref_keys.h"
#include "sdk/string_cipher.h"
#include "startup/marqellocal.h"

namespace {

using cipher_check::Finding;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::XML;
namespace reader = ZebAdSdk::document_reader;

struct Unusable {
    std::string message;
};

const char* kindName(XML kind) {
    switch (kind) {
        case XML::Local: return "local";
        case XML::AGlobal: return "account";
        case XML::Global: return "global";
    }
    return "?";
}

std::optional<XML> kindNamed(const std::string& text) {
    if (text == "local") return XML::Local;
    if (text == "account") return XML::AGlobal;
    if (text == "global") return XML::Global;
    return std::nullopt;
}

// The shipped names: <GameId>UserDetails.xml, and account/global on the backend.
std::optional<XML> kindFromFileName(const std::string& file) {
    std::string name = std::filesystem::path(file).filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("userdetails") != std::string::npos) return XML::Local;
    if (name.find("account") != std::string::npos) return XML::AGlobal;
    if (name.find("global") != std::string::npos) return XML::Global;
    return std::nullopt;
}

// Cipher text is Base64 and nothing else; a plain document holds at least one '<'.
bool looksEncrypted(std::string_view text) {
    bool any = false;
    for (const unsigned char c : text) {
        if (std::isspace(c)) continue;
        if (!std::isalnum(c) && c != '+' && c != '/' && c != '=') return false;
        any = true;
    }
    return any;
}

std::string readWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Unusable{"cannot open " + file};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw Unusable{"cannot read " + file};
    return content.str();
}

struct ReadOutcome {
    std::vector<std::string> values;
    XML kindAfter;
    bool networksInitialised;  // InitializeAllAdNetworks ran
};

// Reads `text` as the game would, from the store `startStore` restores (scrambled when asked);
// `complete` reads on past every problem, as a fixed document would be read.
void prepare(const std::function<void()>& startStore, bool scrambled, XML kind) {
    startStore();
    if (scrambled) cipher_check::scrambleStore();
    Marqellocal::xmltype = kind;
    // An account document is read after its fetch reported a result; that lets the kind advance.
    MarqelAds::isadIDS_loadcounter = kind == XML::AGlobal ? 2 : 0;
    engine::Random::seed(1);  // the same popup pick in every read
    engine::Prefs::deleteKey(PrefKeys::StartAppID);
}

ReadOutcome readFrom(const std::function<void()>& startStore, bool scrambled, bool complete, const std::string& text,
                     XML kind) {
    prepare(startStore, scrambled, kind);
    if (complete) {
        (void)reader::surveyDocument(text);
    } else {
        try {
            MarqelAds::temp_parsingxml(text);
        } catch (const ZebAdSdk::DocumentError&) {
        }
    }
    return {cipher_check::storeValues(), Marqellocal::xmltype, engine::Prefs::hasKey(PrefKeys::StartAppID)};
}

// Fields a complete read would write and the stopped read does not: they keep what earlier
// documents gave. Two starting stores tell written fields from kept ones.
std::vector<std::string> keptFields(const std::function<void()>& startStore, const std::string& text, XML kind) {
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

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

void printStore(std::ostream& out, const ReadOutcome& outcome) {
    out << "Store after reading:\n";
    const auto& fields = cipher_check::storeFields();
    for (std::size_t i = 0; i < fields.size(); ++i) out << "  " << fields[i].name << " = " << outcome.values[i] << "\n";
}

struct Document {
    std::string text;
    bool encrypted;
    XML kind;
    std::string kindSource;
};

Document load(const std::string& file, const std::map<std::string, std::string>& options,
              const std::function<std::string()>& passPhrase) {
    Document document{readWhole(file), false, XML::Local, ""};
    if (const auto given = options.find("kind"); given != options.end()) {
        const std::optional<XML> kind = kindNamed(given->second);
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
            document.text = ZebAdSdk::StringCipher::Decrypt(document.text, passPhrase());
        } catch (const std::exception& error) {
            throw Unusable{"cannot decrypt " + file + ": " + error.what()};
        }
    }
    return document;
}

engine::Platform platformOf(const std::map<std::string, std::string>& options) {
    const auto given = options.find("platform");
    if (given == options.end() || given->second == "android") return engine::Platform::Android;
    if (given->second == "linux") return engine::Platform::LinuxPlayer;
    throw Unusable{"--platform must be android or linux"};
}

}  // namespace

int runCheck(const std::string& file, const std::map<std::string, std::string>& options,
             const std::function<std::string()>& passPhrase, std::ostream& out, std::ostream& err) {
    Document document;
    engine::Platform platform = engine::Platform::Android;
    try {
        platform = platformOf(options);
        document = load(file, options, passPhrase);
    } catch (const Unusable& unusable) {
        err << "check: " << unusable.message << "\n";
        return kCheckUnusable;
    }

    engine::Log::setConsole(false);
    engine::Application::setPlatform(platform);
    const std::function<void()> startStore = cipher_check::saveStore();

    out << "Document " << file << ": " << (document.encrypted ? "encrypted" : "plain") << ", read as a "
        << kindName(document.kind) << " document (" << document.kindSource << ") on "
        << (platform == engine::Platform::Android ? "android" : "linux") << "\n";

    std::vector<Finding> findings;
    std::shared_ptr<pugi::xml_document> parsed;
    try {
        parsed = reader::parseDocument(document.text);
    } catch (const ZebAdSdk::DocumentError& error) {
        out << "Reading: stops before anything is stored\n";
        findings.push_back({error.line(), std::string(error.what()) + "; the game reads nothing of it"});
    }
    if (parsed) {
        prepare(startStore, false, document.kind);
        for (const reader::DocumentProblem& stop : reader::surveyDocument(document.text))
            findings.push_back({stop.line, stop.what});
        const ReadOutcome read = readFrom(startStore, false, false, document.text, document.kind);
        if (findings.empty()) {
            out << "Reading: complete; the kind then is " << kindName(read.kindAfter) << "\n";
        } else {
            out << "Reading: stops at line " << findings.front().line << "\n";
            const std::vector<std::string> kept = keptFields(startStore, document.text, document.kind);
            findings.front().text += "; reading stops here: the kind stays " + std::string(kindName(read.kindAfter)) +
                                     ", StartAppID is not stored, and these keep their earlier values:";
            findings.front().detail = kept.empty() ? std::string("none") : joined(kept);
            for (std::size_t i = 1; i < findings.size(); ++i) findings[i].text += " (reading would stop here too)";
        }
        printStore(out, read);
        const reader::DocumentText text(reader::withoutByteOrderMark(document.text));
        for (Finding& finding : cipher_check::lintDocument(*parsed, text, document.kind))
            findings.push_back(std::move(finding));
    }

    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    if (findings.empty()) {
        out << "Problems: none\n";
        return kCheckClean;
    }
    out << "Problems (" << findings.size() << "):\n";
    for (const Finding& finding : findings) {
        out << "  line " << finding.line << ": " << finding.text << "\n";
        if (!finding.detail.empty()) out << "      " << finding.detail << "\n";
    }
    return kCheckProblems;
}
