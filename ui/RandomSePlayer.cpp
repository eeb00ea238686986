/*
 * Plays one clip on the player's audio source, replacing whatever that source was playing, unless
 * sound is switched off in the settings.
 */
#include "ui/RandomSePlayer.h"

#include "common/CommonUtility.h"
#include "common/PlayerSettings.h"
#include "engine/World.h"

namespace ui {

void RandomSePlayer::Play(int index) {
    // An empty list has nothing to choose from.
    if (!audioSource || audioClips.empty() || !PlayerSettings::Of(GetWorld()).Sound()) return;
    // The default of -1 is in no list, so a bare Play() lands here.
    if (!CommonUtility::InRange(&audioClips, index))
        index =
            CommonUtility::GetRandomIndex(&audioClips, 0, static_cast<int>(audioClips.size()), GetWorld().GetRandom());
    if (audioSource->IsPlaying()) audioSource->Stop();
    audioSource->clip = audioClips[static_cast<size_t>(index)];
    audioSource->Play();
}

}  // namespace ui
