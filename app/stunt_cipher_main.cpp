// stunt-cipher: encrypts and decrypts the game's encrypted text files.
//
//   stunt-cipher [options] encrypt [FILE]        FILE or standard input -> cipher text on stdout
//   stunt-cipher [options] decrypt [FILE]        FILE or standard input -> plain text on stdout
//   stunt-cipher [options] encrypt-file IN OUT   writes OUT atomically (for the build)
//   stunt-cipher [options] check FILE|DIR [--kind K] [--json]  lints configuration documents (app/cipher_check.h)
//
// Pass phrase, first found wins: --pass PHRASE, $STUNT_CIPHER_PASS, key
// "cipher_pass_phrase" of the settings file (--settings FILE, or
// <executable dir>/../assets/player-settings.ini when present), else the built-in
// default. The pass phrase is never printed.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/cipher_check.h"
#include "sdk/string_cipher.h"

namespace {

namespace fs = std::filesystem;

// The game's shipped pass phrase; the tool falls back to it so the build can
// prepare content without extra setup. It lives only here, as that fallback.
constexpr std::string_view kBuiltInPassPhrase = "Hobrenquilt7z52e";
constexpr const char* kPassPhraseEnv = "STUNT_CIPHER_PASS";
constexpr std::string_view kPassPhraseKey = "cipher_pass_phrase";
constexpr std::string_view kDefaultSettingsRelative = "../assets/player-settings.ini";

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Invocation {
    std::vector<std::string> arguments;          // positional, after the command name
    std::map<std::string, std::string> options;  // "--name value", name without dashes
    fs::path executableDir;
};

struct Command {
    std::string_view name;
    std::string_view usage;
    std::size_t minArguments;
    std::size_t maxArguments;
    std::vector<std::string_view> extraOptions;  // beyond the common --pass and --settings
    std::function<int(const Invocation&)> run;  // returns the exit status
    std::vector<std::string_view> flags = {};    // options that take no value
};

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string ReadStream(std::istream& in, const std::string& what) {
    std::string content;
    std::array<char, 64 * 1024> chunk{};
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        content.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        throw ToolError("cannot read " + what);
    }
    return content;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ToolError("cannot open " + path.string());
    }
    return ReadStream(in, path.string());
}

std::string ReadInput(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0] == "-") {
        return ReadStream(std::cin, "standard input");
    }
    return ReadFile(arguments[0]);
}

void WriteStdout(const std::string& content) {
    std::cout.write(content.data(), static_cast<std::streamsize>(content.size()));
    std::cout.flush();
    if (!std::cout) {
        throw ToolError("cannot write standard output");
    }
}

// Written next to the target and renamed over it, so a reader never sees half a file.
void WriteFileAtomically(const fs::path& target, const std::string& content) {
    fs::path temporary = target;
    temporary += ".tmp." + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw ToolError("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        throw ToolError("cannot replace " + target.string());
    }
}

