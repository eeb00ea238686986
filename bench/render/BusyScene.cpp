/*
 * Fills a world with a fixed scene whose load stays nearly constant, so that drawing times can be
 * compared between runs. World-space sprites, meshes and particles are set up first, then a canvas
 * with tiles and labels. Positions, pictures and colours follow from loop indices, so nothing in
 * the layout is random. LoadBusyScene registers the builder under a name and then loads that name;
 * afterwards the confetti component is the only code here that runs per frame.
 */
#include "bench/render/BusyScene.h"

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderers.h"
#include "engine/UI.h"

namespace renderbench {

namespace {

using namespace engine;

// Restarts the confetti burst so that the scene stays equally busy however long it runs.
class ConfettiLoop : public ComponentT<ConfettiLoop> {
public:
    float period = 2.0f;

protected:
    // Adds up frame time and restarts the burst once the period is reached: at 1/60 s a frame,
    // about every 120 frames. The timer goes back to zero instead of keeping the remainder, so
    // steps of 0.3 s restart it at 2.1 s. It needs a ParticleSystem on the same object.
    void Update() override {
        _elapsed += static_cast<float>(GetWorld().GetTime().DeltaTime());
        if (_elapsed < period) return;
        _elapsed = 0;
        auto* ps = GetComponent<ParticleSystem>();
        ps->Stop();
        // Pieces live for 10 s but the burst restarts after 2 s, so the old ones are still alive
        // here. They have to go first, because maxParticles leaves room for just one burst.
        ps->Clear();
        ps->Play();
    }

private:
    float _elapsed = 0;
};

// Puts both anchors on the parent's zero corner, so the position is measured from there. With the
// anchors together, the size delta is the size itself and does not depend on the parent's.
RectTransform& Place(GameObject& go, glm::vec2 center, glm::vec2 size) {
    RectTransform& rt = *go.GetRectTransform();
    rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
    rt.SetAnchoredPosition(center);
    rt.SetSizeDelta(size);
    return rt;
}

void Build(World& world) {
    GameObject& camObject = world.CreateGameObject("Main Camera");
    camObject.SetTag("MainCamera");
    camObject.GetTransform().SetPosition({0, 0, 10});
    Camera& cam = camObject.AddComponent<Camera>();
    // Half the visible height: the view is 10 units high and, in a 9:16 portrait frame, 5.625
    // wide. The sky below has exactly that size.
    cam.orthographicSize = 5;

    GameObject& sky = world.CreateGameObject("Sky");
    auto& skyRenderer = sky.AddComponent<SpriteRenderer>();
    skyRenderer.sprite = Sprite::Shape(eSpriteKind::VerticalGradient, {0.55f, 0.8f, 1.0f, 1}, {0.95f, 0.9f, 0.75f, 1});
    skyRenderer.size = {5.625f, 10};
    skyRenderer.sortingOrder = -10;

    const char* people[] = {"🧑‍🚒", "👩", "👴", "🐱", "🐶", "👧", "🧔", "🐰", "👵", "🦊"};
    const char* wants[] = {"🍎", "🔑", "🧸", "🐟", "🦴", "🎈", "🔨", "🥕", "🧶", "🍇"};
    for (int i = 0; i < 10; ++i) {
        // Two rows of five, centred on x = 0. Actor 7 is in column 2 of the second row: x = -2.24
        // + 2 * 1.12 = 0, y = 0.7.
        const float x = -2.24f + static_cast<float>(i % 5) * 1.12f;
        const float y = i < 5 ? 2.4f : 0.7f;
        GameObject& actor = world.CreateGameObject(fmt::format("Actor{}", i));
        actor.GetTransform().SetPosition({x, y, 0});
        auto& body = actor.AddComponent<SpriteRenderer>();
        body.sprite = Sprite::Emoji(people[i]);
        body.size = {0.95f, 0.95f};
        GameObject& balloon = world.CreateGameObject("Balloon", &actor.GetTransform());
        // Local to the actor, so the balloon sits up and to the right of whichever actor owns it.
        // Sorting orders 1 and 2 put the wanted item in front of its balloon.
        balloon.GetTransform().SetLocalPosition({0.3f, 0.62f, 0});
        auto& back = balloon.AddComponent<SpriteRenderer>();
        back.sprite = Sprite::Shape(eSpriteKind::Circle, {1, 1, 1, 0.95f});
        back.size = {0.55f, 0.55f};
        back.sortingOrder = 1;
        GameObject& item = world.CreateGameObject("Item", &balloon.GetTransform());
        auto& mesh = item.AddComponent<MeshRenderer>();
        // A material per item, since each one shows a different texture; a shared one would give
        // all ten the last picture.
        mesh.material = std::make_shared<Material>();
        mesh.material->mainTexture = Sprite::Emoji(wants[i]);
        mesh.size = {0.38f, 0.38f};
        mesh.sortingOrder = 2;
    }

    GameObject& confetti = world.CreateGameObject("Confetti");
    confetti.GetTransform().SetPosition({0, -2, 0});
    auto& ps = confetti.AddComponent<ParticleSystem>();
    ps.burstCount = 300;
    ps.maxParticles = 300;
    ps.lifetimeMin = ps.lifetimeMax = 10;
    ps.speedMin = 3;
    ps.speedMax = 8;
    ps.spreadDegrees = 40;
    ps.gravity = {0, -6, 0};
    ps.palette = {{1, 0.3f, 0.3f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {0.5f, 1, 0.4f, 1}, {0.9f, 0.5f, 1, 1}};
    // Paper pieces: a white rounded tile tinted by the palette, as the game's confetti cannon has them.
    ps.sprite = Sprite::Shape(eSpriteKind::RoundedRect, glm::vec4(1.0f));
    ps.sprite->cornerRadius = 0.1f;
    confetti.AddComponent<ConfettiLoop>();
    // Starts the first burst at once; ConfettiLoop would otherwise start it only after a full
    // period.
    ps.Play();

    GameObject& canvasObject = world.CreateUIObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& root = canvasObject.GetTransform();
    const char* items[] = {"🍎", "🍐", "🍊", "🔑", "🗝️", "🧸", "🐟", "🐠", "🦴", "🎈", "🔨", "🥕"};
    const glm::vec4 tileColors[] = {{1, 0.93f, 0.8f, 1}, {0.85f, 0.93f, 1, 1}, {0.88f, 1, 0.86f, 1}};
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) {
            // Numbers the tiles row by row. Row 1, column 2 is tile 8: centre (460, 320), colour 8
            // % 3 = 2, picture 8. Six columns divide evenly by three colours, so each column keeps
            // one colour, and the pictures repeat every two rows. Tiles of 148 on a pitch of 160
            // leave gaps of 12.
            const int i = row * 6 + col;
            GameObject& tile = world.CreateUIObject(fmt::format("Tile{}", i), &root);
            Place(tile, {140.0f + static_cast<float>(col) * 160.0f, 160.0f + static_cast<float>(row) * 160.0f},
                  {148, 148});
            auto& tileImage = tile.AddComponent<Image>();
            tileImage.sprite = Sprite::Shape(eSpriteKind::RoundedRect, tileColors[i % 3]);
            GameObject& picture = world.CreateUIObject("Picture", &tile.GetTransform());
            picture.GetRectTransform()->SetSizeDelta({112, 112});
            auto& pictureImage = picture.AddComponent<Image>();
            pictureImage.sprite = Sprite::Emoji(items[i % 12]);
            pictureImage.preserveAspect = true;
        }
    for (int i = 0; i < 12; ++i) {
        GameObject& label = world.CreateUIObject(fmt::format("Label{}", i), &root);
        // Two columns of six, filled downwards from y = 1860. Label 7 is second in the right
        // column, at (810, 1796).
        Place(label, {i < 6 ? 270.0f : 810.0f, 1860.0f - static_cast<float>(i % 6) * 64.0f}, {500, 60});
        auto& text = label.AddComponent<Text>();
        text.text = i == 0 ? "LEVEL 12" : fmt::format("Coins {}", 1000 + i * 37);
        text.fontSize = i == 0 ? 56 : 40;
        text.bold = i == 0;
        text.color = {0.15f, 0.2f, 0.35f, 1};
    }
}

}  // namespace

// Registering comes first because LoadScene finds the scene by its name. The builder runs when the
// scene is loaded.
void LoadBusyScene(World& world) {
    world.RegisterScene("Busy", [](World& w, Scene&) { Build(w); });
    world.LoadScene("Busy");
}

}  // namespace renderbench
