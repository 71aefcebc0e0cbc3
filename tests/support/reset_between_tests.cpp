// Compiled into every test binary: after each case the engine is shut down if the case left it
// booted, and every ProcessState reset runs, so no case sees what an earlier one left behind, in
// any order, also in cases that never use a fixture.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/process_state.h"

namespace {

class ResetBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (engine::Engine::booted()) engine::Engine::shutdown();
        else engine::ProcessState::resetAll();
    }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
    return true;
}();

}  // namespace
