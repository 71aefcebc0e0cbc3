#pragma once
// What only a set of configuration documents shows: the local, account and global documents
// read one after another on one store, as the game reads them at start-up.
#include <functional>
#include <string>
#include <vector>

#include "app/cipher_check_lint.h"
#include "sdk/xml_kind.h"

namespace cipher_check {

struct SetMember {
    std::string file;
    std::string text;  // plain
    ZebAdSdk::XML kind;
};

// Reads the members in the game's order, each as a fixed document would be read, from the store
// `startStore` restores, and lists: order lists naming a network whose identifier is empty or
// whose requests are switched off once the set is read, addresses that lead back into the set
// under another kind (one document fetched as two), and each kind the set lacks.
std::vector<Finding> checkSet(const std::vector<SetMember>& members, const std::function<void()>& startStore);

}  // namespace cipher_check
