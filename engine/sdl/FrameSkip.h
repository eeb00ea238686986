#pragma once
// Skipping frames that cannot look different: the frame's drawing commands are built and compared with the
// ones last drawn; when they are the same, the screen already shows the picture. The comparison covers
// everything that reaches the pixels (positions, colours, sprite looks copied out of the sprites, texts,
// particles, the output's size), so a change anywhere in the scenes makes the frame differ. A frame that is
// drawn is drawn over the list on show, while the screen still holds it. Backend-internal.
#include "engine/World.h"
#include "engine/sdl/DrawList.h"

namespace engine::sdl {

class FrameSkip {
public:
    // The commands of this frame when it has to be drawn, nullptr when the last frame drawn shows it already.
    const DrawList* Next(const World& world, const Letterbox& box) {
        DrawList& next = _lists[_shown ^ 1];
        next.Build(world, box);
        if (_valid && _settled && next.SamePicture(_lists[_shown])) return nullptr;
        return &next;
    }
    // The list the screen shows, nullptr when it is not known to show one.
    const DrawList* Shown() const { return _valid ? &_lists[_shown] : nullptr; }
    // The list Next answered was drawn; `standIns`: some of it was drawn with textures made for other sizes,
    // which the next frame replaces.
    void Drawn(bool standIns) {
        _shown ^= 1;
        _valid = true;
        _settled = !standIns;
    }
    // What is on show no longer matches the last list drawn.
    void Invalidate() { _valid = false; }

private:
    DrawList _lists[2];
    int _shown = 0;
    bool _valid = false;
    bool _settled = false;
};

}  // namespace engine::sdl
