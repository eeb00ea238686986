/*
 * Checks single tweens: how they reach their end, follow easing curves, stop, fail and depend on
 * clocks and on linked objects. A tween made through the manager reads its start value on its
 * first frame, writes through its setter on later frames and finishes by writing the exact end
 * value, which is why many checks use equality and not a tolerance. The harness steps 60 frames a
 * second, so durations convert directly into frame counts. Callbacks run during those steps or
 * inside a completing kill, and handles stay usable after their tween or world has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::eEase;
using engine::GameObject;
using engine::Tween;

struct TweenFixture : ::testing::Test {
    testkit::Harness h;
    engine::World& w = h.World();
    engine::TweenManager& tweens = engine::Tweens(w);
    float value = 0;
    void SetUp() override {
        w.RegisterScene("Main", [](engine::World&, engine::Scene&) {});
        w.LoadScene("Main");
    }
    // The getter and setter both work on the fixture's value, so a test can change that value
    // between frames and see whether the tween reads or overwrites it.
    Tween FloatTo(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

using Tweening = TweenFixture;

TEST_F(Tweening, ReachesItsEndExactlyAtItsDurationAndCompletesOnce) {
    int completions = 0;
    Tween t = FloatTo(1.0f, 0.5f).OnComplete([&] { ++completions; });
    // 0.5 s is 30 frames; this stops one frame short to show that the tween does not finish early.
    h.Step(29);
    EXPECT_LT(value, 1.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
    h.Step();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // A value the tween would not write itself, so a late call of the setter would show.
    value = 3;
    h.Step(10);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// When setEase is false the tween keeps its default curve, and curve only names the one expected.
struct EaseCase {
    const char* name;
    bool setEase;
    eEase curve;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the raw bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class TweenEasing : public TweenFixture, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEasing, HalfwayValueFollowsTheCurve) {
    value = 10;
    Tween t = FloatTo(20.0f, 1.0f);
    if (GetParam().setEase) t.SetEase(GetParam().curve);
    h.Step(30);
    // 30 of 60 frames is progress 0.5. The default OutQuad gives 0.75 there, so 10 becomes 17.5,
    // while InBack is negative at that point and puts the value slightly below its start of 10.
    EXPECT_NEAR(value, 10.0f + 10.0f * engine::Ease(GetParam().curve, 0.5f), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Curves, TweenEasing,
                         ::testing::Values(EaseCase{"DefaultIsOutQuad", false, eEase::OutQuad},
                                           EaseCase{"Linear", true, eEase::Linear},
                                           EaseCase{"InOutQuart", true, eEase::InOutQuart},
                                           EaseCase{"InBack", true, eEase::InBack}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(EaseCurves, EveryStandardNameMapsBothWaysAndEndsAtZeroAndOne) {
    // Linear and ten families with an In, an Out and an InOut form each, 31 names in all.
    const char* names[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto curve = engine::EaseFromName(name);
        // Fatal on failure, because the checks after it dereference the optional.
        ASSERT_TRUE(curve.has_value());
        EXPECT_EQ(engine::EaseName(*curve), name);
        EXPECT_NEAR(engine::Ease(*curve, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(engine::Ease(*curve, 1.0f), 1.0f, 1e-5f);
    }
    // An unknown name gives an empty optional and does not fall back to a default curve.
    EXPECT_FALSE(engine::EaseFromName("OutQuadratic").has_value());
}

TEST(EaseCurves, KnownValuesInBetween) {
    // Expected values follow from the usual formulas: OutQuart at 0.5 is 1 - 0.5^4 = 0.9375, and
    // InOutQuart at 0.25 is 8 * 0.25^4 = 0.03125. The Back curves leave the range 0 to 1 on
    // purpose, and the last case shows that progress beyond 1 is held at the end.
    struct Case {
        eEase curve;
        float t;
        float expected;
    } cases[] = {
        {eEase::Linear, 0.3f, 0.3f},        {eEase::InQuad, 0.5f, 0.25f},         {eEase::OutQuad, 0.5f, 0.75f},
        {eEase::InOutQuad, 0.25f, 0.125f},  {eEase::InCubic, 0.5f, 0.125f},       {eEase::OutQuart, 0.5f, 0.9375f},
        {eEase::InOutQuart, 0.5f, 0.5f},    {eEase::InOutQuart, 0.25f, 0.03125f}, {eEase::OutSine, 0.5f, 0.70710678f},
        {eEase::InExpo, 0.5f, 0.03125f},    {eEase::OutBounce, 0.5f, 0.765625f},  {eEase::InBack, 0.5f, -0.0876975f},
        {eEase::OutBack, 0.5f, 1.0876975f}, {eEase::InCirc, 0.6f, 0.2f},          {eEase::Linear, 1.5f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.curve)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(engine::Ease(c.curve, c.t), c.expected, 1e-5f);
    }
}

class TweenKill : public TweenFixture, public ::testing::WithParamInterface<bool> {};

// Runs once for each kill mode. A plain kill leaves the value at the halfway point and skips
// OnComplete; a completing kill writes the end value and runs OnComplete once.
TEST_P(TweenKill, KillStopsWhereItIsOrJumpsToTheEndWhenCompleting) {
    const bool complete = GetParam();
    int completions = 0;
    Tween t = FloatTo(1.0f, 1.0f).SetEase(eEase::Linear).OnComplete([&] { ++completions; });
    h.Step(30);
    const float halfway = value;
    t.Kill(complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, complete ? 1.0f : halfway);
    EXPECT_EQ(completions, complete ? 1 : 0);
    // Runs past the tween's original end, so a killed tween that was still being updated would
    // show here.
    h.Step(60);
    EXPECT_EQ(value, complete ? 1.0f : halfway);
    EXPECT_EQ(completions, complete ? 1 : 0);
    t.Kill(true);  // a second kill of an ended tween does nothing
    EXPECT_EQ(completions, complete ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, TweenKill, ::testing::Bool());

TEST_F(Tweening, ValueTweensOfEveryTypeEndExactly) {
    double d = 0;
    int64_t coins = 100;
    std::vector<int64_t> coinSteps;
    glm::vec2 v2{0};
    glm::vec3 v3{1};
    glm::vec4 colour{1, 1, 1, 0};
    // The sum 0.1 + 0.2 has no exact float form, so the equality below fails if the end value
    // passes through a float on its way.
    const Tween doubles = tweens.To([&] { return d; }, [&](double x) { d = x; }, 0.1 + 0.2, 0.5f);
    // Whole-number values must climb from 100 to 130 without stepping back, which the sorted check
    // on the recorded steps confirms.
    const Tween counter = tweens.To([&] { return coins; },
                                    [&](int64_t x) {
                                        coins = x;
                                        coinSteps.push_back(x);
                                    },
                                    int64_t{130}, 0.8f);
    const Tween pairs = tweens.To([&] { return v2; }, [&](glm::vec2 x) { v2 = x; }, glm::vec2{3, -4}, 0.25f);
    const Tween triples = tweens.To([&] { return v3; }, [&](glm::vec3 x) { v3 = x; }, glm::vec3{0, 2, 5}, 0.25f);
    const Tween colours =
        tweens.To([&] { return colour; }, [&](glm::vec4 x) { colour = x; }, glm::vec4{1, 0.5f, 0, 1}, 0.25f);
    // The longest of the five takes 0.8 s, so one second finishes them all.
    h.StepSeconds(1);
    EXPECT_EQ(d, 0.1 + 0.2);
    EXPECT_EQ(coins, 130);
    EXPECT_TRUE(std::is_sorted(coinSteps.begin(), coinSteps.end()));
    EXPECT_EQ(v2, (glm::vec2{3, -4}));
    EXPECT_EQ(v3, (glm::vec3{0, 2, 5}));
    EXPECT_EQ(colour, (glm::vec4{1, 0.5f, 0, 1}));
}

TEST_F(Tweening, StartValueIsReadWhenTheTweenStartsMoving) {
    value = 0;
    // The returned handle is dropped at once; the tween runs on regardless.
    FloatTo(10.0f, 1.0f).SetEase(eEase::Linear);
    value = 5;  // changed after the tween was made, before its first frame
    h.Step(30);
    // Halfway from 5 to 10. Had the start been read when the tween was made, the value would be 5
    // here.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(Tweening, TransformTweensMoveTheirPropertyAndEndExactly) {
    GameObject& parent = w.CreateGameObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    GameObject& go = w.CreateGameObject("Item", &parent.GetTransform());
    go.GetTransform().SetLocalPosition({1, 2, 3});
    GameObject& ui = w.CreateUIObject("Finger");
    GameObject& camera = w.CreateGameObject("Camera");
    camera.GetTransform().SetLocalPosition({0, 1, -10});

    // Move takes a world position. The parent sits at x = 10, so a world x of 12 ends as a local x
    // of 2.
    tweens.Move(go.GetTransform(), {12, 5, 3}, 0.5f);
    tweens.Scale(go.GetTransform(), glm::vec3{1, 1, 0}, 0.2f);
    tweens.MoveAnchored(*ui.GetRectTransform(), {300, -20}, 0.1f);
    tweens.MoveLocalX(camera.GetTransform(), -7.5f, 2.0f).SetEase(eEase::InOutQuart);
    // One second is half of the camera's two. InOutQuart gives 0.5 at its midpoint, so x is half
    // of -7.5, or -3.75, while the shorter tweens have already ended.
    h.Step(60);
    EXPECT_EQ(camera.GetTransform().LocalPosition().y, 1.0f);  // only x moves
    EXPECT_NEAR(camera.GetTransform().LocalPosition().x, -3.75f, 1e-4f);
    h.Step(60);
    EXPECT_NEAR(go.GetTransform().Position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(go.GetTransform().LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_EQ(go.GetTransform().LocalScale(), (glm::vec3{1, 1, 0}));
    EXPECT_EQ(ui.GetRectTransform()->AnchoredPosition(), (glm::vec2{300, -20}));
    EXPECT_EQ(camera.GetTransform().LocalPosition(), (glm::vec3{-7.5f, 1, -10}));

    tweens.MoveLocalY(camera.GetTransform(), -1.0f, 1.2f);
    tweens.MoveLocal(go.GetTransform(), {0, 0, 0}, 0.3f);
    h.StepSeconds(1.2);
    // Only y changed; x and z keep what the earlier tween left.
    EXPECT_EQ(camera.GetTransform().LocalPosition(), (glm::vec3{-7.5f, -1, -10}));
    EXPECT_EQ(go.GetTransform().LocalPosition(), (glm::vec3{0, 0, 0}));
}

class PunchElasticity : public TweenFixture, public ::testing::WithParamInterface<float> {};

// The parameter is the elasticity. With 1 the scale swings well below its start of 0.8 as well as
// above it; with 0 it swings outward only and does not drop below the start. Both end exactly at
// the start scale.
TEST_P(PunchElasticity, PunchSwingsOutAndBackAndEndsAtTheStartScale) {
    GameObject& go = w.CreateGameObject("Item");
    go.GetTransform().SetLocalScale(glm::vec3{0.8f});
    float most = 0.8f, least = 0.8f;
    // The extremes lie between the first and the last frame, so they are gathered on each update
    // and not read after the run.
    tweens.PunchScale(go.GetTransform(), glm::vec3{1}, 0.4f, 4, GetParam()).OnUpdate([&] {
        most = std::max(most, go.GetTransform().LocalScale().x);
        least = std::min(least, go.GetTransform().LocalScale().x);
    });
    h.StepSeconds(0.4);
    EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3{0.8f});
    EXPECT_GT(most, 1.5f);
    if (GetParam() > 0)
        EXPECT_LT(least, 0.5f);
    else
        EXPECT_GE(least, 0.8f - 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Swings, PunchElasticity, ::testing::Values(1.0f, 0.0f));

// The positions a shake passes through, frame by frame, in a world with the given seed.
std::vector<glm::vec3> ShakePath(uint64_t seed, bool snapping) {
    engine::WorldOptions options;
    // Each call builds its own world from the seed, so two calls with the same seed start from the
    // same random state.
    options.seed = seed;
    testkit::Harness h(options);
    h.World().RegisterScene("Main", [](engine::World&, engine::Scene&) {});
    h.World().LoadScene("Main");
    GameObject& go = h.World().CreateGameObject("Shaker");
    go.GetTransform().SetLocalPosition({1, 2, 0});
    std::vector<glm::vec3> path;
    // Snapping rounds to whole numbers, so it gets a strength of 3 to leave room for visible
    // offsets; the plain shake uses 0.5. There is no strength on z, which therefore stays at 0.
    engine::Tweens(h.World())
        .ShakePosition(go.GetTransform(), 0.5f, glm::vec3{snapping ? 3.0f : 0.5f, snapping ? 3.0f : 0.5f, 0}, 10, 90,
                       snapping)
        .OnUpdate([&] { path.push_back(go.GetTransform().LocalPosition()); });
    h.StepSeconds(0.5);
    return path;
}

TEST(TweenShake, StaysWithinItsStrengthEndsAtTheStartAndFollowsTheWorldSeed) {
    const auto path = ShakePath(7, false);
    // 0.5 s at 60 frames a second, with one recorded position a frame. It is fatal because the
    // next check reads the last element.
    ASSERT_EQ(path.size(), 30u);
    EXPECT_EQ(path.back(), (glm::vec3{1, 2, 0}));
    bool moved = false;
    for (const auto& p : path) {
        EXPECT_LE(std::abs(p.x - 1), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(p.y - 2), 0.5f + 1e-5f);
        EXPECT_EQ(p.z, 0.0f);
        // Without this, a shake that stood still would pass all the bounds above.
        moved = moved || std::abs(p.x - 1) > 0.05f;
    }
    EXPECT_TRUE(moved);
    // The same seed repeats the path exactly, and a different one gives another path.
    EXPECT_EQ(path, ShakePath(7, false));
    EXPECT_NE(path, ShakePath(8, false));
    for (const auto& p : ShakePath(7, true)) EXPECT_EQ(p, glm::round(p));
}

TEST_F(Tweening, LinkedTweenDiesWithItsObjectWithoutCompleting) {
    GameObject& item = w.CreateGameObject("Item");
    GameObject& other = w.CreateGameObject("Other");
    bool completed = false;
    Tween linked = tweens.Scale(item.GetTransform(), 2.0f, 1.0f).SetLink(item).OnComplete([&] { completed = true; });
    // A value tween has no target object of its own, so only the link can end it here.
    Tween valueTween = FloatTo(1.0f, 1.0f).SetLink(item);
    Tween unlinked = tweens.MoveLocal(other.GetTransform(), {5, 0, 0}, 1.0f);
    h.Step(10);
    w.Destroy(&item);
    w.Destroy(&other);
    // The tweens are checked after one more frame, which follows both Destroy calls.
    h.Step();
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(valueTween.IsActive());
    // Taken after the object has gone; two more seconds, longer than the tween, must not change
    // it.
    const float frozen = value;
    h.StepSeconds(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(value, frozen);
    EXPECT_FALSE(unlinked.IsActive());  // its target has gone, so it stops too
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// With the time scale at 0, the expected value is the untouched start for game time and the full
// end value for unscaled time.
struct ClockCase {
    const char* name;
    bool unscaled;
    float expected;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class TweenClock : public TweenFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClock, AtTimeScaleZeroOnlyUnscaledTweensMove) {
    w.GetTime().SetTimeScale(0);
    FloatTo(1.0f, 0.5f).SetUnscaled(GetParam().unscaled);
    // Frames still pass while game time stands still, which is what lets the unscaled tween reach
    // its end.
    h.StepSeconds(0.5);
    EXPECT_EQ(value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenClock,
                         ::testing::Values(ClockCase{"Game", false, 0.0f}, ClockCase{"Unscaled", true, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

struct DelayCase {
    const char* name;
    engine::eTimeBase base;
    double timeScale;
    int frame;  // the frame it runs on, 0 for never
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name << " at time scale " << c.timeScale; }

class DelayedCall : public TweenFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedCall, RunsAfterItsDelayOnItsClock) {
    w.GetTime().SetTimeScale(GetParam().timeScale);
    int ranOn = 0;
    // 1.05 s is 63 frames at normal speed and 126 at half speed. A call that never runs leaves
    // ranOn at 0, which is how the stopped clock is expected to show.
    const Tween call = tweens.DelayedCall(
        1.05f, [&] { ranOn = static_cast<int>(w.GetTime().FrameCount()); }, GetParam().base);
    // 180 frames, enough for the slowest case that does run.
    h.StepSeconds(3);
    EXPECT_EQ(ranOn, GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Clocks, DelayedCall,
                         ::testing::Values(DelayCase{"GameTime", engine::eTimeBase::Game, 1.0, 63},
                                           DelayCase{"GameTimeHalfSpeed", engine::eTimeBase::Game, 0.5, 126},
                                           DelayCase{"GameTimeStopped", engine::eTimeBase::Game, 0.0, 0},
                                           DelayCase{"UnscaledWhileStopped", engine::eTimeBase::Unscaled, 0.0, 63}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Tweening, KilledDelayedCallNeverRuns) {
    bool ran = false;
    Tween call = tweens.DelayedCall(0.5f, [&] { ran = true; });
    // 10 of the 30 frames have passed, so the call is still pending when it is killed.
    h.Step(10);
    call.Kill();
    h.StepSeconds(1);
    EXPECT_FALSE(ran);
}

TEST_F(Tweening, ATweenStartedInACompletionWaitsForTheNextFrame) {
    float second = 0;
    int secondFrames = 0;
    Tween next;
    // The completion runs in the middle of the manager's own update. The tween it creates must not
    // be moved in that same frame, or it would finish one frame early.
    FloatTo(1.0f, 0.1f).OnComplete([&] {
        next = tweens.To([&] { return second; },
                         [&](float v) {
                             second = v;
                             ++secondFrames;
                         },
                         1.0f, 0.1f);
    });
    // 0.1 s is 6 frames, so the first tween completes on the last of them.
    h.Step(6);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(secondFrames, 0);
    h.Step(6);
    EXPECT_EQ(second, 1.0f);
    // One write for each of its own 6 frames, with none from the frame that created it.
    EXPECT_EQ(secondFrames, 6);
}

TEST_F(Tweening, FailingCallbackIsLoggedAndStopsOnlyItsTween) {
    // Throws on the tween's first update. The error is logged and ends this tween, but it does not
    // leave the frame step or disturb the other tween.
    Tween bad = FloatTo(1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("broken setter"); });
    float other = 0;
    const Tween good = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f);
    h.ExpectError("[Exception] tween: broken setter");
    EXPECT_NO_THROW(h.StepSeconds(0.5));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(other, 1.0f);
}

TEST(TweenHandle, IsSafeToUseAfterItsWorldHasGone) {
    // Declared outside the block so that the handle outlives both the world and the variable that
    // the tween writes to.
    Tween held;
    {
        testkit::Harness h;
        float v = 0;
        held = engine::Tweens(h.World()).To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        h.Step(3);
        EXPECT_TRUE(held.IsActive());
    }
    EXPECT_FALSE(held.IsActive());
    // The animated variable has gone as well, so even a completing kill must not reach the setter.
    // The setters on the handle do nothing here but can still be chained.
    held.Kill(true);
    held.SetEase(eEase::Linear).SetLoops(2);
    // A handle that was never given a tween behaves like one whose tween has ended.
    Tween none;
    EXPECT_FALSE(none.IsPlaying());
    none.Kill();
}

}  // namespace
