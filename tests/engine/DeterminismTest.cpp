/*
 * Plays a scripted screen without a display, hashes what each frame shows and compares the hash
 * sequences of several runs. ScriptedRun builds a new world from a seed, queues the pointer steps
 * due before each frame, steps the world and stores its FrameHash. The tests compare whole
 * sequences, or fold one into a single number with Digest and hold it against a recorded constant.
 * Juggler draws its random values from the world's one generator, so even swapping two draws
 * changes the later frames and with them the digest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/RxFrame.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "tests/testkit/Harness.h"

namespace {

// A small busy screen: a button that launches balls to random places with tweens, a repeating timer that shakes
// or recolours a random ball, and a delayed call that retires the oldest one. Everything random comes from the
// world's seeded generator.
class Juggler : public engine::ComponentT<Juggler> {
public:
    engine::Ref<engine::Button> launcher;

protected:
    void Start() override {
        // The launcher must be set by the time Start runs, since it is dereferenced here; the
        // scene builder in ScriptedRun assigns it as soon as it has added the component.
        Own(launcher->OnClickAsObservable()->Subscribe([this] { Launch(); }));
        Own(engine::Timer(GetWorld(), 0.25, 0.25)->Subscribe([this] { Stir(); }));
    }

private:
    engine::TweenManager& Tweens() { return GetWorld().System<engine::TweenManager>(); }

    void Launch() {
        engine::World& w = GetWorld();
        engine::Random& random = w.GetRandom();
        // The number counts launches, not living balls, so a name does not come back after Retire:
        // the third ball is Ball2 even if Ball0 is gone.
        engine::GameObject& ball = w.CreateUIObject("Ball" + std::to_string(_launched++), &GetTransform());
        engine::RectTransform& rect = *ball.GetRectTransform();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.SetAnchoredPosition({540, 300});
        rect.SetSizeDelta({80, 80});
        ball.AddComponent<engine::Image>().color = {random.Value(), random.Value(), random.Value(), 1};
        const glm::vec2 target{random.Range(100.0f, 980.0f), random.Range(600.0f, 1800.0f)};
        // A chained call is evaluated before the arguments of the next one, so the duration is
        // drawn before the ease. Drawing them in another order would give other balls from the
        // same seed.
        Tweens()
            .MoveAnchored(rect, target, random.Range(0.3f, 1.2f))
            .SetEase(random.Range(0, 2) == 0 ? engine::eEase::OutBack : engine::eEase::InOutQuad)
            .SetLink(ball);
        Tweens().PunchScale(launcher->GetTransform(), glm::vec3(0.2f), 0.3f).SetLink(*launcher);
        _balls.emplace_back(ball);
        // Every launch appends one ball and schedules one Retire with the same delay, so each
        // Retire finds its own ball at the front. With varying delays it would remove some other
        // ball. The link is to this component because the lambda captures it.
        Tweens().DelayedCall(2.0f, [this] { Retire(); }).SetLink(*this);
    }

    // With no balls it returns before drawing anything, so the timer leaves the generator
    // untouched until the first launch. The slide-off comparison at the end of the tests rests on
    // this.
    void Stir() {
        if (_balls.empty()) return;
        engine::Random& random = GetWorld().GetRandom();
        // The upper bound has to be exclusive for the index to stay inside the vector: with three
        // balls the draw gives 0, 1 or 2.
        engine::GameObject* ball = _balls[static_cast<size_t>(random.Range(0, static_cast<int>(_balls.size())))].Get();
        if (!ball) return;
        if (random.Value() < 0.5f) {
            Tweens().ShakePosition(ball->GetTransform(), 0.2f, 12.0f).SetLink(*ball);
        } else {
            // The tween's lambdas keep this raw pointer, so the tween is linked to the ball that
            // owns the image. Launch gives every ball an Image.
            engine::Image* image = ball->GetComponent<engine::Image>();
            // Braces draw the three channels in order, whatever the compiler.
            const glm::vec4 tint{random.Value(), random.Value(), random.Value(), 1};
            Tweens()
                .To([image] { return image->color; }, [image](glm::vec4 c) { image->color = c; }, tint, 0.15f)
                .SetLink(*ball);
        }
    }

    void Retire() {
        if (_balls.empty()) return;
        GetWorld().Destroy(_balls.front().Get());
        _balls.erase(_balls.begin());
    }

    int _launched = 0;
    std::vector<engine::Ref<engine::GameObject>> _balls;
};

// Steps must be listed by rising frame, counted from 1. ScriptedRun walks the list once, and a
// step whose frame has already passed would hold back all steps after it.
struct PointerStep {
    int frame;
    engine::ePointerAction action;
    glm::vec2 position;
};

// Taps on the launcher, a press that slides off it (no click), and a tap beside it.
const std::vector<PointerStep> kScript = {
    {10, engine::ePointerAction::Down, {540, 300}},  {11, engine::ePointerAction::Up, {540, 300}},
    {40, engine::ePointerAction::Down, {560, 310}},  {42, engine::ePointerAction::Up, {560, 310}},
    {43, engine::ePointerAction::Down, {520, 290}},  {44, engine::ePointerAction::Up, {520, 290}},
    {90, engine::ePointerAction::Down, {540, 300}},  {92, engine::ePointerAction::Move, {700, 500}},
    {95, engine::ePointerAction::Move, {900, 1200}}, {96, engine::ePointerAction::Up, {900, 1200}},
    {120, engine::ePointerAction::Down, {100, 100}}, {121, engine::ePointerAction::Up, {100, 100}},
    {150, engine::ePointerAction::Down, {540, 300}}, {151, engine::ePointerAction::Up, {540, 300}},
    {152, engine::ePointerAction::Down, {540, 300}}, {153, engine::ePointerAction::Up, {540, 300}},
};

// FNV-1a over what a frame shows: every object's name, activity, placement, size and colour. Coordinates are
// rounded to a thousandth, so that the digest stands for the behaviour, not for the last bit of a float.
class StateHash {
public:
    // Takes the eight bytes from the lowest up by shifting, so the result does not depend on the
    // machine's byte order. Zero bytes count too, as each still multiplies the hash.
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            _hash ^= (value >> (8 * i)) & 0xFF;
            _hash *= 1099511628211ull;
        }
    }
    // The cast to unsigned char keeps a byte above 0x7F from being sign-extended on platforms
    // where char is signed, which would give another hash there.
    void Add(const std::string& text) {
        for (const char ch : text) Add(static_cast<uint64_t>(static_cast<unsigned char>(ch)));
    }
    // 1.0004 and 1.0 both become 1000, while 1.001 becomes 1001. A negative value wraps to a large
    // unsigned one, still distinct from its positive twin. The value must be finite, as llround
    // has no defined result otherwise.
    void Add(float value) { Add(static_cast<uint64_t>(std::llround(static_cast<double>(value) * 1000.0))); }
    template <int N>
    void Add(const glm::vec<N, float>& v) {
        for (int i = 0; i < N; ++i) Add(v[i]);
    }
    uint64_t Value() const { return _hash; }

private:
    uint64_t _hash = 14695981039346656037ull;
};

// The order of AllObjects enters the hash, so the same objects listed differently give another
// value. The frame count goes in first, which sets apart even two frames that look alike.
uint64_t FrameHash(engine::World& world) {
    StateHash hash;
    hash.Add(static_cast<uint64_t>(world.GetTime().FrameCount()));
    for (engine::GameObject* go : world.AllObjects()) {
        hash.Add(go->Name());
        hash.Add(static_cast<uint64_t>(go->ActiveSelf()));
        const engine::Transform& t = go->GetTransform();
        hash.Add(t.Position());
        hash.Add(t.LocalScale());
        if (const engine::RectTransform* rect = go->GetRectTransform()) {
            hash.Add(rect->AnchoredPosition());
            hash.Add(rect->SizeDelta());
        }
        if (const engine::Image* image = go->GetComponent<engine::Image>()) hash.Add(image->color);
    }
    return hash.Value();
}

// One scripted headless run: the frame-by-frame state hashes.
std::vector<uint64_t> ScriptedRun(uint64_t seed, const std::vector<PointerStep>& script, int frames = 240) {
    // Each run has its own harness and world, so nothing but the seed, the script and the frame
    // count differs between runs.
    testkit::Harness h(engine::WorldOptions{.seed = seed});
    engine::World& w = h.World();
    w.RegisterScene("Playground", [](engine::World& world, engine::Scene&) {
        engine::GameObject& canvas = world.CreateUIObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& button = world.CreateUIObject("LaunchButton", &canvas.GetTransform());
        engine::RectTransform& rect = *button.GetRectTransform();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.SetAnchoredPosition({540, 300});
        rect.SetSizeDelta({300, 150});
        button.AddComponent<engine::Image>();
        // The right side of an assignment is evaluated first, so the Button is added before the
        // Juggler that refers to it.
        canvas.AddComponent<Juggler>().launcher = button.AddComponent<engine::Button>();
    });
    w.LoadScene("Playground");
    std::vector<uint64_t> hashes;
    auto next = script.begin();
    for (int frame = 1; frame <= frames; ++frame) {
        // Steps are queued before the frame is stepped, so that this very frame can take them.
        // Several steps may share a frame, and steps beyond the last frame are not queued.
        for (; next != script.end() && next->frame == frame; ++next)
            w.System<engine::Input>().QueuePointer(next->action, next->position);
        h.Step();
        hashes.push_back(FrameHash(w));
    }
    return hashes;
}

// The fold depends on order, so two swapped frames change the digest as surely as one altered
// frame.
uint64_t Digest(const std::vector<uint64_t>& hashes) {
    StateHash hash;
    for (const uint64_t h : hashes) hash.Add(h);
    return hash.Value();
}

TEST(Determinism, TheSameSeedAndScriptGiveTheSameRunFrameByFrame) {
    const std::vector<uint64_t> first = ScriptedRun(7, kScript);
    const std::vector<uint64_t> second = ScriptedRun(7, kScript);
    // The sizes are checked first because the loop indexes both vectors by the length of the
    // first. An assertion in the loop stops at the first frame that differs, which is where to
    // look for the cause; later ones merely follow from it.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "the runs part at frame " << i + 1;
}

TEST(Determinism, TheScriptedRunMatchesItsRecordedDigest) {
    // Recorded from this run. A change here means the engine now behaves differently frame by frame; when that is
    // intended, record the new digest printed below.
    constexpr uint64_t kRecorded = 0x91a5b4e77bec1711ull;
    // The digest also covers the seed, kScript, the default 240 frames, Juggler and the hashing
    // itself, so changing any of these calls for a new recording as well.
    const uint64_t digest = Digest(ScriptedRun(7, kScript));
    EXPECT_EQ(digest, kRecorded) << "digest of the run: 0x" << std::hex << digest;
}

TEST(Determinism, TheSeedAndTheInputBothShapeTheRun) {
    const std::vector<uint64_t> base = ScriptedRun(7, kScript);
    EXPECT_NE(ScriptedRun(8, kScript), base) << "another seed throws the balls elsewhere";
    EXPECT_NE(ScriptedRun(7, {}), base) << "without taps nothing is launched";
    // Entries 6 to 9 of kScript are the press at frame 90, the two moves and the release at frame
    // 96. Inserting a step earlier in the script shifts these positions.
    const std::vector<PointerStep> slideOffOnly(kScript.begin() + 6, kScript.begin() + 10);
    // Whole runs are compared, so the press must also leave no trace in the button's hashed
    // position, scale, size or colour.
    EXPECT_EQ(ScriptedRun(7, slideOffOnly), ScriptedRun(7, {}))
        << "a press that slides off the button launches nothing";
}

}  // namespace
