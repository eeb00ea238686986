#pragma once

namespace ingame {

// Tester operations on the level being played. They change the stored player data only; the level on screen is
// rebuilt when its scene loads again.
class IInGameDebugger {
public:
    virtual ~IInGameDebugger() = default;
    virtual IInGameDebugger& DebugSetUserLv(int lv) = 0;
    virtual IInGameDebugger& DebugSetUserStage(int stage) = 0;
    virtual int DebugGetUserLv() const = 0;
    virtual int DebugGetUserStage() const = 0;
    virtual void DebugRestartScene() = 0;
};

}  // namespace ingame
