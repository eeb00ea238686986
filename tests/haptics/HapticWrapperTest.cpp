/*
 * Runs the haptic wrapper inside a simulated engine world and reads back from a recording device
 * which vibrations it was sent, and on which frame. A typical test opens the cool-down, places a
 * request, steps the harness and compares the recorded list, because a request is only reserved
 * when made and is decided in the next step. The timing tests count whole frames, so a step added
 * or removed moves every later expectation. Others cover the shaker object put above the camera,
 * the on/off switch, replacing the device, and the player's vibration setting.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/Camera.h"
#include "haptics/AndroidSupportedHapticTypes.h"
#include "tests/haptics/HapticScene.h"

namespace {

using haptics::eHapticType;
using haptictest::HapticScene;
using haptictest::HapticSceneOptions;

// Seconds covered by one harness step. A test that wants a decision at time t advances t minus
// this value, places the request, and lets one more step decide it.
constexpr double kDelta = testkit::Harness::kDelta;

// Reducing the recording to one column lets a test compare the whole sequence at once, so a
// surplus, missing or reordered vibration fails the same check.
std::vector<eHapticType> Types(const std::vector<haptics::PlayedHaptic>& played) {
    std::vector<eHapticType> out;
    for (const auto& p : played) out.push_back(p.type);
    return out;
}

std::vector<int64_t> Frames(const std::vector<haptics::PlayedHaptic>& played) {
    std::vector<int64_t> out;
    for (const auto& p : played) out.push_back(p.frame);
    return out;
}

TEST(HapticWrapper, SetUpPutsAShakerParentBetweenTheCameraAndItsParent) {
    HapticScene s;
    engine::GameObject* shaker = s.wrapper->ShakerGameObject();
    ASSERT_NE(shaker, nullptr);
    EXPECT_EQ(shaker->Name(), "Camera[for HapticDebugShaker]");
    EXPECT_EQ(shaker->GetTransform().Parent(), &s.rig->GetTransform());
    // A zero offset means the inserted parent adds nothing to the camera's position. The world
    // position below is compared with a tolerance because it is computed through the chain of
    // parents.
    EXPECT_EQ(shaker->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(s.camera->GetTransform().Parent(), &shaker->GetTransform());
    const glm::vec3 world = s.camera->GetTransform().Position();
    const glm::vec3 expected = haptictest::kRigPosition + haptictest::kCameraLocal;
    EXPECT_NEAR(world.x, expected.x, 1e-5f);
    EXPECT_NEAR(world.y, expected.y, 1e-5f);
    EXPECT_NEAR(world.z, expected.z, 1e-5f) << "the camera keeps its place in the world";
    EXPECT_EQ(s.wrapper->targetDebugCamera.Get(), s.camera->GetComponent<engine::Camera>())
        << "an empty debug camera is filled from the wrapper's own object";
    EXPECT_TRUE(s.wrapper->IsActiveHaptic());
    EXPECT_TRUE(s.recorder->IsActive()) << "a device attached later is switched to the wrapper's state";
}

TEST(HapticWrapper, SetUpOfACameraAtTheSceneRootPutsTheShakerAtTheRoot) {
    HapticScene s({.parented = false});
    engine::GameObject* shaker = s.wrapper->ShakerGameObject();
    ASSERT_NE(shaker, nullptr);
    EXPECT_EQ(shaker->GetTransform().Parent(), nullptr);
    EXPECT_EQ(s.camera->GetTransform().Parent(), &shaker->GetTransform());
    // With no rig above it the camera's local position has to come through the re-parenting
    // untouched, so exact equality is expected here.
    EXPECT_EQ(s.camera->GetTransform().LocalPosition(), haptictest::kCameraLocal);
}

TEST(HapticWrapper, ARootCameraOfAnAddedSceneGoesWithThatSceneTogetherWithItsShaker) {
    testkit::Harness h;
    engine::World& w = h.World();
    w.RegisterScene("Resident", [](engine::World& world, engine::Scene&) { world.CreateGameObject("Resident"); });
    w.RegisterScene("Level", [](engine::World& world, engine::Scene&) {
        auto& camera = world.CreateGameObject("LevelCamera");
        camera.AddComponent<engine::Camera>();
        camera.AddComponent<haptics::HapticWrapperBehaviour>();
    });
    // The load order matters: the first scene loaded stays the active one, so a shaker simply
    // created in the active scene would land in the wrong place and outlive the camera's scene.
    w.LoadScene("Resident");
    w.LoadScene("Level");
    engine::GameObject* camera = w.Find("LevelCamera");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(w.ActiveScene()->Name(), "Resident");
    EXPECT_EQ(camera->GetScene()->Name(), "Level");
    EXPECT_EQ(w.Find(haptics::HapticWrapperBehaviour::kShakerObjectName)->GetScene()->Name(), "Level");

    w.UnloadSceneAsync("Level");
    // The unload is asynchronous, so its result is looked at only after a step.
    h.Step();
    EXPECT_EQ(w.Find("LevelCamera"), nullptr);
    EXPECT_EQ(w.Find(haptics::HapticWrapperBehaviour::kShakerObjectName), nullptr);
    EXPECT_NE(w.Find("Resident"), nullptr);
}

TEST(HapticWrapper, OnlyTheLastRequestOfAFramePlaysWithItsOptionsUnchanged) {
    HapticScene s;
    // Gets the margin that follows start out of the way. Afterwards the cool-down is open and
    // nothing has been recorded, so the next request can play on the next step.
    s.OpenCoolDown(0.5);
    s.wrapper->Haptic(eHapticType::Success);
    // Rigid impacts are not among the Android kinds; any kind is accepted all the same.
    s.wrapper->Haptic(eHapticType::RigidImpact, true, true, s.wrapper, 3);
    // There is a single reservation: the second request replaces the first within the frame, and
    // the step empties it.
    EXPECT_TRUE(s.wrapper->IsReserved());
    s.h.Step();
    EXPECT_FALSE(s.wrapper->IsReserved());
    ASSERT_EQ(s.Played().size(), 1u);
    const auto& played = s.Played()[0];
    EXPECT_EQ(played.type, eHapticType::RigidImpact);
    EXPECT_TRUE(played.defaultToRegularVibrate);
    EXPECT_TRUE(played.alsoRumble);
    EXPECT_EQ(played.coroutineSupport.Get(), s.wrapper);
    EXPECT_EQ(played.controllerID, 3);
    EXPECT_EQ(played.frame, s.Frame()) << "the request plays in the next frame's decision";
}

// Margins made of whole frames at 60 frames a second; a margin of 0 lets the start frame play already.
struct FirstMarginCase {
    float margin;
    int framesUntilOpen;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case type. Without it a failing case would be shown as raw bytes.
void PrintTo(const FirstMarginCase& c, std::ostream* os) {
    *os << "margin " << c.margin << " s -> " << c.framesUntilOpen << " frames";
}

class FirstMargin : public testing::TestWithParam<FirstMarginCase> {};

TEST_P(FirstMargin, EveryRequestIsDroppedUntilTheMarginAfterStartHasRunOut) {
    HapticScene s({.margin = GetParam().margin});
    // The count includes the frame that plays, which is why a margin of 0 gives 1 and not 0.
    EXPECT_EQ(s.FramesUntilPlayed(eHapticType::Success), GetParam().framesUntilOpen);
    // One recorded vibration shows that the requests refused during the margin were not stored up
    // and played later.
    EXPECT_EQ(s.Played().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Margins, FirstMargin,
                         testing::Values(FirstMarginCase{0.5f, 30}, FirstMarginCase{0.25f, 15},
                                         FirstMarginCase{1.0f, 60}, FirstMarginCase{0.0f, 1}));

// Reuses the margin cases, with the frame count read as the length of the cool-down. The test
// steps n - 2 frames, so a case needs at least two frames; the zero margin is therefore not among
// the values below.
class CoolDown : public testing::TestWithParam<FirstMarginCase> {};

TEST_P(CoolDown, ARequestDuringTheCoolDownIsLostEvenWhenTheCoolDownEndsOnTheNextFrame) {
    const int n = GetParam().framesUntilOpen;
    HapticScene s({.margin = GetParam().margin});
    s.OpenCoolDown(GetParam().margin);

    s.wrapper->Haptic(eHapticType::Success);
    s.h.Step();
    const int64_t first = s.Frame();

    // For n = 30 this reaches first + 28, so the Warning is decided on first + 29, one frame too
    // early. The cool-down opens on first + 30 with nothing reserved.
    s.h.Step(n - 2);
    s.wrapper->Haptic(eHapticType::Warning);
    s.h.Step();
    EXPECT_FALSE(s.wrapper->IsReserved()) << "dropped, not kept for later";
    s.h.Step();  // the cool-down is open now, and nothing is waiting

    s.wrapper->Haptic(eHapticType::Failure);
    s.h.Step();
    // Failure played on first + 31. Another 29 frames reach first + 60, and the step after the
    // request decides HeavyImpact on first + 61, exactly 30 frames after Failure.
    s.h.Step(n - 1);
    s.wrapper->Haptic(eHapticType::HeavyImpact);
    s.h.Step();

    EXPECT_EQ(Types(s.Played()),
              (std::vector<eHapticType>{eHapticType::Success, eHapticType::Failure, eHapticType::HeavyImpact}));
    EXPECT_EQ(Frames(s.Played()), (std::vector<int64_t>{first, first + n + 1, first + 2 * int64_t{n} + 1}))
        << "a request decided on the frame the margin runs out plays";
}

INSTANTIATE_TEST_SUITE_P(Margins, CoolDown,
                         testing::Values(FirstMarginCase{0.5f, 30}, FirstMarginCase{0.25f, 15},
                                         FirstMarginCase{0.1f, 6}));

TEST(HapticWrapper, RequestsAtZeroPointTwoAndZeroPointSixAfterAPlayPlayTheFirstAndTheLast) {
    HapticScene s;
    s.OpenCoolDown(0.5);
    s.wrapper->Haptic(eHapticType::Success);
    s.h.Step();
    // The Warning is decided 0.2 s after the first play and is lost. The next stretch ends at 0.6
    // s, past the 0.5 s cool-down, so the lost request must not have restarted the count.
    s.h.StepSeconds(0.2 - kDelta);
    s.wrapper->Haptic(eHapticType::Warning);
    s.h.Step();
    s.h.StepSeconds(0.4 - kDelta);
    s.wrapper->Haptic(eHapticType::Failure);
    s.h.Step();

    ASSERT_EQ(Types(s.Played()), (std::vector<eHapticType>{eHapticType::Success, eHapticType::Failure}));
    EXPECT_NEAR(s.Played()[1].gameTime - s.Played()[0].gameTime, 0.6, 1e-9);
}

struct PulseCase {
    eHapticType type;
    float margin;
    float duration;
    // The expected times must stay within the duration: a margin of 0.5 s over 0.9 s gives 0 and
    // 0.5, since the next pulse would fall at 1.0 s.
    std::vector<double> pulses;  // seconds after the first
};

const char* KindName(eHapticType type) {
    // Indexed by the numeric value of the kind, so the order of the names has to follow the
    // enumerators. A value beyond the table, or a negative one that turns huge in the cast to
    // size_t, is answered with "unknown".
    static const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                                  "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
    const auto i = static_cast<size_t>(type);
    return i < std::size(names) ? names[i] : "unknown";
}

void PrintTo(const PulseCase& c, std::ostream* os) {
    *os << "kind " << KindName(c.type) << ", margin " << c.margin << " s for " << c.duration << " s -> "
        << c.pulses.size() << " pulses";
}

class PulseTrain : public testing::TestWithParam<PulseCase> {};

TEST_P(PulseTrain, PlaysOnePulseEveryMarginForTheDuration) {
    const PulseCase& c = GetParam();
    HapticScene s({.margin = c.margin});
    s.OpenCoolDown(c.margin);
    s.wrapper->HapticContinues(c.type, c.duration);
    s.h.Step();
    const int64_t decided = s.Frame();
    // The extra two seconds are longer than any margin in the cases, so a train that failed to
    // stop would add a pulse and break the count below.
    s.h.StepSeconds(c.duration + 2.0);

    // Has to be an assertion that ends the test, because the loop indexes the recording by the
    // expected pulses.
    ASSERT_EQ(s.Played().size(), c.pulses.size());
    EXPECT_EQ(s.Played()[0].frame, decided) << "the first pulse plays at once";
    for (size_t i = 0; i < c.pulses.size(); ++i) {
        EXPECT_EQ(s.Played()[i].type, c.type);
        EXPECT_NEAR(s.Played()[i].gameTime - s.Played()[0].gameTime, c.pulses[i], 1e-9) << "pulse " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Trains, PulseTrain,
                         testing::Values(PulseCase{eHapticType::HeavyImpact, 0.5f, 0.9f, {0.0, 0.5}},
                                         PulseCase{
                                             eHapticType::MediumImpact, 0.5f, 2.6f, {0.0, 0.5, 1.0, 1.5, 2.0, 2.5}},
                                         PulseCase{eHapticType::Success, 0.25f, 1.2f, {0.0, 0.25, 0.5, 0.75, 1.0}}));

TEST(HapticWrapper, AContinuousRequestKeepsTheCoolDownClosedForItsWholeDuration) {
    HapticScene s;
    s.OpenCoolDown(0.5);
    s.wrapper->HapticContinues(eHapticType::MediumImpact, 2.6f);
    s.h.Step();
    const int64_t start = s.Frame();

    // Brings the clock to start + 59, so the Success is decided on start + 60. It is lost although
    // each pulse's own margin is only 30 frames.
    s.h.Step(59);
    s.wrapper->Haptic(eHapticType::Success);  // 1 s in
    s.h.Step();
    // From start + 60 this reaches start + 154. The Warning is decided on start + 155 and lost,
    // the Failure on start + 156, which is 2.6 s at 60 frames a second.
    s.h.Step(94);
    s.wrapper->Haptic(eHapticType::Warning);  // one frame before 2.6 s
    s.h.Step();
    s.wrapper->Haptic(eHapticType::Failure);  // 2.6 s
    s.h.Step();
    s.h.Step(60);

    // Six pulses fit into 2.6 s at a margin of 0.5 s: 0, 0.5, 1.0, 1.5, 2.0 and 2.5.
    std::vector<eHapticType> expected(6, eHapticType::MediumImpact);
    expected.push_back(eHapticType::Failure);
    EXPECT_EQ(Types(s.Played()), expected) << "the pulses go on to the end; only the request at 2.6 s plays";
    EXPECT_EQ(s.Played().back().frame, start + 156);
}

TEST(HapticWrapper, DetailedContinuousRequestsPulseAsSelection) {
    HapticScene s;
    s.OpenCoolDown(0.5);
    s.wrapper->HapticContinuesDetail(0.8f, 0.3f, 0.7f);
    // Runs well past 1.0 s, where a third pulse would fall, so the expected two also show that the
    // train ended.
    s.h.StepSeconds(1.5);
    EXPECT_EQ(Types(s.Played()), (std::vector<eHapticType>{eHapticType::Selection, eHapticType::Selection}));
}

TEST(HapticWrapper, AMarginChangedInTheSceneRulesFromTheNextPlayedVibration) {
    HapticScene s;
    s.OpenCoolDown(0.5);
    s.wrapper->Haptic(eHapticType::Success);
    s.h.Step();
    const int64_t first = s.Frame();

    s.wrapper->androidMinimumDelayMargin.SetValue(0.25f);
    // Fourteen steps and the one after the request decide the Warning on first + 15. Had the new
    // 0.25 s margin applied to the running cool-down, it would have played there.
    s.h.Step(14);
    s.wrapper->Haptic(eHapticType::Warning);
    s.h.Step();  // 0.25 s in: the running cool-down still counts 0.5 s
    EXPECT_EQ(s.FramesUntilPlayed(eHapticType::Failure), 15);
    EXPECT_EQ(s.FramesUntilPlayed(eHapticType::HeavyImpact), 15) << "the new margin closes the cool-down";

    // HeavyImpact played on first + 45, so the train is decided on first + 60, just as the
    // 15-frame cool-down ends. Over 0.6 s, or 36 frames, it pulses at 0, 15 and 30 frames; 45
    // would be too late.
    s.h.Step(14);
    s.wrapper->HapticContinues(eHapticType::MediumImpact, 0.6f);
    s.h.Step();
    s.h.StepSeconds(1.0);

    EXPECT_EQ(Frames(s.Played()),
              (std::vector<int64_t>{first, first + 30, first + 45, first + 60, first + 75, first + 90}))
        << "the pulse train runs on the new margin";
}

TEST(HapticWrapper, AMarginSetUpByCodeRulesFromTheNextPlayAndFromARestartedCoolDown) {
    HapticScene s;
    s.OpenCoolDown(0.5);
    // This play starts a 0.5 s cool-down before the margin changes, which gives the next line a
    // running cool-down to measure.
    EXPECT_EQ(s.FramesUntilPlayed(eHapticType::Success), 1);
    s.wrapper->SetupMinimumDelayMargin(0.25f);
    EXPECT_EQ(s.FramesUntilPlayed(eHapticType::Success), 30) << "the running cool-down keeps its length";
    EXPECT_EQ(s.FramesUntilPlayed(eHapticType::Success), 15);

    // Lets the cool-down opened by the last play run out first; otherwise the 15 frames below
    // could be the remainder of that one and not the effect of the reset.
    s.h.StepSeconds(0.5);
    s.wrapper->ResetDelayMargin();
    EXPECT_EQ(s.FramesUntilPlayed(eHapticType::Success), 15) << "a restart closes an open cool-down again";
}

TEST(HapticWrapper, ACancelledRequestNeverPlays) {
    HapticScene s;
    s.OpenCoolDown(0.5);
    s.wrapper->Haptic(eHapticType::Success);
    s.wrapper->CancelReserve();
    EXPECT_FALSE(s.wrapper->IsReserved());
    // The cool-down is open throughout, so only the cancellation can be keeping the request from
    // playing.
    s.h.Step(10);
    EXPECT_TRUE(s.Played().empty());
}

TEST(HapticWrapper, SwitchedOffTheDevicePlaysNothingUntilSwitchedOnAgain) {
    HapticScene s;
    s.OpenCoolDown(0.5);
    s.wrapper->SetHapticActive(false);
    EXPECT_FALSE(s.wrapper->IsActiveHaptic());
    EXPECT_FALSE(s.recorder->IsActive());
    s.wrapper->Haptic(eHapticType::Success);
    s.h.Step();
    EXPECT_TRUE(s.Played().empty());

    auto replacement = std::make_shared<haptics::HapticRecorder>(s.w.GetTime());
    // Switched on before it is attached, so that finding it off afterwards can only come from the
    // wrapper.
    replacement->SetHapticsActive(true);
    s.wrapper->AttachHapticDevice(replacement);
    EXPECT_FALSE(replacement->IsActive()) << "a device attached later takes the wrapper's switch";
    s.wrapper->SetHapticActive(true);
    // Waits a full margin, so a cool-down left over from the request made while switched off
    // cannot swallow the next one.
    s.h.StepSeconds(0.5);
    s.wrapper->Haptic(eHapticType::Success);
    s.h.Step();
    EXPECT_EQ(replacement->Played().size(), 1u);
}

TEST(HapticWrapper, DestroyingTheWrapperEndsARunningPulseTrain) {
    HapticScene s;
    s.OpenCoolDown(0.5);
    s.wrapper->HapticContinues(eHapticType::HeavyImpact, 3.0f);
    // The first pulse falls on the first step and the second 0.5 s later, so exactly two have
    // played when the wrapper is destroyed; the next was due at 1.0 s.
    s.h.StepSeconds(0.6);
    ASSERT_EQ(s.Played().size(), 2u);
    s.w.Destroy(s.wrapper);
    s.h.StepSeconds(3.0);
    EXPECT_EQ(s.Played().size(), 2u);
}

TEST(HapticWrapper, ValidateTypeAnswersWhetherAndroidPlaysTheKind) {
    HapticScene s;
    const std::vector<eHapticType> supported{
        haptics::AndroidSupportedHapticTypes::Failure,      haptics::AndroidSupportedHapticTypes::Success,
        haptics::AndroidSupportedHapticTypes::HeavyImpact,  haptics::AndroidSupportedHapticTypes::Warning,
        haptics::AndroidSupportedHapticTypes::MediumImpact, haptics::AndroidSupportedHapticTypes::SoftImpact};
    // Ties the Android aliases to the kinds they stand for, so that the loop below can compare
    // plain kinds.
    EXPECT_EQ(supported,
              (std::vector<eHapticType>{eHapticType::Failure, eHapticType::Success, eHapticType::HeavyImpact,
                                        eHapticType::Warning, eHapticType::MediumImpact, eHapticType::SoftImpact}));
    // Walks the numeric values from 0 to None, so a kind numbered after None would go unchecked.
    for (int k = 0; k <= static_cast<int>(eHapticType::None); ++k) {
        const auto type = static_cast<eHapticType>(k);
        const bool expected = std::find(supported.begin(), supported.end(), type) != supported.end();
        EXPECT_EQ(s.wrapper->ValidateType(type), expected) << "kind " << k;
    }
}

}  // namespace

namespace {

TEST(HapticWrapper, WithVibrationOffNothingReachesTheDeviceButTheCoolDownStillRuns) {
    HapticScene s;
    s.OpenCoolDown(0.5);
    PlayerSettings::Of(s.w).SetVibration(false);
    s.wrapper->Haptic(eHapticType::HeavyImpact);
    s.h.Step();
    EXPECT_TRUE(s.Played().empty()) << "the device is sent nothing";
    EXPECT_FALSE(s.wrapper->IsReserved()) << "the request took its turn";

    // Vibration back on within the margin: the silent vibration closed the cool-down, so this one is lost.
    PlayerSettings::Of(s.w).SetVibration(true);
    s.wrapper->Haptic(eHapticType::Success);
    s.h.Step();
    EXPECT_TRUE(s.Played().empty());
    // The lost Success must not have extended the cool-down: half a second later the one closed by
    // the silent vibration is over and the next request plays.
    s.h.StepSeconds(0.5);
    s.wrapper->Haptic(eHapticType::Success);
    s.h.Step();
    EXPECT_EQ(Types(s.Played()), std::vector<eHapticType>{eHapticType::Success});
}

}  // namespace
