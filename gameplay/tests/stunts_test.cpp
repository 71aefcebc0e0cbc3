// Stunt earnings: the rule, the free-drive-only accumulation, and the payment on leaving.
#include <string>

#include "engine/io/prefs.h"
#include "engine/ui/ui_builders.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/vehicle/driven_car.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/hud/stunts_calculator.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
#include "platform/vehicle/stunt_detector.h"

namespace stunt::test {
namespace {

using engine::Prefs;

// Runs stunt tests in the real gameplay scene. reportStunts writes into the car's detector, so the
// totals can be checked without driving the stunts.
class StuntsTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        GameplaySceneTest::SetUp();
        setFrameSeconds(0.02);
        bootGame();
    }
    // Plays `level` until the car has settled on the course and the start reset is behind.
    void settleIn(int level) {
        startLevel(level);
        stepSeconds(2.5);
    }
    // A landed 11 m jump, a finished 3 m drift and one completed flip, as the detector reports them.
    static void reportStunts() {
        platform::StuntDetector* d = DrivenCar::stunts();
        ASSERT_NE(d, nullptr);
        // The reports describe finished stunts, so the car has to stand on all four wheels, which
        // is why settleIn comes first.
        ASSERT_EQ(d->wheelsOnGround(), 4);
        d->jumpDistance = 11;
        d->driftDistance = 3;
        // The drift must be marked as over and the flip text empty, so that both read as completed
        // rather than still under way.
        d->driftInProgress = false;
        d->flips = 1;
        d->flipsInProgressText.clear();
    }
    static StuntsCalculator& stunts() { return *manager().m_stuntHandler; }
};

// Jump metres count 0.35, drift metres 0.5 and flips 50: 11 x 0.35 + 3 x 0.5 = 5.35, and one flip
// makes it 55.35. The text drops the fraction, while m_earning keeps it.
TEST_F(StuntsTest, EarningIsJumpDriftAndFlipsWeightedAndShownInWholeCoins) {
    struct Case { float jump, drift, flips, earning; const char* shown; };
    const Case cases[] = {{11, 3, 0, 5.35f, "5 Coins"}, {11, 3, 1, 55.35f, "55 Coins"}, {0, 0, 0, 0, "0 Coins"}};
    // A calculator of its own, with just the two texts checked here, keeps the scene's totals out
    // of the sum.
    auto* c = engine::SceneObject::create("Stunts")->addComponent<StuntsCalculator>();
    c->m_EarningTxt = engine::ui::makeText(c->object(), "Earning", "", engine::ui::Layout::fill());
    c->m_JumpTxt = engine::ui::makeText(c->object(), "Jump", "", engine::ui::Layout::fill());
    for (const Case& k : cases) {
        c->TotalJump = k.jump;
        c->TotalDrift = k.drift;
        c->TotalFlips = k.flips;
        c->UpdateStatus();
        EXPECT_NEAR(c->m_earning, k.earning, 1e-4f) << k.shown;
        EXPECT_EQ(c->m_EarningTxt->text, k.shown);
    }
    EXPECT_EQ(c->m_JumpTxt->text, "0 m");
}

// The same reports are made in a career level and in free drive, so only the level can explain the
// difference.
TEST_F(StuntsTest, OnlyTheFreeDriveLevelTotalsTheDetectorsReports) {
    settleIn(0);
    reportStunts();
    step(3);
    EXPECT_EQ(stunts().TotalJump, 0);
    EXPECT_EQ(stunts().TotalDrift, 0);
    EXPECT_EQ(stunts().TotalFlips, 0);

    settleIn(LevelManager::kFreeDriveLevel);
    reportStunts();
    step(3);
    EXPECT_FLOAT_EQ(stunts().TotalJump, 11);
    EXPECT_FLOAT_EQ(stunts().TotalDrift, 3);
    EXPECT_FLOAT_EQ(stunts().TotalFlips, 1);
    EXPECT_EQ(DrivenCar::stunts()->jumpDistance, 0);  // taken, so not counted twice
    // More frames without a new report must leave the total at 11.
    step(3);
    EXPECT_FLOAT_EQ(stunts().TotalJump, 11);
}

