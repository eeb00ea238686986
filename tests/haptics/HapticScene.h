#pragma once
// A camera with a haptic wrapper under a rig object, built as a scene so that the margin set in the scene is in
// place before the wrapper's set-up. With a recorder, every vibration played is kept with its frame and time.
#include <memory>

#include "common/PlayerSettings.h"
#include "engine/Camera.h"
#include "haptics/HapticRecorder.h"
#include "haptics/HapticWrapperBehaviour.h"
#include "tests/testkit/Harness.h"

namespace haptictest {

inline constexpr glm::vec3 kRigPosition{3, 4, 0};
inline constexpr glm::vec3 kCameraLocal{0, 1, -10};

struct HapticSceneOptions {
    float margin = 0.5f;
    bool recorder = true;
    bool parented = true;
};

class HapticScene {
public:
    explicit HapticScene(HapticSceneOptions options = {}) {
        // Off by default on the desktop; these scenes are about the shake itself.
        PlayerSettings::Of(w).SetShake(true);
        w.RegisterScene("Test", [&](engine::World& world, engine::Scene&) {
            engine::Transform* parent = nullptr;
            if (options.parented) {
                rig = &world.CreateGameObject("Rig");
                rig->GetTransform().SetPosition(kRigPosition);
                parent = &rig->GetTransform();
            }
            camera = &world.CreateGameObject("Main Camera", parent);
            camera->GetTransform().SetLocalPosition(kCameraLocal);
            camera->AddComponent<engine::Camera>();
            wrapper = &camera->AddComponent<haptics::HapticWrapperBehaviour>();
            wrapper->androidMinimumDelayMargin.SetValue(options.margin);
        });
        w.LoadScene("Test");
        if (options.recorder) {
            recorder = std::make_shared<haptics::HapticRecorder>(w.GetTime());
            wrapper->AttachHapticDevice(recorder);
        }
    }

    testkit::Harness h;
    engine::World& w = h.World();
    engine::GameObject* rig = nullptr;
    engine::GameObject* camera = nullptr;
    haptics::HapticWrapperBehaviour* wrapper = nullptr;
    std::shared_ptr<haptics::HapticRecorder> recorder;

    const std::vector<haptics::PlayedHaptic>& Played() const { return recorder->Played(); }
    int64_t Frame() { return w.GetTime().FrameCount(); }
    // Runs the start frame and the first margin, after which the next request plays.
    void OpenCoolDown(double margin) { h.StepSeconds(margin); }
    // Requests `type` before each frame until one plays; answers the number of frames stepped.
    int FramesUntilPlayed(haptics::eHapticType type, int limit = 600) {
        const size_t before = Played().size();
        for (int n = 1; n <= limit; ++n) {
            wrapper->Haptic(type);
            h.Step();
            if (Played().size() != before) return n;
        }
        return -1;
    }
};

}  // namespace haptictest
