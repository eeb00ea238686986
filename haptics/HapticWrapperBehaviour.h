#pragma once
// The one front end through which the game asks for vibration. A request waits for the next frame's decision,
// where only the latest request of the frame counts; after a vibration has played, requests are thrown away until
// the cool-down (the minimum delay margin) has run out; a continuous request plays one pulse every margin for its
// duration and keeps the cool-down closed all that time. With the player's vibration off (PlayerSettings) the
// decisions run as ever but nothing reaches the device; with screen shake off no vibration shakes the camera.
#include <array>
#include <memory>
#include <optional>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ReactiveProperty.h"
#include "engine/Rx.h"
#include "haptics/AndroidSupportedHapticTypes.h"
#include "haptics/HapticInfo.h"
#include "haptics/HapticWrapperDebugCameraShaker.h"
#include "haptics/IHapticDevice.h"

namespace haptics {

class HapticWrapperBehaviour : public engine::ComponentT<HapticWrapperBehaviour> {
public:
    static constexpr const char* kShakerObjectName = "Camera[for HapticDebugShaker]";

    HapticWrapperBehaviour();
    // A clone takes the scene's settings and starts its own streams, timers, shaker and device.
    HapticWrapperBehaviour(const HapticWrapperBehaviour& other);

    // The cool-down in seconds; followed while the component lives.
    engine::ReactiveProperty<float> androidMinimumDelayMargin{0.0f};
    // Held for the other phone platform; the Android margin is the one in force.
    engine::ReactiveProperty<float> iOSMinimumDelayMargin{0.0f};
    // Whether played vibrations shake the camera on the desktop, while the player's screen shake is on as well.
    bool shakeOnEditor = true;
    // Left empty: the camera on this object.
    engine::Ref<engine::Camera> targetDebugCamera;

    // The extra parent made above the camera at set-up, which the desktop shake moves.
    engine::GameObject* ShakerGameObject() const { return _shakerGameObject.Get(); }
    void SetShakerGameObject(engine::GameObject* object) { _shakerGameObject = object; }
    bool IsActiveHaptic() const { return _isActiveHaptic; }

    // The haptics library the wrapper plays through; until one is attached, the camera-shake device. The device is
    // switched to the wrapper's current on/off state.
    HapticWrapperBehaviour& AttachHapticDevice(std::shared_ptr<IHapticDevice> device);
    IHapticDevice* HapticDevice() const { return _device.get(); }

    // Requests one vibration, replacing a request still waiting. Any kind is accepted.
    void Haptic(eHapticType type, bool defaultToRegularVibrate = false, bool alsoRumble = false,
                engine::Component* coroutineSupport = nullptr, int controllerID = -1);
    // Requests a pulse train of `type`, one pulse every margin, for `duration` seconds.
    void HapticContinues(eHapticType type, float duration);
    // Requests a pulse train of Selection pulses; intensity and sharpness travel with it only.
    void HapticContinuesDetail(float intensity, float sharpness, float duration);
    bool IsReserved() const { return _reservedInfo.has_value(); }
    void CancelReserve() { _reservedInfo.reset(); }
    // The cool-down used from the next played vibration on; the running cool-down is unchanged.
    void SetupMinimumDelayMargin(float sec) { _minimumDelayMargin = sec; }
    // Restarts the cool-down.
    void ResetDelayMargin() { _hapticThroughTime = _minimumDelayMargin; }
    // Switches vibration on or off, in the haptics library as well.
    void SetHapticActive(bool active);
    // Whether Android phones play this kind.
    bool ValidateType(eHapticType type) const;

    // The desktop device's way in: publishes on the shake stream, whose handler shakes the camera with the kind's
    // pattern when shakeOnEditor is set.
    void RequestDebugShake(const HapticInfo& info);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // The cool-down counts down with frame time, so only a request waiting to play needs the next frame.
    double IdleFor() const override;
    void OnDestroy() override;

private:
    void Play(const HapticInfo& info);
    void PlayOnce(const HapticInfo& info);
    void StartContinues(const HapticInfo& info);
    void StopContinues();

    engine::Ref<engine::GameObject> _shakerGameObject;
    std::shared_ptr<engine::Subject<HapticInfo>> _shakeSubject;
    float _minimumDelayMargin = 0.5f;
    // Seconds left in the cool-down; open at or below 0. Counted in double so that a margin made of whole frames
    // ends on its frame.
    double _hapticThroughTime = 0;
    bool _isActiveHaptic = false;
    HapticWrapperDebugCameraShaker _cameraShaker;
    engine::Subscription _currentContinueSubject;
    engine::Subscription _currentTimeoutSubject;
    std::array<eHapticType, 6> _typeTable{
        AndroidSupportedHapticTypes::Failure,      AndroidSupportedHapticTypes::Success,
        AndroidSupportedHapticTypes::HeavyImpact,  AndroidSupportedHapticTypes::Warning,
        AndroidSupportedHapticTypes::MediumImpact, AndroidSupportedHapticTypes::SoftImpact,
    };
    std::optional<HapticInfo> _reservedInfo;
    std::shared_ptr<IHapticDevice> _device;
    engine::CompositeDisposable _subscriptions;
};

}  // namespace haptics
