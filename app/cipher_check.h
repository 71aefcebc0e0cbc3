#pragma once
// "stunt-cipher check FILE [--kind local|account|global] [--platform android|linux]": ad
// operations' lint for a configuration document, encrypted or plain. It reads the document
// through the game's reader, shows what it would configure and lists, each with its line, what
// would stop the reading or be quietly passed over. It changes nothing: its findings are advice.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

constexpr int kCheckClean = 0;
constexpr int kCheckProblems = 1;
constexpr int kCheckUnusable = 2;  // bad usage, or a file that cannot be read or decrypted

// `options` holds "kind" and "platform" when given (others are ignored); `passPhrase` is asked
// only for an encrypted document. Returns kCheckClean, kCheckProblems or kCheckUnusable.
int runCheck(const std::string& file, const std::map<std::string, std::string>& options,
             const std::function<std::string()>& passPhrase, std::ostream& out, std::ostream& err);
