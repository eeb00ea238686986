/*
 * Runs small scene helpers in built worlds and checks which object they size, pause, destroy or
 * create, and on which frame. AnimatorScene lays out a hierarchy whose animator has two states,
 * with the behaviour under test attached to Act; InstantiateScene adds a registered template and a
 * way to count its copies. Settings go onto the shared behaviour before Build, because the
 * animator then works on its own copy. From there stepping the harness drives the animator and its
 * behaviour, and the tests look objects up to see the effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Animator.h"
#include "tests/ui/UiSceneFixture.h"
#include "ui/ButtonHeightScaler.h"
#include "ui/DestroyBehaviour.h"
#include "ui/DestroyObject.h"
#include "ui/InstantiateBehaviour.h"
#include "ui/PauseAbleAnimator.h"

namespace {

// ---- ButtonHeightScaler

struct HeightCase {
    float rate;
    std::optional<float> canvasReferenceHeight;  // none: no canvas scaler, the screen height counts
    float expectedHeight;
};

void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << "rate " << c.rate << ", reference height ";
    if (c.canvasReferenceHeight)
        *os << *c.canvasReferenceHeight;
    else
        *os << "none";
    *os << " -> height " << c.expectedHeight;
}

class ButtonHeightScalerCase : public ::testing::TestWithParam<HeightCase> {};

TEST_P(ButtonHeightScalerCase, SizesTheHeightOnlyForRatesFromOneTenthToOne) {
    const HeightCase c = GetParam();
    engine::WorldOptions options;
    // 1600 differs from the canvas's 1920, so the result shows which height was used: a rate of
    // 0.25 gives 480 from the canvas and 400 from the screen.
    options.screenHeight = 1600;
    uitest::UiScene s(options);
    engine::Button* button = nullptr;
    s.Load([&](engine::World& world) {
        auto& canvasTransform = uitest::UiScene::MakeCanvas(world);
        auto* canvas = canvasTransform.GetGameObject().GetComponent<engine::Canvas>();
        if (c.canvasReferenceHeight) canvas->referenceResolution.y = *c.canvasReferenceHeight;
        button = &uitest::UiScene::MakeButton(world, canvasTransform, "Play", {540, 300});
        auto& scaler = world.CreateUIObject("Scaler", &canvasTransform).AddComponent<ui::ButtonHeightScaler>();
        scaler.targetButton = button;
        scaler.heightPerScreenRate = c.rate;
        if (c.canvasReferenceHeight) scaler.canvasScaler = canvas;
    });
    // No frame is stepped before this, so the sizing has to be done by the time Load returns.
    const glm::vec2 size = button->GetGameObject().GetRectTransform()->SizeDelta();
    EXPECT_FLOAT_EQ(size.x, 200.0f) << "the width stays";
    EXPECT_FLOAT_EQ(size.y, c.expectedHeight);
}

// Inside the range the height is rate times reference: 0.1 * 1920 = 192. Both bounds count as
// inside, while 0.05, 0.099 and 1.2 leave the button at its original 100.
INSTANTIATE_TEST_SUITE_P(Rates, ButtonHeightScalerCase,
                         ::testing::Values(HeightCase{0.05f, 1920.0f, 100.0f}, HeightCase{1.2f, 1920.0f, 100.0f},
                                           HeightCase{0.25f, 1920.0f, 480.0f}, HeightCase{0.1f, 1920.0f, 192.0f},
                                           HeightCase{1.0f, 1920.0f, 1920.0f}, HeightCase{0.099f, 1920.0f, 100.0f},
                                           HeightCase{0.25f, std::nullopt, 400.0f}));

// ---- animator helpers

struct AnimatorScene : uitest::UiScene {
    engine::Animator* animator = nullptr;
    engine::GameObject* root = nullptr;

    // An animator on "Actor" (under "Root") with a state "Idle" (2 s, looping) and "Act" holding `behaviour`.
    void Build(std::shared_ptr<engine::StateMachineBehaviour> behaviour = nullptr, bool startInAct = false) {
        Load([&](engine::World& world) {
            // Options is Actor's first child, and Elsewhere sits outside Root, so tests can tell a
            // search below the actor from one over the whole world.
            root = &world.CreateGameObject("Root");
            auto& actor = world.CreateGameObject("Actor", &root->GetTransform());
            world.CreateGameObject("Rope", &world.CreateGameObject("Options", &actor.GetTransform()).GetTransform());
            world.CreateGameObject("Elsewhere");
            animator = &actor.AddComponent<engine::Animator>();
            animator->states.push_back({"Idle", 2.0f, true, "", {}});
            // 10 s is far longer than the delays used here, so Act doesn't run out while a
            // behaviour is still counting.
            engine::AnimatorState act{"Act", 10.0f, false, "", {}};
            if (behaviour) act.behaviours.push_back(behaviour);
            animator->states.push_back(act);
            animator->defaultState = startInAct ? "Act" : "Idle";
        });
    }
    // The behaviour as the animator holds it (each animator works on its own copy).
    template <class T>
    T& Held() {
        for (auto& state : animator->states)
            for (auto& b : state.behaviours)
                if (auto* t = dynamic_cast<T*>(b.get())) return *t;
        throw std::logic_error("behaviour not found");
    }
};

TEST(PauseAbleAnimator, PlayOnARunningAnimatorDoesNothingAndPauseThenPlayResumes) {
    AnimatorScene s;
    s.Build();
    ui::PauseAbleAnimator pausable(s.animator);
    s.h.Step(30);  // half a second into the 2 s idle
    // Act does exist in this animator, so the call is ignored because the animator is running and
    // not because the name is unknown.
    pausable.Play("Act");
    EXPECT_EQ(s.animator->CurrentStateName(), "Idle") << "a running animator is left alone";

    pausable.Pause();
    EXPECT_FALSE(s.animator->Enabled());
    const float stoppedAt = s.animator->NormalizedTime();
    EXPECT_NEAR(stoppedAt, 0.25f, 0.01f);
    s.h.Step(30);
    EXPECT_FLOAT_EQ(s.animator->NormalizedTime(), stoppedAt) << "paused";

    pausable.Play("");
    EXPECT_FALSE(s.animator->Enabled()) << "an empty state name resumes nothing";
    // Resuming keeps the stopped time: 0.25 plus another 0.5 s of the 2 s state gives 0.5. A
    // restart would read 0.25 after the same 30 frames.
    pausable.Play("Idle");
    EXPECT_TRUE(s.animator->Enabled());
    EXPECT_EQ(s.animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(s.animator->NormalizedTime(), stoppedAt);
    s.h.Step(30);
    EXPECT_NEAR(s.animator->NormalizedTime(), 0.5f, 0.01f) << "and runs on from there";
}

TEST(DestroyBehaviour, DestroysItsTargetOnTheFirstUpdateAtOrAfterTheDelay) {
    auto behaviour = std::make_shared<ui::DestroyBehaviour>();
    behaviour->Delay = 0.5f;
    AnimatorScene s;
    s.Build(behaviour, true);
    // An update sees the time counted by the updates before it: the 30th sees 29 / 60 = 0.483 s,
    // the 31st sees 30 / 60 = 0.5 s.
    s.h.Step(30);
    EXPECT_NE(s.w.Find("Actor"), nullptr) << "29 updates have counted 0.483 s";
    s.h.Step();
    EXPECT_EQ(s.w.Find("Actor"), nullptr) << "the 31st update sees 0.5 s and destroys";
}

struct TargetCase {
    const char* name;
    // When true, an ordinary name is searched for only below the animator's object; when false, in
    // the whole world.
    bool ownChild;
    const char* destroyed;  // nullptr: nothing is found
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class DestroyBehaviourTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(DestroyBehaviourTarget, FindsItsTargetByName) {
    const TargetCase c = GetParam();
    auto behaviour = std::make_shared<ui::DestroyBehaviour>();
    behaviour->Name = c.name;
    behaviour->OwnChild = c.ownChild;
    AnimatorScene s;
    s.Build(behaviour, true);
    s.h.Step();
    const std::string line = std::string("破壊するオブジェクトがないよ：") + c.name;
    if (c.destroyed) {
        EXPECT_EQ(s.w.Find(c.destroyed), nullptr);
        EXPECT_FALSE(s.h.Log().Contains(line));
    } else {
        // A failed search must do no more than log. In the Elsewhere case an object of that name
        // does exist, but outside the actor, and it has to survive.
        EXPECT_TRUE(s.h.Log().Contains(line));
        EXPECT_NE(s.w.Find("Actor"), nullptr);
        EXPECT_NE(s.w.Find("Elsewhere"), nullptr);
    }
}

// The name "this" stands for the animator's own object and "parent" for the one above it, while
// "Options/Rope" is a path below the actor. Elsewhere isn't under Actor, so it is found only with
// ownChild false.
INSTANTIATE_TEST_SUITE_P(Names, DestroyBehaviourTarget,
                         ::testing::Values(TargetCase{"this", true, "Actor"}, TargetCase{"parent", true, "Root"},
                                           TargetCase{"Options/Rope", true, "Rope"},
                                           TargetCase{"Elsewhere", false, "Elsewhere"},
                                           TargetCase{"Elsewhere", true, nullptr},
                                           TargetCase{"Nobody", false, nullptr}));

TEST(DestroyBehaviour, ElapsedTimeCarriesOverWhenTheStateIsEnteredAgain) {
    auto behaviour = std::make_shared<ui::DestroyBehaviour>();
    behaviour->Delay = 0.5f;
    AnimatorScene s;
    s.Build(behaviour, true);
    s.h.Step(20);
    // Idle then runs for a full second, longer than the delay, and none of it counts. The 20
    // updates already made in Act are kept, so 11 more reach the 31st.
    s.animator->Play("Idle");
    s.h.Step(60);
    s.animator->Play("Act");
    s.h.Step(10);
    EXPECT_NE(s.w.Find("Actor"), nullptr);
    s.h.Step();
    EXPECT_EQ(s.w.Find("Actor"), nullptr) << "the 31st update in the state, 20 before and 11 after, sees 0.5 s";
}

TEST(DestroyObject, RemovesItsObjectAboutTwiceTheDelayAfterStart) {
    struct Case {
        float delay;
        double stillThereAt;
        double goneBy;
    };
    // Two delays tell doubling from a fixed extra: 0.25 s must end near 0.5 s, where one added
    // second would give 1.25 s. The bounds leave 0.05 s, three frames, on either side.
    for (const Case c : {Case{1.0f, 1.95, 2.05}, Case{0.25f, 0.45, 0.55}}) {
        uitest::UiScene s;
        s.Load([&](engine::World& world) {
            world.CreateGameObject("Effect").AddComponent<ui::DestroyObject>().Delay = c.delay;
        });
        s.h.StepSeconds(c.stillThereAt);
        EXPECT_NE(s.w.Find("Effect"), nullptr) << "delay " << c.delay;
        s.h.StepSeconds(c.goneBy - c.stillThereAt);
        EXPECT_EQ(s.w.Find("Effect"), nullptr) << "delay " << c.delay;
    }
}

TEST(DestroyObject, ZeroDelayRemovesAtOnceAndANamedTargetIsFoundAnywhere) {
    uitest::UiScene s;
    s.Load([&](engine::World& world) {
        world.CreateGameObject("Banner");
        // Delay is left at its default. Banner isn't a child of Timer, so the name has to be
        // looked up across the world.
        auto& timer = world.CreateGameObject("Timer").AddComponent<ui::DestroyObject>();
        timer.ObjectName = "Banner";
    });
    s.h.Step();
    EXPECT_EQ(s.w.Find("Banner"), nullptr);
    EXPECT_NE(s.w.Find("Timer"), nullptr) << "only the named object goes";
}

struct InstantiateScene : AnimatorScene {
    std::shared_ptr<ui::InstantiateBehaviour> behaviour = std::make_shared<ui::InstantiateBehaviour>();

    InstantiateScene() {
        // The Cloud child marks a copy of the template, so it can be recognised even under another
        // name.
        w.GetResources().RegisterTemplate("Effects/Puff", [](engine::GameObject& puff) {
            puff.GetWorld().CreateGameObject("Cloud", &puff.GetTransform());
        });
        behaviour->Prefab = w.GetResources().LoadTemplate("Effects/Puff");
        behaviour->InitialPosition = {1, 2, 3};
        behaviour->InitialRotation = {0, 0, 90};
        behaviour->InitialScale = {2, 2, 2};
    }
    // An object with both the template's name and a Cloud child still counts once.
    int Copies() const {
        int n = 0;
        for (auto* go : w.AllObjects(false))
            if (go->Name() == "Effects/Puff" || go->GetTransform().Find("Cloud")) ++n;
        return n;
    }
};

TEST(InstantiateBehaviour, CreatesOneCopyUnderTheParentWithItsLocalPoseAfterTheDelay) {
    InstantiateScene s;
    s.behaviour->Delay = 0.25f;
    s.Build(s.behaviour, true);
    // The delay of 0.25 s is 15 frames, and as with DestroyBehaviour the update that sees it comes
    // one later, the 16th.
    s.h.Step(15);
    EXPECT_EQ(s.Copies(), 0);
    s.h.Step();
    ASSERT_EQ(s.Copies(), 1);
    // Options is child 0 from Build, so the copy is added after it as child 1.
    engine::Transform* copy = s.animator->GetTransform().GetChild(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Find("Cloud"), nullptr);
    EXPECT_EQ(copy->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(copy->LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(copy->LocalScale(), glm::vec3(2, 2, 2));
}

TEST(InstantiateBehaviour, CreatesExactlyOneCopyEvenIfTheStateIsEnteredSeveralTimes) {
    InstantiateScene s;
    s.behaviour->Parent = "Elsewhere";
    s.Build(s.behaviour, true);
    // Act is the default state and is entered three more times here. The copy made in the first
    // round must keep the later entries from making another.
    for (int i = 0; i < 3; ++i) {
        s.h.Step(5);
        s.animator->Play("Idle");
        s.h.Step();
        s.animator->Play("Act");
    }
    s.h.Step(5);
    EXPECT_EQ(s.Copies(), 1);
    EXPECT_EQ(s.w.Find("Elsewhere")->GetTransform().ChildCount(), 1);
}

TEST(InstantiateBehaviour, AMissingParentOrPrefabIsReportedOnceAndCreatesNothing) {
    for (const bool missingPrefab : {false, true}) {
        InstantiateScene s;
        if (missingPrefab)
            s.behaviour->Prefab = nullptr;
        else
            s.behaviour->Parent = "Nobody";
        s.Build(s.behaviour, true);
        s.h.ExpectError(missingPrefab ? "[InstantiateBehaviour] no prefab is set"
                                      : "[InstantiateBehaviour] no parent object named Nobody");
        // Prefab or parent stays missing for all ten frames, so a single logged line shows that
        // the behaviour doesn't report it again on later updates.
        s.h.Step(10);
        EXPECT_EQ(s.Copies(), 0);
        int lines = 0;
        // With position 0, rfind can only match at the start of the line, so this counts lines
        // that begin with the tag.
        for (const auto& l : s.h.Log().Lines())
            if (l.text.rfind("[InstantiateBehaviour]", 0) == 0) ++lines;
        EXPECT_EQ(lines, 1) << (missingPrefab ? "missing prefab" : "missing parent");
    }
}

}  // namespace
