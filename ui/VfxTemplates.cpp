/*
 * Sets the particle values for two effects in code: a looping confetti stream that doesn't start
 * by itself, and a stage-clear template made of two particle systems and a timer that removes it.
 */
#include "ui/VfxTemplates.h"

#include "engine/Sprite.h"
#include "engine/World.h"
#include "ui/DestroyObject.h"

namespace ui {

void VfxTemplates::SetupConfettiCannon(engine::ParticleSystem& confetti) {
    confetti.playOnAwake = false;
    confetti.loop = true;
    confetti.duration = 1.0f;
    confetti.burstCount = 90;
    confetti.rate = 45.0f;
    // Leaves room for the steady load: even with a fresh burst in every one-second loop, 90 + 45
    // particles a second living up to 4 s come to about 540.
    confetti.maxParticles = 600;
    confetti.lifetimeMin = 2.5f;
    confetti.lifetimeMax = 4.0f;
    confetti.speedMin = 6.0f;
    confetti.speedMax = 11.0f;
    confetti.spreadDegrees = 30.0f;
    confetti.gravity = {0.0f, -6.0f, 0.0f};
    confetti.sizeMin = 0.12f;
    confetti.sizeMax = 0.28f;
    confetti.palette = {{0.96f, 0.26f, 0.36f, 1.0f}, {1.0f, 0.78f, 0.18f, 1.0f},  {0.22f, 0.74f, 0.45f, 1.0f},
                        {0.24f, 0.56f, 0.96f, 1.0f}, {0.72f, 0.40f, 0.92f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    confetti.sprite = engine::Sprite::Shape(engine::eSpriteKind::RoundedRect, glm::vec4(1.0f));
    confetti.sprite->cornerRadius = 0.1f;
}

void VfxTemplates::BuildStageClear(engine::GameObject& root) {
    engine::World& world = root.GetWorld();

    auto& stars = world.CreateGameObject("Stars", &root.GetTransform()).AddComponent<engine::ParticleSystem>();
    // A copy plays as soon as it wakes, so whoever instantiates it has only to place it.
    stars.playOnAwake = true;
    stars.duration = 0.2f;
    stars.burstCount = 24;
    stars.lifetimeMin = 0.6f;
    stars.lifetimeMax = 1.1f;
    stars.speedMin = 2.5f;
    stars.speedMax = 5.0f;
    stars.spreadDegrees = 70.0f;
    stars.gravity = {0.0f, -4.0f, 0.0f};
    stars.sizeMin = 0.3f;
    stars.sizeMax = 0.55f;
    stars.sprite = engine::Sprite::Emoji("⭐", "StageClearStar");

    auto& sparkles = world.CreateGameObject("Sparkles", &root.GetTransform()).AddComponent<engine::ParticleSystem>();
    sparkles.playOnAwake = true;
    sparkles.duration = 0.2f;
    sparkles.burstCount = 16;
    sparkles.lifetimeMin = 0.4f;
    sparkles.lifetimeMax = 0.8f;
    // The narrow speed range and the zero gravity below keep the sparkles in a ring: 0.4 s after
    // its start, each is 1.4 to 1.6 units out.
    sparkles.speedMin = 3.5f;
    sparkles.speedMax = 4.0f;
    sparkles.spreadDegrees = 180.0f;
    sparkles.gravity = glm::vec3(0.0f);
    sparkles.sizeMin = 0.2f;
    sparkles.sizeMax = 0.3f;
    sparkles.sprite = engine::Sprite::Emoji("✨", "StageClearSparkle");

    // The timer sits on the root, so its removal takes both child systems along.
    root.AddComponent<DestroyObject>().Delay = kStageClearDestroyDelay;
}

}  // namespace ui