// "key = value" lines; a line whose first non-blank character is '#' is a comment.
// '#' later in a line is kept, since a pass phrase may contain it.
std::optional<std::string> ReadSetting(const fs::path& file, std::string_view key) {
    std::istringstream lines(ReadFile(file));
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view text = Trim(line);
        const std::size_t equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        if (Trim(text.substr(0, equals)) == key) {
            return std::string(Trim(text.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

std::string ResolvePassPhrase(const Invocation& invocation) {
    if (const auto option = invocation.options.find("pass"); option != invocation.options.end()) {
        return option->second;
    }
    // An empty variable counts as unset: it is far more often an accident than a choice.
    if (const char* fromEnvironment = std::getenv(kPassPhraseEnv);
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }

    std::optional<fs::path> settings;
    std::error_code ignoredError;
    const auto explicitSettings = invocation.options.find("settings");
    const bool settingsNamed = explicitSettings != invocation.options.end();
    if (settingsNamed) {
        settings = explicitSettings->second;  // named explicitly: it must be readable and hold the key
    } else if (const fs::path beside = invocation.executableDir / kDefaultSettingsRelative;
               !invocation.executableDir.empty() && fs::is_regular_file(beside, ignoredError)) {
        settings = beside;
    }
    if (settings) {
        if (std::optional<std::string> value = ReadSetting(*settings, kPassPhraseKey)) {
            if (value->empty()) {
                throw ToolError(std::string(kPassPhraseKey) + " is empty in " + settings->string());
            }
            return *value;
        }
        if (settingsNamed) {
            throw ToolError("no " + std::string(kPassPhraseKey) + " in " + settings->string());
        }
    }

    std::cerr << "stunt-cipher: note: using the built-in default pass phrase\n";
    return std::string(kBuiltInPassPhrase);
}

std::string Decrypt(const std::string& cipherText, const Invocation& invocation) {
    try {
        return ZebAdSdk::StringCipher::Decrypt(cipherText, ResolvePassPhrase(invocation));
    } catch (const ZebAdSdk::CipherError& error) {
        throw ToolError(std::string("cannot decrypt: ") + error.what());
    }
}

std::string Encrypt(const std::string& plainText, const Invocation& invocation) {
    return ZebAdSdk::StringCipher::Encrypt(plainText, ResolvePassPhrase(invocation));
}

// New subcommands go here; each names its own options (e.g. "kind") in extraOptions.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"encrypt", "encrypt [FILE]", 0, 1, {},
         [](const Invocation& inv) {
             WriteStdout(Encrypt(ReadInput(inv.arguments), inv));
             return 0;
         }},
        {"decrypt", "decrypt [FILE]", 0, 1, {},
         [](const Invocation& inv) {
             WriteStdout(Decrypt(ReadInput(inv.arguments), inv));
             return 0;
         }},
        {"encrypt-file", "encrypt-file IN OUT", 2, 2, {},
         [](const Invocation& inv) {
             WriteFileAtomically(inv.arguments[1], Encrypt(ReadFile(inv.arguments[0]), inv));
             return 0;
         }},
        // Exit status 0 clean, 1 problems found, 2 bad usage or a file it cannot read or decrypt.
        {"check", "check FILE|DIR [--kind local|account|global] [--platform android|linux] [--json]", 1, 1,
         {"kind", "platform"},
         [](const Invocation& inv) {
             return runCheck(inv.arguments[0], inv.options, [&inv] { return ResolvePassPhrase(inv); }, std::cout,
                             std::cerr);
         },
         {"json"}},
    };
    return commands;
}

void PrintUsage(std::ostream& out) {
    out << "usage: stunt-cipher [--pass PHRASE] [--settings FILE] COMMAND [ARGS]\ncommands:\n";
    for (const Command& command : Commands()) {
        out << "  " << command.usage << '\n';
    }
    out << "Pass phrase: --pass, else $" << kPassPhraseEnv << ", else key " << kPassPhraseKey
        << " of the settings file (default <executable dir>/" << kDefaultSettingsRelative
        << "), else the built-in default.\n"
           "Cipher text is written without a trailing newline.\n"
           "Examples:\n"
           "  stunt-cipher encrypt-file assets/config/UserDetails.xml /tmp/UserDetails.xml\n"
           "  stunt-cipher decrypt build/assets/backend/config/global.txt\n"
           "  stunt-cipher --settings build/assets/player-settings.ini check build/assets/backend/config/global.txt\n"
           "  stunt-cipher check --json app/tests/fixtures/check-set\n";
}

fs::path ExecutableDir(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        self = fs::absolute(argv0 != nullptr ? argv0 : "", error);
    }
    return error ? fs::path() : self.parent_path();
}

const Command& FindCommand(std::string_view name) {
    for (const Command& command : Commands()) {
        if (command.name == name) {
            return command;
        }
    }
    throw UsageError("unknown command '" + std::string(name) + "'");
}

// Options may stand before or after the command; "--" ends them.
std::pair<const Command*, Invocation> Parse(int argc, char** argv) {
    Invocation invocation;
    invocation.executableDir = ExecutableDir(argc > 0 ? argv[0] : nullptr);
    // A flag takes no value, whichever command names it; the command's own check below refuses
    // a flag it does not take.
    const auto isFlag = [](std::string_view name) {
        for (const Command& command : Commands()) {
            if (std::find(command.flags.begin(), command.flags.end(), name) != command.flags.end()) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> words;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (optionsEnded || !word.starts_with("--") || word == "-") {
            words.emplace_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (isFlag(word.substr(2))) {
            invocation.options[std::string(word.substr(2))] = "";
        } else {
            if (i + 1 >= argc) {
                throw UsageError("option " + std::string(word) + " needs a value");
            }
            invocation.options[std::string(word.substr(2))] = argv[++i];
        }
    }
    if (words.empty()) {
        throw UsageError("no command given");
    }
    const Command& command = FindCommand(words.front());
    invocation.arguments.assign(words.begin() + 1, words.end());

    for (const auto& [name, value] : invocation.options) {
        const bool common = name == "pass" || name == "settings";
        bool known = common;
        for (std::string_view extra : command.extraOptions) {
            known = known || extra == name;
        }
        for (std::string_view flag : command.flags) {
            known = known || flag == name;
        }
        if (!known) {
            throw UsageError("unknown option --" + name + " for " + std::string(command.name));
        }
    }
    const std::size_t count = invocation.arguments.size();
    if (count < command.minArguments || count > command.maxArguments) {
        throw UsageError("usage: stunt-cipher " + std::string(command.usage));
    }
    return {&command, std::move(invocation)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        PrintUsage(std::cout);
        return 0;
    }
    try {
        auto [command, invocation] = Parse(argc, argv);
        return command->run(invocation);
    } catch (const UsageError& error) {
        std::cerr << "stunt-cipher: " << error.what() << "\n\n";
        PrintUsage(std::cerr);
        return kExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "stunt-cipher: " << error.what() << '\n';
        return kExitFailure;
    }
}
