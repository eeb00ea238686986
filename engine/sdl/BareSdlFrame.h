#pragma once
// The yardstick for start-up time: what any SDL2 program pays to open a software renderer on a 1080 x 1920
// surface and draw one frame, with nothing of the game or the engine. The render benchmark runs it as a
// program of its own.
namespace engine::sdl {

// Answers the process exit status: 0 when the frame was drawn.
int DrawBareSdlFrame();

// The yardstick for a window's running cost: a 540 x 960 window whose renderer clears and presents every frame,
// paced by the display's refresh as the game's window is, for `seconds`. Answers the exit status.
int RunBareSdlLoop(double seconds);

}  // namespace engine::sdl
