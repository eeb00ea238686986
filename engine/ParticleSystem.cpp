/*
 * Emits particles from the object's position and moves them on game time. Play starts a cycle with
 * a burst; each Update moves the living particles, removes the expired ones to free room under
 * maxParticles, and then emits what the rate and the cycle call for. Stop ends emission only, so
 * particles already out live on until they expire or Clear drops them.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Play during a cycle changes nothing; after Stop it starts a new cycle beside the particles
    // still alive.
    if (!_playing) {
        _playing = true;
        _cycleTime = 0;
        _rateCarry = 0;
        Emit(burstCount);
    }
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
    Random& random = GetWorld().GetRandom();
    const glm::vec3 origin = GetTransform().Position();
    const glm::quat rot = GetTransform().Rotation();
    // At maxParticles the rest of the count is dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Particle p;
        const float angle = glm::radians(random.Range(-spreadDegrees, spreadDegrees));
        const float speed = random.Range(speedMin, speedMax);
        p.position = origin;
        // Directions fan out in the local XY plane: angle 0 gives (0, speed, 0), straight up
        // before the object's rotation.
        p.velocity = rot * glm::vec3(std::sin(angle) * speed, std::cos(angle) * speed, 0.0f);
        p.lifetime = random.Range(lifetimeMin, lifetimeMax);
        p.size = random.Range(sizeMin, sizeMax);
        p.rotation = random.Range(0.0f, 360.0f);
        p.spin = random.Range(-360.0f, 360.0f);
        // The int overload of Range leaves out its upper end, so the index stays within the
        // palette.
        p.color = palette.empty() ? glm::vec4(1.0f)
                                  : palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
        _particles.push_back(p);
    }
}

// Paused game time counts as idle even with particles alive.
double ParticleSystem::IdleFor() const {
    return IsAlive() && GetWorld().GetTime().TimeScale() > 0 ? 0 : Time::kForever;
}

void ParticleSystem::Update() {
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing) return;
    _cycleTime += dt;
    if (rate > 0) {
        // Carries the fraction over between frames: rate 10 and dt 0.25 give 2.5, so 2 leave and
        // 0.5 stays; the next such frame makes 3.0 and 3 leave.
        _rateCarry += rate * dt;
        const int n = static_cast<int>(_rateCarry);
        _rateCarry -= static_cast<float>(n);
        Emit(n);
    }
    if (_cycleTime >= duration) {
        if (loop) {
            _cycleTime = 0;
            Emit(burstCount);
        } else {
            _playing = false;
        }
    }
}

}  // namespace engine
