#pragma once
// A configuration document that cannot be read further: malformed, a required attribute
// absent, or a bad count. What was stored before the failing point stays stored.
#include <stdexcept>
#include <string>

namespace ZebAdSdk {

class DocumentError : public std::runtime_error {
public:
    // `line` and `column` count from 1; 0 when the problem has no place in the text.
    explicit DocumentError(const std::string& what, int line = 0, int column = 0)
        : std::runtime_error(what), line_(line), column_(column) {}
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_;
    int column_;
};

}  // namespace ZebAdSdk