// 123.9 pays 123, because the fraction is dropped and not rounded. Restart pays as Home does, and
// a career level pays nothing.
TEST_F(StuntsTest, LeavingTheFreeDriveLevelPaysTheWholeCoinsOfTheLastEarning) {
    struct Case { int level; bool restart; int paid; };
    const Case cases[] = {{15, false, 123}, {15, true, 123}, {0, false, 0}};
    for (const Case& k : cases) {
        startLevel(k.level);
        // Starting from 10 shows that the payment is added to the stored coins and does not
        // replace them.
        Prefs::setInt("TotalCoins", 10);
        stunts().m_earning = 123.9f;
        if (k.restart) hud().RestartButton(); else hud().HomeButton();
        // Checked before the next step, so the payment has to happen within the button call, ahead
        // of the scene change.
        EXPECT_EQ(Prefs::getInt("TotalCoins"), 10 + k.paid) << "level " << k.level;
        step(1);
    }
}

// In free drive the pause panel swaps its Normal part for the Stunt part and fills in the totals:
// 55.35 shows as "55 Coins".
TEST_F(StuntsTest, PausingInTheFreeDriveLevelShowsTheStuntTotals) {
    settleIn(LevelManager::kFreeDriveLevel);
    reportStunts();
    step(2);
    hud().GamePauseButton();
    step(1);
    EXPECT_TRUE(stunts().Stunt->activeSelf());
    EXPECT_FALSE(stunts().Normal->activeSelf());
    EXPECT_EQ(stunts().m_EarningTxt->text, "55 Coins");
    EXPECT_EQ(stunts().m_DriftTxt->text, "3 m");
}

// Each pass reports the same stunts anew, so the jump total reads 11 at the first pause and 22 at
// the second.
TEST_F(StuntsTest, TotalsLastTheWholeRunAcrossPausesAndHomePaysThem) {
    settleIn(LevelManager::kFreeDriveLevel);
    Prefs::setInt("TotalCoins", 0);
    for (int pauseCount = 1; pauseCount <= 2; ++pauseCount) {
        reportStunts();
        step(2);
        hud().GamePauseButton();
        step(1);
        EXPECT_FLOAT_EQ(stunts().TotalJump, 11.0f * pauseCount) << "pause " << pauseCount;
        EXPECT_EQ(stunts().m_JumpTxt->text, std::to_string(11 * pauseCount) + " m") << "pause " << pauseCount;
        // Only the first pause is resumed. Home is then pressed from the second one, as a player
        // would leave.
        if (pauseCount == 1) {
            hud().GamePauseButton();
            step(2);
        }
    }
    EXPECT_EQ(stunts().m_EarningTxt->text, "110 Coins");  // 22 m x 0.35 + 6 m x 0.5 + 2 flips x 50
    hud().HomeButton();
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 110);
}

TEST_F(StuntsTest, AJumpInTheFreeDriveLevelShowsTheCarFromBehindRightUntilItLands) {
    settleIn(LevelManager::kFreeDriveLevel);
    BasicCameraInput& camera = *DrivenCar::cameraInput();
    engine::SceneObject* car = DrivenCar::object();
    // Lifting the car 8 m and clearing its velocity gives a plain drop that takes all wheels off
    // the ground.
    car->transform().setPosition(car->transform().position() + engine::Vec3{0, 8, 0});
    DrivenCar::body()->setVelocity({});
    step(3);
    EXPECT_TRUE(camera.SpecificControl);
    EXPECT_EQ(camera.m_CameraAngle, CamAngles::BackRight);
    EXPECT_TRUE(runUntil([] { return DrivenCar::groundedWheels() == 4; }, 4));
    step(2);
    // The jump view gives the camera back soon after landing.
    EXPECT_FALSE(camera.SpecificControl);
    hud().CamChangeButton();  // back-right steps round to free look...
    hud().CamChangeButton();  // ...then to the fixed front-left view, which stays on the ground
    // Ten frames on the ground would be enough to drop a jump view, so a view that is still fixed
    // was chosen by the button.
    step(10);
    EXPECT_TRUE(camera.SpecificControl);
    EXPECT_EQ(camera.m_CameraAngle, CamAngles::FrontLeft);
}

}  // namespace
}  // namespace stunt::test
