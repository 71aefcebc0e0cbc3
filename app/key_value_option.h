#pragma once
// The KEY=VALUE of an option such as --doc or --set, shared by the command-line programs.
#include <string>

// Splits "KEY=VALUE" at its first '='; false when there is none or the key is empty.
inline bool splitKeyValue(const std::string& text, std::string& key, std::string& value) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}
