#pragma once
// The yardstick for start-up time: what any SDL2 program pays to open a software renderer on a 1080 x 1920
// surface and draw one frame, with nothing of the game or the engine. The render benchmark runs it as a
// program of its own.
namespace engine::sdl {

// Answers the process exit status: 0 when the frame was drawn.
int DrawBareSdlFrame();

}  // namespace engine::sdl
