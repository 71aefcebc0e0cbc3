#include "engine/core/process_state.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
// Built on first use: registrations run during static initialisation, in any file's order.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void ProcessState::onReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ProcessState::resetAll() {
    for (const auto& reset : resets()) reset();
}

}  // namespace engine
