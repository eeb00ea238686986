#pragma once
// The background music of each place, made by the game from the tunes written here: a melody and a bass line
// over eight bars, in the place's key, tempo and voice, played in a loop.
#include <memory>
#include <string>

#include "engine/Audio.h"

namespace content {

// The loop of the place whose level scene is `sceneName` ("Music/HarbourLevel"), the harbour's for a scene it does
// not know; made once per call, so callers keep it.
std::shared_ptr<engine::AudioClip> SynthesizePlaceMusic(const std::string& sceneName, int sampleRate = 22050);

}  // namespace content
