#pragma once
// The desktop window: portrait (540 x 960 unless told), resizable, the reference screen letterboxed into it and
// drawn at the display's full pixel density.
#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/sdl/EventPump.h"
#include "engine/sdl/FontLocator.h"

namespace engine::sdl {

// How a window draws: on the graphics card through SDL's accelerated renderer, or in software on the window's own
// surface, redrawing and showing only what changed. Auto takes the card when its driver is hardware and software
// otherwise (no accelerated renderer, or a GL that is itself software: llvmpipe, softpipe, SwiftShader).
enum class eRendererChoice { Auto, Software, Gpu };

class WindowScreen {
public:
    // Raises NoDisplayError when there is no display to open it on, BackendError for other failures. Gpu falls
    // back to software when no accelerated renderer starts.
    WindowScreen(int width, int height, const std::string& title, const FontPaths& fonts,
                 eRendererChoice choice = eRendererChoice::Auto);
    // Where drawing problems (a glyph that cannot be drawn) are reported; standard error until then.
    void AttachLog(Log* log);
    ~WindowScreen();
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    // Draws one frame and shows it (waiting for the display's refresh when it offers that), unless it would come
    // out as the frame on show; answers whether it was drawn.
    bool Draw(const World& world);
    // The window's picture was lost or damaged (exposed, resized, the renderer reset): the next frame is drawn.
    void Invalidate();
    // Where window points land on the reference screen, for the window's size now.
    PointerMapping Mapping(const World& world) const;
    // Sets the window's size in window points, as a player dragging its border would; the window system reports
    // the change to the event pump like any resize.
    void Resize(int width, int height);
    bool WaitsForRefresh() const;
    // True when the window draws on the graphics card.
    bool OnGpu() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::sdl
