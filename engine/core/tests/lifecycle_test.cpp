/*
 * Pins down the order in which the engine calls components, and how objects are activated,
 * destroyed, built, looked up and placed. Recorder components write their callbacks to one shared
 * journal; a test acts, steps frames and compares the journal with the exact sequence expected.
 * Hooks run from update() make changes in the middle of a pass. The last tests check results
 * directly instead of through the journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Shared by all recorders, so the entries of different components keep their relative order.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    std::string id_;
    // Runs after the ".update" entry is written, so whatever the hook causes is journalled behind
    // it.
    std::function<void(Recorder&)> onUpdateDo;
    void ticks(unsigned mask) { setTicks(mask); }

protected:
    void onCreate() override { journal.push_back(id_ + ".create"); }
    void onEnable() override { journal.push_back(id_ + ".enable"); }
    void onStart() override { journal.push_back(id_ + ".start"); }
    void fixedUpdate() override { journal.push_back(id_ + ".fixed"); }
    void update() override {
        journal.push_back(id_ + ".update");
        if (onUpdateDo) onUpdateDo(*this);
    }
    void lateUpdate() override { journal.push_back(id_ + ".late"); }
    void onGui() override { journal.push_back(id_ + ".gui"); }
    void onDisable() override { journal.push_back(id_ + ".disable"); }
    void onDestroy() override { journal.push_back(id_ + ".destroy"); }
};

class LifecycleTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        // The journal outlives each fixture, so entries left by an earlier test are dropped before
        // this one begins.
        EngineTest::SetUp();
        journal.clear();
        bootWithEmptyScene();
        setFrameSeconds(0.02);  // exactly one physics step per frame
    }
    // Empties the journal as it returns it; an expectation thus covers only what happened since
    // the previous call.
    std::vector<std::string> take() {
        auto out = journal;
        journal.clear();
        return out;
    }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, FullOrderOfOneComponentOverTwoFramesAndDestroy) {
    SceneObject* o = SceneObject::create("A");
    o->addComponent<Recorder>("a");
    // Creation and enabling happen inside addComponent, while start waits for the next frame and
    // comes before its first fixed step.
    EXPECT_EQ(take(), (V{"a.create", "a.enable"}));
    step();
    EXPECT_EQ(take(), (V{"a.start", "a.fixed", "a.update", "a.late", "a.gui"}));
    step();
    EXPECT_EQ(take(), (V{"a.fixed", "a.update", "a.late", "a.gui"}));
    Ref<SceneObject> ref(o);
    SceneObject::destroy(o);
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    step();
    // The object still gets its full last frame; disable and destroy follow after the gui pass.
    EXPECT_EQ(take(), (V{"a.fixed", "a.update", "a.late", "a.gui", "a.disable", "a.destroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    SceneObject* parent = SceneObject::create("P");
    SceneObject* child = SceneObject::create("C", parent);
    parent->addComponent<Recorder>("p");
    child->addComponent<Recorder>("c");
    step();
    take();
    // Only the parent's own flag changes. The child keeps activeSelf but loses its effective
    // state, and the parent's components are told first.
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(take(), (V{"p.disable", "c.disable"}));
    step();
    EXPECT_TRUE(take().empty());
    parent->setActive(true);
    // Neither create nor start is repeated on reactivation.
    EXPECT_EQ(take(), (V{"p.enable", "c.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectCreatesOnFirstActivationAndStartsOnlyOnce) {
    SceneObject* o = SceneObject::create("A");
    o->setActive(false);
    // On an inactive object the component is attached but gets no callback, not even create, until
    // the object is first activated.
    auto* r = o->addComponent<Recorder>("a");
    step();
    EXPECT_TRUE(take().empty());
    o->setActive(true);
    EXPECT_EQ(take(), (V{"a.create", "a.enable"}));
    r->setEnabled(false);
    r->setEnabled(true);
    step();
    // Being switched off and on before its first frame does not cost the component its start,
    // which is still due and runs once.
    EXPECT_EQ(take(), (V{"a.disable", "a.enable", "a.start", "a.fixed", "a.update", "a.late", "a.gui"}));
    o->setActive(false);
    o->setActive(true);
    step();
    auto j = take();
    // Counted rather than compared as a list, since the disable, enable and frame entries are in
    // the journal too.
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.start"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.create"), 0);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    SceneObject* o = SceneObject::create("A");
    auto* a = o->addComponent<Recorder>("a");
    step();
    take();
    a->onUpdateDo = [](Recorder& self) {
        // Cleared so that the hook adds a single component, not one per frame.
        self.onUpdateDo = nullptr;
        self.object().addComponent<Recorder>("b");
    };
    step();
    // The new component is created and enabled at once, inside a's update, but has no late or gui
    // entry until it has started.
    EXPECT_EQ(take(), (V{"a.fixed", "a.update", "b.create", "b.enable", "a.late", "a.gui"}));
    step();
    // Its start runs ahead of the whole frame, before a's fixed step as well.
    EXPECT_EQ(take(), (V{"b.start", "a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late", "a.gui", "b.gui"}));
}

// Each pass calls components in creation order however they came to be enabled, and follows
// changes made during the pass: a component disabled before its turn is skipped, one enabled
// after the current one runs in the same pass, one enabled before it waits for the next pass.
TEST_F(LifecycleTest, PassesKeepCreationOrderAndFollowChangesMadeDuringThem) {
    auto* a = SceneObject::create("A")->addComponent<Recorder>("a");
    auto* b = SceneObject::create("B")->addComponent<Recorder>("b");
    auto* c = SceneObject::create("C")->addComponent<Recorder>("c");
    step();
    // Leaves c enabled before a, the reverse of creation order; the passes must still run a, b, c.
    c->setEnabled(false);
    a->setEnabled(false);
    c->setEnabled(true);
    a->setEnabled(true);
    take();
    step();
    EXPECT_EQ(take(), (V{"a.fixed", "b.fixed", "c.fixed", "a.update", "b.update", "c.update", "a.late", "b.late",
                         "c.late", "a.gui", "b.gui", "c.gui"}));

    c->setEnabled(false);
    take();
    a->onUpdateDo = [&](Recorder& self) {
        self.onUpdateDo = nullptr;
        // Both changes fall behind a's turn in the running pass: b is skipped, and c, just
        // enabled, is updated in the same pass.
        b->setEnabled(false);
        c->setEnabled(true);
    };
    c->onUpdateDo = [&](Recorder& self) {
        self.onUpdateDo = nullptr;
        // a has had its turn, so going off and on again earns no second update, yet it does take
        // part in the late pass.
        a->setEnabled(false);
        a->setEnabled(true);
    };
    step();
    EXPECT_EQ(take(), (V{"a.fixed", "b.fixed", "a.update", "b.disable", "c.enable", "c.update", "a.disable", "a.enable",
                         "a.late", "c.late", "a.gui", "c.gui"}));

    b->setEnabled(true);
    // Limits b to the late pass and c to none. Both stay enabled; the mask alone silences them,
    // for gui as well.
    b->ticks(kTickLateUpdate);
    c->ticks(0);
    take();
    step();
    EXPECT_EQ(take(), (V{"a.fixed", "a.update", "a.late", "b.late", "a.gui"}));
    c->ticks(kTickAll);
    step();
    EXPECT_EQ(take(), (V{"a.fixed", "c.fixed", "a.update", "c.update", "a.late", "b.late", "c.late", "a.gui", "c.gui"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateRunsTheRestOfTheFrameThenTearsDown) {
    SceneObject* o1 = SceneObject::create("One");
    SceneObject* o2 = SceneObject::create("Two");
    auto* a = o1->addComponent<Recorder>("a");
    o2->addComponent<Recorder>("b");
    step();
    take();
    a->onUpdateDo = [o2](Recorder&) { SceneObject::destroy(o2); };
    step();
    // b still gets its update, late and gui calls after the request, and is torn down only when
    // the frame ends.
    EXPECT_EQ(take(), (V{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late", "a.gui", "b.gui",
                         "b.disable", "b.destroy"}));
    EXPECT_EQ(SceneObject::find("Two"), nullptr);
}

TEST_F(LifecycleTest, SceneBuildCreatesComponentsAfterTheWholeSceneExists) {
    // With the list emptied, the scene added below gets index 0, the one passed to loadNow.
    Scenes::clearBuildList();
    SceneObject* seenOther = nullptr;
    // Looks for an object made after its own. If create ran inside addComponent, as it does
    // outside a build, "Later" would not exist yet and the result would be null.
    struct Finder : Component {
        SceneObject** out;
        explicit Finder(SceneObject** o) : out(o) {}
        void onCreate() override { *out = SceneObject::find("Later"); }
    };
    Scenes::addToBuild("S", [&](Scene& s) {
        s.createObject("First")->addComponent<Finder>(&seenOther);
        s.createObject("Later");
    });
    Scenes::loadNow(0);
    EXPECT_NE(seenOther, nullptr);
}

TEST_F(LifecycleTest, TemplateInstantiatesWithReferencesSetBeforeCreate) {
    struct Holder : Component {
        SceneObject* target = nullptr;
        bool sawTarget = false;
        void onCreate() override { sawTarget = target != nullptr; }
    };
    Templates::add("Thing", [](SceneObject& root) {
        auto* h = root.addComponent<Holder>();
        // Set after addComponent returns, so the holder sees its target only if create is held
        // back until the builder has finished.
        h->target = SceneObject::create("Part", &root);
    });
    SceneObject* t = Templates::instantiate("Thing", {1, 2, 3}, Quat::euler(0, 90, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(stunt::test::must(t->getComponent<Holder>())->sawTarget);
    EXPECT_EQ(t->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(Templates::instantiate("Missing"), nullptr);
}

TEST_F(LifecycleTest, LookupsByPathTagTypeAndParents) {
    SceneObject* car = SceneObject::create("Car");
    SceneObject* chassis = SceneObject::create("chassis", car);
    SceneObject* engineObj = SceneObject::create("engine", chassis);
    engineObj->setTag("ParentPlayer");
    auto* rec = car->addComponent<Recorder>("r");
    EXPECT_EQ(car->findChild("chassis/engine"), engineObj);
    EXPECT_EQ(SceneObject::find("Car/chassis/engine"), engineObj);
    // A plain name matches at any depth, whereas a path with a slash has to begin at a root.
    EXPECT_EQ(SceneObject::find("engine"), engineObj);
    EXPECT_EQ(SceneObject::findWithTag("ParentPlayer"), engineObj);
    // The search starts at the object itself and climbs through chassis to Car.
    EXPECT_EQ(engineObj->getComponentInParent<Recorder>(), rec);
    EXPECT_EQ(car->getComponentInChildren<Recorder>(), rec);
    // Hides the engine object from the global lookups although its own flag is still on.
    chassis->setActive(false);
    EXPECT_EQ(SceneObject::find("engine"), nullptr);
    EXPECT_EQ(SceneObject::findWithTag("ParentPlayer"), nullptr);
    EXPECT_EQ(car->findChild("chassis/engine"), engineObj);  // child paths see inactive objects
    // The object stays active and only its component is off, which is enough to drop it from the
    // default search.
    rec->setEnabled(false);
    EXPECT_TRUE(SceneObject::findObjectsOfType<Recorder>().empty());
    EXPECT_EQ(SceneObject::findObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(LifecycleTest, WorldTransformFollowsTheParent) {
    SceneObject* p = SceneObject::create("P");
    SceneObject* c = SceneObject::create("C", p);
    p->transform().setPosition({10, 0, 0});
    p->transform().setRotation(Quat::euler(0, 90, 0));
    // A yaw of 90 degrees turns +z into +x, so the local (0, 0, 1) becomes (1, 0, 0) and, with the
    // parent at x = 10, lands at x = 11.
    c->transform().setLocalPosition({0, 0, 1});
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    Vec3 f = c->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // Sets the world position: under this parent it corresponds to a local position of (0, 0,
    // -10).
    c->transform().setPosition({0, 0, 0});
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4);
    // Uses the default that keeps the world pose while the parent changes.
    c->setParent(nullptr);
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4);
    EXPECT_EQ(c->parent(), nullptr);
}

}  // namespace
