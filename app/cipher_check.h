#pragma once
// "stunt-cipher check FILE --kind local|account|global [--platform android|linux]": reads a plain
// configuration document through the game's reader and reports what it would configure.
#include <map>
#include <string>

// argv: FILE --kind KIND [--platform PLATFORM], without the program and command names.
int runCheck(int argc, char** argv);
// The same with the options already parsed ("kind", "platform"; others are ignored).
int runCheck(const std::string& file, const std::map<std::string, std::string>& options);
