/*
 * Shows a vibration as movement of the camera's extra parent object. Haptic looks the kind up in
 * the static tables, and the pattern form of DoShake turns each pair of duration and amplitude
 * into a step of one sequence, so the steps follow one another. Each call starts its own sequence,
 * which may overlap earlier ones; they share the list _playing, and a sequence that completes and
 * finds that list empty puts the object back at its origin.
 */
#include "haptics/HapticWrapperDebugCameraShaker.h"

#include <algorithm>

#include "common/CommonUtility.h"
#include "haptics/HapticWrapperBehaviour.h"

namespace haptics {

namespace {

constexpr float kSecondsPerMillisecond = 0.001f;
// Scene units of shake per unit of amplitude: amplitude 255 moves the camera by up to 0.765.
constexpr float kStrengthPerAmplitude = 0.001f * 3.0f;
constexpr int kShakeVibrato = 1;
constexpr float kShakeRandomness = 180.0f;

}  // namespace

HapticPattern HapticWrapperDebugCameraShaker::PatternFor(eHapticType type) {
    switch (type) {
        case eHapticType::Selection:
        case eHapticType::LightImpact:
            return {&LightImpactPattern, &LightImpactPatternAmplitude};
        case eHapticType::Success:
            return {&SuccessPattern, &SuccessPatternAmplitude};
        case eHapticType::Warning:
            return {&WarningPattern, &WarningPatternAmplitude};
        case eHapticType::Failure:
            return {&FailurePattern, &FailurePatternAmplitude};
        case eHapticType::MediumImpact:
            return {&MediumImpactPattern, &MediumImpactPatternAmplitude};
        case eHapticType::HeavyImpact:
            return {&HeavyImpactPattern, &HeavyImpactPatternAmplitude};
        case eHapticType::RigidImpact:
            return {&RigidImpactPattern, &RigidImpactPatternAmplitude};
        case eHapticType::SoftImpact:
            return {&SoftImpactPattern, &SoftImpactPatternAmplitude};
        case eHapticType::None:
            break;
    }
    // None, and a value outside the enum, ends here with both tables null. DoShake depends on its
    // size check to turn that away before it dereferences them.
    return {};
}

void HapticWrapperDebugCameraShaker::Haptic(HapticWrapperBehaviour* wrapper, const HapticInfo& info) {
    const HapticPattern pattern = PatternFor(info.Type);
    DoShake(wrapper, pattern.durations, pattern.amplitudes);
}

engine::Sequence HapticWrapperDebugCameraShaker::DoShake(HapticWrapperBehaviour* wrapper, int64_t duration,
                                                         int32_t amplitude) {
    // The one-element tables are reused by each call. That works because the pattern form reads
    // their values into tweens before it returns, so the next call may overwrite them.
    _durationTempOneParamArray[0] = duration;
    _amplitudeTempOneParamArray[0] = amplitude;
    return DoShake(wrapper, &_durationTempOneParamArray, &_amplitudeTempOneParamArray);
}

engine::Sequence HapticWrapperDebugCameraShaker::DoShake(HapticWrapperBehaviour* wrapper,
                                                         const std::vector<int64_t>* durations,
                                                         const std::vector<int32_t>* amplitudes) {
    if (!wrapper) return {};
    engine::GameObject* shaker = wrapper->ShakerGameObject();
    if (!shaker || CommonUtility::IsNotSameSize(durations, amplitudes)) return {};

    engine::TweenManager& tweens = engine::Tweens(wrapper->GetWorld());
    engine::Transform& target = shaker->GetTransform();
    engine::Sequence sequence = tweens.NewSequence();
    for (size_t i = 0; i < durations->size(); ++i) {
        const int64_t duration = (*durations)[i];
        const int32_t amplitude = (*amplitudes)[i];
        const float seconds = static_cast<float>(duration) * kSecondsPerMillisecond;
        // Success, for example, runs like this: step 0 (0 ms, amplitude 0) adds nothing, then come
        // a 0.02 s shake of strength 0.12, a 0.02 s pause and a 0.08 s shake of strength 0.765.
        if (amplitude <= 0) {
            if (duration >= 1) sequence.AppendInterval(seconds);
            continue;
        }
        sequence.Append(tweens.ShakePosition(target, seconds, static_cast<float>(amplitude) * kStrengthPerAmplitude,
                                             kShakeVibrato, kShakeRandomness, false, false));
    }
    sequence.SetLink(*shaker);

    // Each shake returns to where its step began; a shake that began while another was under way would leave the
    // camera off its rest point (the shaker object's origin, where the wrapper placed it) without this.
    std::erase_if(*_playing, [](const engine::Sequence& s) { return !s.IsActive(); });
    _playing->push_back(sequence);
    // Held weakly, because the list holds the sequence and the sequence holds this callback: a
    // strong pointer would tie them in a cycle. Once the list is gone the callback has nothing to
    // do.
    std::weak_ptr<std::vector<engine::Sequence>> playing = _playing;
    engine::Ref<engine::Transform> rest = target;
    sequence.OnComplete([playing, rest] {
        auto list = playing.lock();
        if (!list) return;
        std::erase_if(*list, [](const engine::Sequence& s) { return !s.IsActive(); });
        if (list->empty() && rest) rest->SetLocalPosition(glm::vec3{0.0f});
    });
    return sequence;
}

}  // namespace haptics
