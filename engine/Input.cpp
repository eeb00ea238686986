/*
 * Turns queued pointer and key events into per-frame state and into handler calls on UI objects.
 * QueuePointer and QueueKey only append; in the Input phase Tick resets the per-frame flags, takes
 * the whole queue and hands its pointer events to Route. Route finds the object under the pointer
 * with RaycastUI, climbs to a receiver with FindHandler and calls it through Send. A press spans
 * events and frames: _pressed and _data carry its targets from Down to Up.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>

#include "engine/UI.h"

namespace engine {

namespace {

// Climbs from `from` through its parents, so a hit on a child without the handler reaches an
// ancestor that has it. A disabled handler is passed over, and a null start gives null.
template <class Handler>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return &t->GetGameObject();
    return nullptr;
}

template <class Handler, class F>
void Send(GameObject* target, F&& f) {
    if (!target) return;
    // Copy first: a handler may add or remove components. An object rarely has more than a few handlers, so
    // they are kept on the stack and a drag that is routed every frame allocates nothing.
    constexpr size_t kInline = 8;
    std::array<Ref<Component>, kInline> inlineHandlers;
    std::vector<Ref<Component>> moreHandlers;
    size_t count = 0;
    for (const auto& c : target->Components())
        if (dynamic_cast<Handler*>(c.get())) {
            if (count < kInline)
                inlineHandlers[count] = Ref<Component>(c.get());
            else
                moreHandlers.emplace_back(c.get());
            ++count;
        }
    // Enabled state is checked here, just before the call, so a handler that an earlier one
    // disabled is skipped.
    const auto call = [&](const Ref<Component>& h) {
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) f(*dynamic_cast<Handler*>(c));
    };
    for (size_t i = 0; i < std::min(count, kInline); ++i) call(inlineHandlers[i]);
    for (const auto& h : moreHandlers) call(h);
}

// Parents come before their children and siblings keep their order; RaycastUI depends on this when
// it reads the list backwards. An inactive object drops its whole subtree.
void CollectGraphics(GameObject& go, std::vector<Graphic*>& out) {
    if (!go.ActiveInHierarchy()) return;
    for (auto* g : go.GetComponents<Graphic>()) out.push_back(g);
    for (Transform* child : go.GetTransform().Children()) CollectGraphics(child->GetGameObject(), out);
}

}  // namespace

namespace {

// In eKey's order.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {"escape"};

}  // namespace

// The key is used as an index unchecked, so eKey, kKeyCount and kKeyNames must grow together.
std::string_view KeyName(eKey key) { return kKeyNames[static_cast<size_t>(key)]; }

std::optional<eKey> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<eKey>(i);
    return std::nullopt;
}

void Input::QueuePointer(ePointerAction action, glm::vec2 screenPosition) {
    _queue.push_back({action, screenPosition, std::nullopt});
}

// The action and position are only fillers: Tick tests the key first and never routes such an
// event.
void Input::QueueKey(eKey key) { _queue.push_back({ePointerAction::Move, _position, key}); }

bool Input::GetKeyDown(eKey key) const { return _keyDown[static_cast<size_t>(key)]; }

bool Input::TakeKeyDown(eKey key) {
    const auto i = static_cast<size_t>(key);
    if (!_keyDown[i] || _keyTaken[i]) return false;
    // GetKeyDown stays true after the take; Tick clears both flags.
    _keyTaken[i] = true;
    return true;
}

GameObject* Input::RaycastUI(glm::vec2 screen) const {
    std::vector<Canvas*> canvases;
    for (Canvas* c : _world.FindObjectsOfType<Canvas>())
        if (c->renderMode != eCanvasRenderMode::WorldSpace && Canvas::Of(c->GetGameObject()) == c)
            canvases.push_back(c);
    // Highest sort order first; among equals the later one draws on top, so it is asked first.
    std::reverse(canvases.begin(), canvases.end());
    // The sort must be stable to keep the reversed order among equals: A(0), B(5), C(0) become C,
    // B, A and then B, C, A.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* canvas = canvases[i];
        // Converts screen pixels to canvas units: with a reference width of 540 on a screen 1080
        // wide, x = 300 becomes 150.
        const glm::vec2 scale(canvas->referenceResolution.x / _world.ScreenWidth(),
                              canvas->referenceResolution.y / _world.ScreenHeight());
        const glm::vec2 p = screen * scale;
        std::vector<Graphic*> graphics;
        CollectGraphics(canvas->GetGameObject(), graphics);
        // The first graphic to pass every test hides all beneath it, even if nothing on it handles
        // the event.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
            const RectTransform* rt = g->GetGameObject().GetRectTransform();
            if (!rt || !UIQueries::ScreenRect(*rt).Contains(p)) continue;
            if (!UIQueries::ReceivesPointer(g->GetGameObject())) continue;
            return &g->GetGameObject();
        }
    }
    return nullptr;
}

void Input::Tick(eFramePhase phase) {
    if (phase != eFramePhase::Input) return;
    _wentDown = _wentUp = false;
    std::fill(std::begin(_keyDown), std::end(_keyDown), false);
    std::fill(std::begin(_keyTaken), std::end(_keyTaken), false);
    _routing.clear();
    // A paused app takes nothing: what a finger or a key did meanwhile never reaches the game.
    if (_world.ApplicationPaused()) _queue.clear();
    // _queue is left empty here, so an event queued by a handler during routing waits for the next
    // frame and leaves this loop's buffer alone.
    std::swap(_routing, _queue);
    const std::vector<Event>& events = _routing;
    for (const auto& e : events) {
        if (e.key) {
            if (_keyObserver) _keyObserver(*e.key);
            _keyDown[static_cast<size_t>(*e.key)] = true;
            continue;
        }
        if (_observer) _observer(e.action, e.position);
        _position = e.position;
        // Flags are set before routing so that handlers read the current state. A Down and Up in
        // one frame leave _held false with both edge flags true.
        if (e.action == ePointerAction::Down) {
            _wentDown = true;
            _held = true;
        } else if (e.action == ePointerAction::Up) {
            _wentUp = true;
            _held = false;
        }
        Route(e);
    }
}

void Input::Route(const Event& e) {
    // Measured from the previous pointer event, not the previous frame: (100, 200) to (104, 190)
    // gives (4, -10).
    _data.delta = e.position - _data.position;
    _data.position = e.position;
    switch (e.action) {
        case ePointerAction::Down: {
            GameObject* hit = RaycastUI(e.position);
            _pressed = true;
            _data.pressPosition = e.position;
            _data.pointerEnter = hit;
            _data.dragging = false;
            GameObject* press = FindHandler<IPointerDownHandler>(hit);
            // An object that only handles clicks still becomes the press target, which the click
            // test on Up compares against.
            if (!press) press = FindHandler<IPointerClickHandler>(hit);
            _data.pointerPress = press;
            _data.pointerDrag = FindHandler<IBeginDragHandler>(hit);
            if (!_data.pointerDrag.Get()) _data.pointerDrag = FindHandler<IDragHandler>(hit);
            Send<IPointerDownHandler>(FindHandler<IPointerDownHandler>(hit),
                                      [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
            break;
        }
        case ePointerAction::Move: {
            if (!_pressed) break;
            // Distance is taken from the press point, so slow movement adds up. With a threshold
            // of 10, a move by (6, 8) is exactly 10 and starts the drag; the same event then also
            // sends OnDrag.
            if (!_data.dragging && _data.pointerDrag &&
                glm::length(e.position - _data.pressPosition) >= dragThreshold) {
                _data.dragging = true;
                Send<IBeginDragHandler>(_data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
            }
            if (_data.dragging) Send<IDragHandler>(_data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(_data); });
            break;
        }
        case ePointerAction::Up: {
            if (!_pressed) break;
            _pressed = false;
            GameObject* hit = RaycastUI(e.position);
            // Goes to the press target wherever the pointer was released.
            Send<IPointerUpHandler>(_data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
            GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
            if (clickTarget && clickTarget == _data.pointerPress.Get() && !_data.dragging)
                Send<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
            if (_data.dragging)
                Send<IEndDragHandler>(_data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
            // Cleared last, since the up, click and end-drag handlers above still read these
            // fields.
            _data.dragging = false;
            _data.pointerPress = nullptr;
            _data.pointerDrag = nullptr;
            break;
        }
    }
}

}  // namespace engine
