#pragma once
// Input: one pointer (position in screen pixels with y growing upward; went down, held, went up this frame)
// fed by the backend or a test, and the routing of pointer events to UI elements: the topmost raycast target
// under the pointer gets pointer down/up and click; a press that moves past the drag threshold begins a drag.
// Key presses come the same way and are read per frame.
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

class RectTransform;

struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    // The object under the pointer, the one that took the press, and the one being dragged.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

enum class ePointerAction { Down, Move, Up };

// The keys the game answers. Escape is also the phone's back button.
enum class eKey { Escape };
inline constexpr size_t kKeyCount = 1;
// A key's name in scripts and recordings ("escape"), and the key a name stands for.
std::string_view KeyName(eKey key);
std::optional<eKey> KeyFromName(std::string_view name);

class Input : public WorldSystem {
public:
    explicit Input(World& world) : _world(world) {}

    // Queues a pointer event; it takes effect at the start of the next frame, in queue order.
    void QueuePointer(ePointerAction action, glm::vec2 screenPosition);
    // Told of every pointer event as it reaches the game, before it is routed (a session recorder).
    using EventObserver = std::function<void(ePointerAction action, glm::vec2 screenPosition)>;
    void SetEventObserver(EventObserver observer) { _observer = std::move(observer); }

    // Queues a key press; it takes effect at the start of the next frame, after the pointer events queued before it.
    void QueueKey(eKey key);
    // Told of every key press as it reaches the game.
    using KeyObserver = std::function<void(eKey key)>;
    void SetKeyObserver(KeyObserver observer) { _keyObserver = std::move(observer); }
    // True in the frame the key went down.
    bool GetKeyDown(eKey key) const;
    // True once per press, for the first caller in the frame it went down: one press acts once, even where two
    // listeners would each answer it.
    bool TakeKeyDown(eKey key);

    glm::vec3 MousePosition() const { return glm::vec3(_position, 0.0f); }
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && _wentDown; }
    bool GetMouseButton(int button = 0) const { return button == 0 && (_held || _wentDown); }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && _wentUp; }
    // The multi-touch switch (the game plays with one finger).
    bool multiTouchEnabled = false;
    // Screen pixels the pointer must move while pressed before a drag begins.
    float dragThreshold = 10.0f;

    // The topmost UI element under a screen point that takes pointer events, nullptr when none.
    GameObject* RaycastUI(glm::vec2 screenPosition) const;

    void Tick(eFramePhase phase) override;
    double IdleFor() const override { return _queue.empty() ? Time::kForever : 0; }

private:
    struct Event {
        ePointerAction action;
        glm::vec2 position;
        // A key press in place of a pointer event.
        std::optional<eKey> key;
    };
    void Route(const Event& e);
    World& _world;
    std::vector<Event> _queue;
    // The events being routed this frame; the two buffers trade places so that queueing allocates nothing.
    std::vector<Event> _routing;
    EventObserver _observer;
    KeyObserver _keyObserver;
    // Per key: went down this frame, and taken since.
    bool _keyDown[kKeyCount] = {};
    bool _keyTaken[kKeyCount] = {};
    glm::vec2 _position{0.0f};
    bool _wentDown = false;
    bool _held = false;
    bool _wentUp = false;
    PointerEventData _data;
    bool _pressed = false;
};

}  // namespace engine
