/*
 * Plays chains of tween steps, pauses and callbacks against a simulated clock of 60 frames a
 * second. Each test builds a sequence from the world's tween manager, steps the harness to chosen
 * moments and compares the animated values, the callback counts and whether the sequence is still
 * active. Sequences are built before the first step, because a sequence that has started refuses
 * further changes to its steps. The expected moments come from adding up the durations, so
 * changing one duration shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/Tween.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::eEase;
using engine::GameObject;
using engine::Sequence;
using engine::Tween;

// The references are initialised from the harness, so it must stay the first member. SetUp steps
// no frames, which is why 0.75 s of play shows up as frame 45 in the tests below.
struct Sequences : ::testing::Test {
    testkit::Harness h;
    engine::World& w = h.World();
    engine::TweenManager& tweens = engine::Tweens(w);
    void SetUp() override {
        w.RegisterScene("Main", [](engine::World&, engine::Scene&) {});
        w.LoadScene("Main");
    }
};

TEST_F(Sequences, StepsPlayInTurnAndEachStartsFromWhereThePreviousEnded) {
    GameObject& mark = w.CreateGameObject("Mark");
    mark.GetTransform().SetLocalScale(glm::vec3{0});
    std::vector<float> scales;
    bool completed = false;
    Sequence seq = tweens.NewSequence();
    seq.Append(tweens.Scale(mark.GetTransform(), 1.33f, 0.25f).SetEase(eEase::Linear))
        .Append(tweens.Scale(mark.GetTransform(), 1.0f, 0.25f).SetEase(eEase::Linear));
    seq.OnUpdate([&] { scales.push_back(mark.GetTransform().LocalScale().x); }).OnComplete([&] { completed = true; });
    // 15 frames are 0.25 s, exactly the first step, so the last recorded scale is its peak.
    h.Step(15);
    EXPECT_NEAR(scales.back(), 1.33f, 1e-5f);
    h.Step(15);
    EXPECT_EQ(mark.GetTransform().LocalScale(), glm::vec3{1.0f});
    EXPECT_TRUE(completed);
    EXPECT_FALSE(seq.IsActive());
    // Rising to the peak, then down from it: the second step never went back to 0.
    EXPECT_TRUE(std::is_sorted(scales.begin(), scales.begin() + 15));
    EXPECT_TRUE(std::all_of(scales.begin() + 15, scales.end(), [](float s) { return s >= 1.0f && s <= 1.33f; }));
}

TEST_F(Sequences, IntervalThenCallbackRunsTheCallbackOnceAfterTheInterval) {
    std::vector<int64_t> frames;
    Sequence seq = tweens.NewSequence();
    seq.AppendInterval(0.75f).AppendCallback([&] { frames.push_back(w.GetTime().FrameCount()); });
    h.StepSeconds(2);
    // 0.75 s at 60 frames a second is frame 45. The single entry also shows that the callback did
    // not repeat in the rest of the two seconds.
    EXPECT_EQ(frames, std::vector<int64_t>{45});
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, WaitThenMoveStartsTheMoveFromWhereTheObjectIsThen) {
    GameObject& victim = w.CreateGameObject("Victim");
    victim.GetTransform().SetLocalPosition({0, 1, 0});
    Sequence seq = tweens.NewSequence();
    // The move is appended while y is 1 but begins at 2.6 s. By then y has been set to 3, and the
    // move must start from there.
    seq.AppendInterval(2.6f).Append(tweens.MoveLocalY(victim.GetTransform(), -1.0f, 1.2f));
    h.StepSeconds(1);
    victim.GetTransform().SetLocalPosition({0, 3, 0});
    h.StepSeconds(1.6);
    EXPECT_NEAR(victim.GetTransform().LocalPosition().y, 3.0f, 1e-4f);
    // 0.6 s into a 1.2 s move, so y lies strictly between its start of 3 and its end of -1.
    h.StepSeconds(0.6);
    const float y = victim.GetTransform().LocalPosition().y;
    EXPECT_LT(y, 3.0f);
    EXPECT_GT(y, -1.0f);
    h.StepSeconds(0.6);
    EXPECT_EQ(victim.GetTransform().LocalPosition().y, -1.0f);
}

TEST_F(Sequences, EndlessLoopRestartsFromItsFirstStepUntilKilled) {
    GameObject& finger = w.CreateUIObject("Finger");
    auto& rect = *finger.GetRectTransform();
    const glm::vec2 from{0, -300}, to{0, 400};
    int restarts = 0;
    std::vector<glm::vec2> atRestart;
    Sequence seq = tweens.NewSequence();
    // The callback puts the object back at the start before the move reads its position, so each
    // loop travels the whole way. One loop lasts 1.0 + 0.8 = 1.8 s.
    seq.AppendCallback([&] {
           ++restarts;
           rect.SetAnchoredPosition(from);
       })
        .Append(tweens.MoveAnchored(rect, to, 1.0f))
        .AppendInterval(0.8f);
    seq.SetLoops(-1).SetLink(w.CreateGameObject("Controller"));
    h.Step();
    EXPECT_EQ(restarts, 1);
    h.StepSeconds(1.0);
    EXPECT_EQ(rect.AnchoredPosition(), to);  // holds during the pause
    // About 1.4 s in, halfway through the pause.
    h.StepSeconds(0.8 * 0.5);
    EXPECT_EQ(rect.AnchoredPosition(), to);
    // About 5.0 s in all. Loops begin at roughly 0, 1.8 and 3.6 s, and the next would begin at 5.4
    // s, so the count is 3.
    h.StepSeconds(1.8 * 2);
    EXPECT_EQ(restarts, 3);
    EXPECT_TRUE(seq.IsPlaying());
    seq.Kill();
    const glm::vec2 stopped = rect.AnchoredPosition();
    h.StepSeconds(3);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(rect.AnchoredPosition(), stopped);
}

TEST_F(Sequences, EveryLoopMovesFromTheStartAgain) {
    float v = 0;
    std::vector<float> firstOfLoop;
    Sequence seq = tweens.NewSequence();
    // Records the value at the head of each loop, before the move has written anything in that
    // loop.
    seq.AppendCallback([&] { firstOfLoop.push_back(v); })
        .Append(tweens.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(eEase::Linear));
    seq.SetLoops(3);
    bool completed = false;
    seq.OnComplete([&] { completed = true; });
    // Three loops of 0.5 s; completion belongs to the whole run and not to a single loop.
    h.StepSeconds(1.5);
    EXPECT_TRUE(completed);
    EXPECT_EQ(v, 1.0f);
    ASSERT_EQ(firstOfLoop.size(), 3u);
    EXPECT_EQ(firstOfLoop[0], 0.0f);
    EXPECT_EQ(firstOfLoop[1], 1.0f);  // the end of the previous loop, just before the move restarts from 0
}

TEST_F(Sequences, JoinedStepsPlayTogether) {
    GameObject& a = w.CreateGameObject("A");
    GameObject& b = w.CreateGameObject("B");
    Sequence seq = tweens.NewSequence();
    // Join starts its step together with the one before it, so the sequence lasts 0.5 s and not 1
    // s.
    seq.Append(tweens.MoveLocalX(a.GetTransform(), 4.0f, 0.5f)).Join(tweens.MoveLocalX(b.GetTransform(), 8.0f, 0.5f));
    h.StepSeconds(0.5);
    EXPECT_EQ(a.GetTransform().LocalPosition().x, 4.0f);
    EXPECT_EQ(b.GetTransform().LocalPosition().x, 8.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, KillWithCompleteRunsTheRestAtOnce) {
    float v = 0;
    int callbacks = 0;
    Sequence seq = tweens.NewSequence();
    seq.Append(tweens.To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 1.0f)).AppendCallback([&] { ++callbacks; });
    h.Step(10);
    // Only 10 of 60 frames have played. Completing sets the end value and also runs the callback
    // that was still ahead; the later steps show that it does not run again.
    seq.Kill(true);
    EXPECT_EQ(v, 2.0f);
    EXPECT_EQ(callbacks, 1);
    h.StepSeconds(2);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(Sequences, RejectsStepsItCannotPlay) {
    float v = 0;
    // Makes a fresh tween on each call, so each rejection below has a single cause.
    auto valueTween = [&] { return tweens.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f); };
    Sequence seq = tweens.NewSequence();
    Tween step = valueTween();
    seq.Append(step);
    EXPECT_THROW(tweens.NewSequence().Append(step), std::invalid_argument);  // already a step
    Tween running = valueTween();
    // One frame starts both the free tween and the first sequence, which sets up the "already
    // moving" case and the two "already started" cases below.
    h.Step();
    EXPECT_THROW(tweens.NewSequence().Append(running), std::invalid_argument);  // already moving
    EXPECT_THROW(tweens.NewSequence().Append(tweens.NewSequence()), std::invalid_argument);
    // An endless step has no end, so nothing after it could get its turn.
    EXPECT_THROW(tweens.NewSequence().Append(valueTween().SetLoops(-1)), std::invalid_argument);
    EXPECT_THROW(seq.AppendInterval(1.0f), std::logic_error);  // started on the last frame
    EXPECT_THROW(seq.SetEase(eEase::InOutQuart), std::logic_error);
    // Killing the step through its own handle leaves both the step and its sequence active.
    step.Kill();  // a step is driven by its sequence
    EXPECT_TRUE(seq.IsActive());
    EXPECT_TRUE(step.IsActive());
}

}  // namespace
