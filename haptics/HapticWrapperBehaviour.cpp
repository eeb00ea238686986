#include "haptics/HapticWrapperBehaviour.h"

#include <algorithm>
#include <utility>

#include "common/PlayerSettings.h"
#include "engine/RxFrame.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "haptics/CameraShakeHapticDevice.h"

namespace haptics {

namespace {

// The cool-down ends on the frame the engine's timers would fire, despite the rounding of summed frame deltas.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

HapticWrapperBehaviour::HapticWrapperBehaviour() : _shakeSubject(std::make_shared<engine::Subject<HapticInfo>>()) {}

HapticWrapperBehaviour::HapticWrapperBehaviour(const HapticWrapperBehaviour& other)
    : ComponentT<HapticWrapperBehaviour>(other),
      androidMinimumDelayMargin(other.androidMinimumDelayMargin),
      iOSMinimumDelayMargin(other.iOSMinimumDelayMargin),
      shakeOnEditor(other.shakeOnEditor),
      targetDebugCamera(other.targetDebugCamera),
      _shakeSubject(std::make_shared<engine::Subject<HapticInfo>>()) {}

HapticWrapperBehaviour& HapticWrapperBehaviour::AttachHapticDevice(std::shared_ptr<IHapticDevice> device) {
    _device = std::move(device);
    if (_device) _device->SetHapticsActive(_isActiveHaptic);
    return *this;
}

void HapticWrapperBehaviour::Haptic(eHapticType type, bool defaultToRegularVibrate, bool alsoRumble,
                                    engine::Component* coroutineSupport, int controllerID) {
    _reservedInfo.emplace(type, defaultToRegularVibrate, alsoRumble, coroutineSupport, controllerID);
}

void HapticWrapperBehaviour::HapticContinues(eHapticType type, float duration) {
    _reservedInfo = HapticInfo(type).SetContinues(0, 0, duration);
}

void HapticWrapperBehaviour::HapticContinuesDetail(float intensity, float sharpness, float duration) {
    _reservedInfo = HapticInfo(eHapticType::Selection).SetContinues(intensity, sharpness, duration);
}

void HapticWrapperBehaviour::SetHapticActive(bool active) {
    _isActiveHaptic = active;
    if (_device) _device->SetHapticsActive(active);
}

bool HapticWrapperBehaviour::ValidateType(eHapticType type) const {
    return std::find(_typeTable.begin(), _typeTable.end(), type) != _typeTable.end();
}

void HapticWrapperBehaviour::RequestDebugShake(const HapticInfo& info) { _shakeSubject->OnNext(info); }

void HapticWrapperBehaviour::Awake() {
    if (!targetDebugCamera) targetDebugCamera = GetComponent<engine::Camera>();

    // The camera gets an extra parent at its old parent's origin, which the desktop shake can move without
    // disturbing the camera's own position.
    engine::Transform& self = GetTransform();
    // A camera at its scene's root: the shaker is made under the camera, so that it belongs to the camera's scene
    // and goes when that scene is unloaded, and is then lifted to the root.
    engine::GameObject& shaker = GetWorld().CreateGameObject(kShakerObjectName, self.Parent() ? self.Parent() : &self);
    if (!self.Parent()) shaker.GetTransform().SetParent(nullptr, false);
    shaker.GetTransform().SetLocalPosition(glm::vec3{0.0f});
    _shakerGameObject = shaker;
    self.SetParent(&shaker.GetTransform(), true);

    _subscriptions.Add(_shakeSubject->Subscribe([this](const HapticInfo& info) {
        if (shakeOnEditor && PlayerSettings::Of(GetWorld()).Shake()) _cameraShaker.Haptic(this, info);
    }));
    if (!_device) _device = std::make_shared<CameraShakeHapticDevice>(*this);
    SetHapticActive(true);
}

void HapticWrapperBehaviour::Start() {
    _subscriptions.Add(androidMinimumDelayMargin.Subscribe([this](float margin) { _minimumDelayMargin = margin; }));
    // The cool-down starts closed: requests during the first margin are thrown away.
    _hapticThroughTime = _minimumDelayMargin;
}

double HapticWrapperBehaviour::IdleFor() const { return _reservedInfo ? 0 : engine::Time::kForever; }

void HapticWrapperBehaviour::Update() {
    _hapticThroughTime -= GetWorld().GetTime().DeltaTime();
    if (_hapticThroughTime > kTimeEpsilon) {
        // Lost, not deferred: a request made during the cool-down never plays.
        _reservedInfo.reset();
        return;
    }
    if (!_reservedInfo) return;
    _hapticThroughTime = _minimumDelayMargin;
    const HapticInfo info = *std::exchange(_reservedInfo, std::nullopt);
    Play(info);
}

void HapticWrapperBehaviour::OnDestroy() {
    StopContinues();
    _subscriptions.Dispose();
}

void HapticWrapperBehaviour::Play(const HapticInfo& info) {
    if (info.Continues)
        StartContinues(info);
    else
        PlayOnce(info);
}

void HapticWrapperBehaviour::PlayOnce(const HapticInfo& info) {
    // With vibration off the request has still taken its turn and closed the cool-down; only the device is spared.
    if (_device && PlayerSettings::Of(GetWorld()).Vibration())
        _device->Haptic(info.Type, info.DefaultToRegularVibrate, info.AlsoRumble, info.CoroutineSupport.Get(),
                        info.ControllerID);
}

void HapticWrapperBehaviour::StartContinues(const HapticInfo& info) {
    // A newer pulse train replaces the running one.
    StopContinues();
    engine::World& world = GetWorld();
    _currentContinueSubject = engine::Timer(world, 0, _minimumDelayMargin)->Subscribe([this, info] { PlayOnce(info); });
    _currentTimeoutSubject = engine::Timer(world, info.Duration)->Subscribe([this] {
        if (auto pulses = std::exchange(_currentContinueSubject, nullptr)) pulses->Dispose();
    });
    _hapticThroughTime = info.Duration;
}

void HapticWrapperBehaviour::StopContinues() {
    for (engine::Subscription* timer : {&_currentTimeoutSubject, &_currentContinueSubject}) {
        try {
            if (*timer) (*timer)->Dispose();
        } catch (...) {
            // A timer that fails to end must not keep the new pulse train from starting.
        }
        *timer = nullptr;
    }
}

}  // namespace haptics
