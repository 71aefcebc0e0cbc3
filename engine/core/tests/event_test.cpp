/*
 * Tests the multicast event's call order and removal rules, and the random draws under a fixed
 * seed and a substituted source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/random.h"

using namespace engine;

TEST(MulticastEvent, OrderDuplicatesRemovalAndSelfRemovalDuringCall) {
    MulticastEvent<int> ev;
    std::vector<std::string> calls;
    int keyA = 0;
    ev.add([&](int v) { calls.push_back("a" + std::to_string(v)); }, &keyA);
    ev.add([&](int v) { calls.push_back("a" + std::to_string(v)); }, &keyA);
    // Declared first because the handler captures it by reference and reads the id that add()
    // returns later.
    SubscriptionId self = 0;
    self = ev.add([&](int) {
        calls.push_back("self");
        ev.remove(self);
    });
    ev.add([&](int) { calls.push_back("last"); });
    ev(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a1", "self", "last"}));
    calls.clear();
    // Two handlers share this key and one goes, so the next call logs "a2" once. "self" is missing
    // there because it removed itself during the first call.
    EXPECT_TRUE(ev.remove(&keyA));  // one of the two
    ev(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "last"}));
    ev.clear();
    EXPECT_EQ(ev.count(), 0);
    ev(3);
}

TEST(Random, SeededDrawsRepeatAndTestsCanFixThem) {
    Random::seed(7);
    int a = Random::range(0, 1000);
    Random::seed(7);
    EXPECT_EQ(Random::range(0, 1000), a);
    EXPECT_EQ(Random::range(5, 5), 5);
    // Returns the low end for int and the high end for float, so the results also show which
    // overload was called.
    struct Fixed : RandomSource {
        int range(int lo, int) override { return lo; }
        float range(float, float hi) override { return hi; }
    };
    Random::setSource(std::make_unique<Fixed>());
    EXPECT_EQ(Random::range(3, 9), 3);
    EXPECT_EQ(Random::range(0.0f, 2.0f), 2.0f);
}
