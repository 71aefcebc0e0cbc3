/*
 * Drives scene loading through whole frames and checks when each request becomes visible: a
 * replacing load at the end of the frame that asked for it, an additive async load on a later
 * frame. Each test begins with a fresh build list, loads scene 0 at once with loadNow, then calls
 * step() to run a frame. The helper components keep their records in statics where the component
 * itself may be gone by the time the test looks.
 */
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

struct Counter : Component {
    static inline int destroyed = 0;
    void onDestroy() override { ++destroyed; }
};

// A component that asks for a load during its update; the rest of the frame still runs.
struct Loader : Component {
    static inline bool lateRan = false;
    int target = 1;
    void update() override { Scenes::load(target); }
    void lateUpdate() override { lateRan = true; }
};

class SceneTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Statics carry over from one test to the next, so they are reset before anything can
        // load.
        Counter::destroyed = 0;
        Loader::lateRan = false;
        // Entries left by an earlier test would shift the indices used below: Zero is 0, One is 1
        // and Overlay is 2.
        Scenes::clearBuildList();
        Scenes::addToBuild("Zero", [](Scene& s) { s.createObject("ZeroRoot")->addComponent<Counter>(); });
        Scenes::addToBuild("One", [](Scene& s) { s.createObject("OneRoot")->addComponent<Counter>(); });
        Scenes::addToBuild("Overlay", [](Scene& s) { s.createObject("OverlayRoot"); });
        boot();
    }
};

TEST_F(SceneTest, ReplacingLoadTakesEffectAtTheEndOfTheFrame) {
    Scenes::loadNow(0);
    SceneObject::find("ZeroRoot")->addComponent<Loader>();
    step();  // Loader starts this frame and asks for scene 1
    EXPECT_TRUE(Loader::lateRan);
    EXPECT_EQ(Scenes::active()->name(), "One");
    EXPECT_EQ(Scenes::loadedCount(), 1);
    // ZeroRoot's Counter is the one destroyed; a count of 2 would mean OneRoot's had been torn
    // down too.
    EXPECT_EQ(Counter::destroyed, 1);
    EXPECT_EQ(SceneObject::find("ZeroRoot"), nullptr);
    EXPECT_NE(SceneObject::find("OneRoot"), nullptr);
}

struct AsyncLoader : Component {
    std::shared_ptr<AsyncOperation> op;
    void update() override {
        // update runs on each frame, so the stored handle keeps the second step from asking for
        // Overlay again.
        if (!op) op = Scenes::loadAsync("Overlay", LoadMode::Additive);
    }
};

TEST_F(SceneTest, AdditiveAsyncLoadCompletesOnALaterFrameAndUnloads) {
    Scenes::loadNow(0);
    auto* loader = SceneObject::find("ZeroRoot")->addComponent<AsyncLoader>();
    step();  // asked for during this frame
    ASSERT_TRUE(loader->op);
    auto op = loader->op;
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_EQ(SceneObject::find("OverlayRoot"), nullptr);
    step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Scenes::loadedCount(), 2);
    EXPECT_EQ(Scenes::active()->name(), "Zero");
    EXPECT_NE(SceneObject::find("OverlayRoot"), nullptr);
    // 2 is Overlay's place in the build list, not its position among the two loaded scenes.
    auto un = Scenes::unloadAsync(2);
    step();
    EXPECT_TRUE(un->isDone());
    EXPECT_EQ(Scenes::loadedCount(), 1);
    EXPECT_EQ(SceneObject::find("OverlayRoot"), nullptr);
}

TEST_F(SceneTest, SurvivingObjectsOutliveReplacingLoads) {
    Scenes::loadNow(0);
    SceneObject* keeper = SceneObject::create("Keeper");
    SceneObject* child = SceneObject::create("KeeperChild", keeper);
    SceneObject::dontDestroyOnLoad(child);  // the whole root survives
    Scenes::load("One");
    step();
    EXPECT_EQ(SceneObject::find("Keeper"), keeper);
    EXPECT_EQ(keeper->scene(), &Scenes::persistent());
    EXPECT_EQ(Scenes::loaded().size(), 1u);
}

TEST_F(SceneTest, UnknownScenesAreReportedAndIgnored) {
    Scenes::loadNow(0);
    Scenes::load("Nowhere");
    Scenes::load(42);
    step();
    EXPECT_EQ(Scenes::active()->name(), "Zero");
    EXPECT_TRUE(Log::contains("Scene 'Nowhere' couldn't be loaded because it has not been added to the build list"));
}

}  // namespace
