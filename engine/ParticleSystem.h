#pragma once
// Particle systems: bursts of simple particles (position, velocity, gravity, colour, size, spin, lifetime)
// simulated on game time and drawn in the world by the cameras.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.1f;
    float rotation = 0;
    float spin = 0;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    bool playOnAwake = false;
    bool loop = false;
    // Seconds of one emission cycle; `burstCount` particles leave at its start, `rate` per second during it.
    float duration = 1.0f;
    int burstCount = 50;
    float rate = 0.0f;
    int maxParticles = 1000;
    float lifetimeMin = 1.5f, lifetimeMax = 3.0f;
    float speedMin = 3.0f, speedMax = 8.0f;
    // Emission cone around the local up axis, in degrees either side.
    float spreadDegrees = 35.0f;
    glm::vec3 gravity{0.0f, -9.8f, 0.0f};
    float sizeMin = 0.1f, sizeMax = 0.25f;
    std::vector<glm::vec4> palette{glm::vec4(1.0f)};
    std::shared_ptr<Sprite> sprite;

    void Play();
    void Stop();
    void Clear();
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void Update() override;
    double IdleFor() const override;

private:
    void Emit(int count);
    bool _playing = false;
    float _cycleTime = 0;
    float _rateCarry = 0;
    std::vector<Particle> _particles;
};

}  // namespace engine
