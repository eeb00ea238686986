#pragma once
// The clock a timer, tween or delayed call counts on: game time (scaled; it stands still at time scale 0) or
// unscaled time (it runs on while the game is paused).

namespace engine {

enum class eTimeBase { Game, Unscaled };

}  // namespace engine
