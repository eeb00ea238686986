/*
 * Tests the camera shake that stands in for vibration where no haptic device is attached. The
 * first cases drive the shaker directly in one-millisecond frames, so that an index into a trace
 * is close to a time in milliseconds. The pattern cases check which tables belong to each haptic
 * kind, and the desktop cases go through the wrapper to see the camera itself move. Throughout, a
 * shake has to end with the object back at its rest point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "haptics/CameraShakeHapticDevice.h"
#include "haptics/HapticWrapperDebugCameraShaker.h"
#include "tests/haptics/HapticScene.h"

namespace {

using haptics::eHapticType;
using haptics::HapticWrapperDebugCameraShaker;
using haptictest::HapticScene;

constexpr double kMillisecond = 0.001;

// The shaker object's distance from its rest point after each of `steps` one-millisecond frames.
std::vector<float> TraceShaker(HapticScene& s, int steps) {
    // Entry i is measured after frame i + 1, so the trace holds no sample from before the first
    // step.
    std::vector<float> trace;
    for (int i = 0; i < steps; ++i) {
        s.w.Step(kMillisecond);
        trace.push_back(glm::length(s.wrapper->ShakerGameObject()->GetTransform().LocalPosition()));
    }
    return trace;
}

float MaxIn(const std::vector<float>& trace, int from, int to) {
    // The range is half open, [from, to), and must not be empty or reach past the trace, because
    // the result of max_element is dereferenced unchecked.
    return *std::max_element(trace.begin() + from, trace.begin() + to);
}

TEST(DebugCameraShaker, SuccessPatternShakesPausesAndShakesHarder) {
    HapticScene s;
    HapticWrapperDebugCameraShaker shaker;
    engine::Sequence sequence = shaker.DoShake(s.wrapper, &HapticWrapperDebugCameraShaker::SuccessPattern,
                                               &HapticWrapperDebugCameraShaker::SuccessPatternAmplitude);
    const auto trace = TraceShaker(s, 160);

    // Nothing for the leading zero step, 20 ms at 40 (strength 0.12), 20 ms still, 80 ms at 255 (strength 0.765).
    EXPECT_GT(MaxIn(trace, 0, 10), 0.0f) << "the leading zero step adds no pause";
    // Strength is the amplitude times 0.003, so 40 gives 0.12 and 255 gives 0.765. The tolerance
    // allows for a peak that falls between two samples.
    EXPECT_NEAR(MaxIn(trace, 0, 22), 0.12f, 0.025f);
    // The window stays a few frames clear of the steps' boundaries at 20 and 40 ms, where a
    // neighbouring shake may still show.
    EXPECT_EQ(MaxIn(trace, 23, 39), 0.0f);
    EXPECT_NEAR(MaxIn(trace, 40, 125), 0.765f, 0.05f);
    EXPECT_EQ(MaxIn(trace, 125, 160), 0.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST(DebugCameraShaker, OneStepShakesForItsDurationOrPausesWithoutMoving) {
    HapticScene s;
    HapticWrapperDebugCameraShaker shaker;
    // A single step takes a duration in milliseconds and an amplitude: 120 times 0.003 is the 0.36
    // expected below.
    engine::Sequence shake = shaker.DoShake(s.wrapper, 40, 120);
    const auto shaken = TraceShaker(s, 60);
    EXPECT_NEAR(MaxIn(shaken, 0, 45), 0.36f, 0.03f);
    EXPECT_FALSE(shake.IsActive());

    // Amplitude 0 makes the step a pause. It is still active after 40 of its 50 ms and over after
    // 60.
    engine::Sequence pause = shaker.DoShake(s.wrapper, 50, 0);
    const auto paused = TraceShaker(s, 40);
    EXPECT_TRUE(pause.IsActive()) << "the pause lasts its 50 ms";
    EXPECT_EQ(MaxIn(paused, 0, 40), 0.0f);
    TraceShaker(s, 20);
    EXPECT_FALSE(pause.IsActive());
}

TEST(DebugCameraShaker, DoesNothingWithoutItsObjectsOrWithTablesOfDifferentSizes) {
    HapticScene s;
    HapticWrapperDebugCameraShaker shaker;
    const std::vector<int64_t> two{0, 80};
    const std::vector<int32_t> three{0, 255, 0};
    // This table has the same length as `two`, so the calls using both can be refused only for the
    // missing wrapper or shaker object.
    const std::vector<int32_t> twoAmplitudes{0, 255};
    const size_t before = engine::Tweens(s.w).ActiveCount();

    EXPECT_FALSE(shaker.DoShake(s.wrapper, &two, &three).IsActive());
    EXPECT_FALSE(shaker.DoShake(s.wrapper, nullptr, nullptr).IsActive()) << "two missing tables are not the same size";
    EXPECT_FALSE(shaker.DoShake(nullptr, &two, &twoAmplitudes).IsActive());
    engine::GameObject* object = s.wrapper->ShakerGameObject();
    s.wrapper->SetShakerGameObject(nullptr);
    EXPECT_FALSE(shaker.DoShake(s.wrapper, &two, &twoAmplitudes).IsActive());
    // The object is put back because TraceShaker reads its position through the wrapper.
    s.wrapper->SetShakerGameObject(object);

    // An unchanged count shows that the refused calls left no tween behind, not even one that
    // moves nothing.
    EXPECT_EQ(engine::Tweens(s.w).ActiveCount(), before);
    EXPECT_EQ(MaxIn(TraceShaker(s, 100), 0, 100), 0.0f);
}

TEST(DebugCameraShaker, OverlappingShakesBothPlayAndTheCameraComesBackToRest) {
    HapticScene s;
    HapticWrapperDebugCameraShaker shaker;
    engine::Sequence first = shaker.DoShake(s.wrapper, 80, 255);
    TraceShaker(s, 30);
    // The second shake starts at 30 ms and the first ends at 80, so both are active at 40 ms. By
    // 160 ms the second, due to end at 110, is over too.
    engine::Sequence second = shaker.DoShake(s.wrapper, 80, 255);
    TraceShaker(s, 10);
    EXPECT_TRUE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    TraceShaker(s, 120);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(s.wrapper->ShakerGameObject()->GetTransform().LocalPosition(), glm::vec3(0.0f))
        << "the second shake began away from the rest point, yet the camera ends there";
}

// The tables are borrowed pointers and are compared by address, so a case passes only with the
// very same table, not with an equal copy.
struct PatternCase {
    eHapticType type;
    const std::vector<int64_t>* durations;
    const std::vector<int32_t>* amplitudes;
};

const char* KindName(eHapticType type) {
    static const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                                  "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
    // The enum's value is used as an index, so the names must stay in the order of the enum. A
    // value past the end gives "unknown".
    const auto i = static_cast<size_t>(type);
    return i < std::size(names) ? names[i] : "unknown";
}

void PrintTo(const PatternCase& c, std::ostream* os) { *os << KindName(c.type); }

class KindPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(KindPattern, EachKindShakesWithThePatternNamedAfterIt) {
    const haptics::HapticPattern pattern = HapticWrapperDebugCameraShaker::PatternFor(GetParam().type);
    EXPECT_EQ(pattern.durations, GetParam().durations);
    EXPECT_EQ(pattern.amplitudes, GetParam().amplitudes);
}

using S = HapticWrapperDebugCameraShaker;
// Selection has no tables of its own and shares those of LightImpact, while None expects null for
// both.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindPattern,
    testing::Values(PatternCase{eHapticType::Selection, &S::LightImpactPattern, &S::LightImpactPatternAmplitude},
                    PatternCase{eHapticType::Success, &S::SuccessPattern, &S::SuccessPatternAmplitude},
                    PatternCase{eHapticType::Warning, &S::WarningPattern, &S::WarningPatternAmplitude},
                    PatternCase{eHapticType::Failure, &S::FailurePattern, &S::FailurePatternAmplitude},
                    PatternCase{eHapticType::LightImpact, &S::LightImpactPattern, &S::LightImpactPatternAmplitude},
                    PatternCase{eHapticType::MediumImpact, &S::MediumImpactPattern, &S::MediumImpactPatternAmplitude},
                    PatternCase{eHapticType::HeavyImpact, &S::HeavyImpactPattern, &S::HeavyImpactPatternAmplitude},
                    PatternCase{eHapticType::RigidImpact, &S::RigidImpactPattern, &S::RigidImpactPatternAmplitude},
                    PatternCase{eHapticType::SoftImpact, &S::SoftImpactPattern, &S::SoftImpactPatternAmplitude},
                    PatternCase{eHapticType::None, nullptr, nullptr}));

// The wrapper as the desktop player has it: no device attached, so played vibrations shake the camera.
struct DesktopCase {
    bool shakeOnEditor;
    bool active;
    bool shakes;
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
    *os << "shaking " << (c.shakeOnEditor ? "on" : "off") << ", wrapper " << (c.active ? "active" : "inactive")
        << (c.shakes ? " -> shakes" : " -> stays still");
}

class DesktopShake : public testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopShake, APlayedVibrationShakesTheCameraWhenSwitchedOnAndItComesBackToRest) {
    HapticScene s({.recorder = false});
    // Without a recorder the wrapper keeps the device it set up itself, and the rest of the test
    // means something only if that is the camera shaker.
    ASSERT_NE(dynamic_cast<haptics::CameraShakeHapticDevice*>(s.wrapper->HapticDevice()), nullptr);
    s.wrapper->shakeOnEditor = GetParam().shakeOnEditor;
    s.wrapper->SetHapticActive(GetParam().active);
    // The wait equals the scene's default margin of 0.5 s; a request made earlier would fall
    // within the cool-down.
    s.OpenCoolDown(0.5);
    // The rest point is taken in world space and so includes the rig: (3, 4, 0) plus (0, 1, -10)
    // gives (3, 5, -10).
    const glm::vec3 rest = s.camera->GetTransform().Position();

    s.wrapper->Haptic(eHapticType::HeavyImpact);
    float moved = 0;
    for (int i = 0; i < 20; ++i) {
        s.h.Step();
        // The largest distance is kept, because the camera is back at rest by the end and its last
        // position would show nothing.
        moved = std::max(moved, glm::length(s.camera->GetTransform().Position() - rest));
    }
    if (GetParam().shakes)
        EXPECT_GT(moved, 0.2f);
    else
        EXPECT_EQ(moved, 0.0f);
    EXPECT_LT(glm::length(s.camera->GetTransform().Position() - rest), 1e-5f);
}

// Each of the last two cases turns off one switch, showing that either alone is enough to keep the
// camera still.
INSTANTIATE_TEST_SUITE_P(Switches, DesktopShake,
                         testing::Values(DesktopCase{true, true, true}, DesktopCase{false, true, false},
                                         DesktopCase{true, false, false}));

TEST(DesktopShake, EveryPulseOfATrainShakesTheCamera) {
    HapticScene s({.recorder = false});
    s.OpenCoolDown(0.5);
    // With pulses half a second apart, a length of 1.2 s has room for three; a fourth would fall
    // at 1.5 s.
    s.wrapper->HapticContinues(eHapticType::MediumImpact, 1.2f);
    int shakes = 0;
    bool wasMoving = false;
    for (int i = 0; i < 120; ++i) {
        s.h.Step();
        const bool moving = s.wrapper->ShakerGameObject()->GetTransform().LocalPosition() != glm::vec3(0.0f);
        // Only a change from still to moving is counted, so a shake lasting several frames counts
        // once. This needs the shaker to be back at exactly zero between pulses.
        if (moving && !wasMoving) ++shakes;
        wasMoving = moving;
    }
    EXPECT_EQ(shakes, 3) << "pulses at 0, 0.5 and 1.0 s";
}

}  // namespace
