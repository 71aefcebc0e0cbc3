#pragma once
// "stunt-cipher check FILE|DIR [--kind local|account|global] [--platform android|linux] [--json]":
// ad operations' lint for configuration documents, encrypted or plain. It reads a document
// through the game's reader, shows what it would configure and lists, each with its place, what
// would stop the reading or be quietly passed over; a folder's local, account and global
// documents are also read together, as the game reads them at start-up. It changes nothing: its
// findings are advice. --json prints one object a finding instead of the report.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

constexpr int kCheckClean = 0;
constexpr int kCheckProblems = 1;
constexpr int kCheckUnusable = 2;  // bad usage, or a file that cannot be read or decrypted

// `options` holds "kind", "platform" and "json" when given (others are ignored); `passPhrase` is
// asked only for an encrypted document. Returns kCheckClean, kCheckProblems or kCheckUnusable.
int runCheck(const std::string& path, const std::map<std::string, std::string>& options,
             const std::function<std::string()>& passPhrase, std::ostream& out, std::ostream& err);
