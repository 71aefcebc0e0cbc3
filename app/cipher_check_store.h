#pragma once
// The store fields a configuration document can write, for the checking tool: each can be shown,
// saved and restored, and set to a value no document gives, so that two reads from different
// starting stores tell which fields a read wrote.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/xml_kind.h"

namespace cipher_check {

struct StoreField {
    std::string name;
    std::function<std::string()> show;
    std::function<void()> scramble;
    std::function<std::function<void()>()> save;  // the returned call restores the saved value
};

const std::vector<StoreField>& storeFields();

// `text` in double quotes, with quotes, backslashes and control characters escaped as JSON
// escapes them, so that any value stays on its line.
std::string quoted(std::string_view text);

// Every field's shown value, in the order of storeFields().
std::vector<std::string> storeValues();
// Restores every field as it is now when the result is called.
std::function<void()> saveStore();
void scrambleStore();

// Sets up a read of a document of `kind` as the game reads it: an account document after its
// fetch reported a result (which lets the kind advance), the same popup pick every time, and no
// StartAppID stored yet (its presence afterwards tells a complete read).
void startReading(ZebAdSdk::XML kind);

}  // namespace cipher_check
