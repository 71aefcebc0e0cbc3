#pragma once
// The store fields a configuration document can write, for the checking tool: each can be shown,
// saved and restored, and set to a value no document gives, so that two reads from different
// starting stores tell which fields a read wrote.
#include <functional>
#include <string>
#include <vector>

namespace cipher_check {

struct StoreField {
    std::string name;
    std::function<std::string()> show;
    std::function<void()> scramble;
    std::function<std::function<void()>()> save;  // the returned call restores the saved value
};

const std::vector<StoreField>& storeFields();

// Every field's shown value, in the order of storeFields().
std::vector<std::string> storeValues();
// Restores every field as it is now when the result is called.
std::function<void()> saveStore();
void scrambleStore();

}  // namespace cipher_check
