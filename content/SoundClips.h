#pragma once
// The game's sound effects, synthesized (no audio files): short, distinct and soft. Each is mixed the first time a
// sound device plays it, so that starting the game, and a silent run, cost nothing for them.
#include <memory>
#include <vector>

#include "engine/Audio.h"

namespace content {

// One clip per sound-effect kind, in the kinds' order: "Merged" (a rising pop), "Rescued" (a bell arpeggio,
// voiced low because it is played at a raised pitch), "ThrowDontNeedItem" (a falling boop), "ClearAllSmallLv"
// (a fanfare), "FailedSmallLv" (a sinking phrase), "ClearResultOpen" (a sparkle), "ButtonClick" (a short tick),
// "CoinCount" (two high chimes) and "RankUp" (a rising brass call).
std::vector<std::shared_ptr<engine::AudioClip>> SynthesizeSoundClips(int sampleRate = 44100);

}  // namespace content
