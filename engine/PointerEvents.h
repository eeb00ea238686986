#pragma once
// A pointer-event source for a UI object: pointer down and up and drag begin and end on that object as event
// streams carrying the pointer data (screen position, the dragged object).
#include <memory>

#include "engine/Input.h"
#include "engine/Rx.h"

namespace engine {

class PointerEventSource : public ComponentT<PointerEventSource>,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    PointerEventSource() = default;
    // A clone gets its own streams.
    PointerEventSource(const PointerEventSource& other) : ComponentT<PointerEventSource>(other) {}

    Observable<PointerEventData> OnPointerDownAsObservable() { return Stream(_down); }
    Observable<PointerEventData> OnPointerUpAsObservable() { return Stream(_up); }
    Observable<PointerEventData> OnBeginDragAsObservable() { return Stream(_beginDrag); }
    Observable<PointerEventData> OnEndDragAsObservable() { return Stream(_endDrag); }

    void OnPointerDown(const PointerEventData& data) override { Publish(_down, data); }
    void OnPointerUp(const PointerEventData& data) override { Publish(_up, data); }
    void OnBeginDrag(const PointerEventData& data) override { Publish(_beginDrag, data); }
    void OnDrag(const PointerEventData&) override {}
    void OnEndDrag(const PointerEventData& data) override { Publish(_endDrag, data); }

protected:
    void OnDestroy() override;

private:
    using Stream_ = std::shared_ptr<Subject<PointerEventData>>;
    static Observable<PointerEventData> Stream(Stream_& s) {
        if (!s) s = std::make_shared<Subject<PointerEventData>>();
        return s;
    }
    static void Publish(Stream_& s, const PointerEventData& data) {
        if (s) s->OnNext(data);
    }
    Stream_ _down, _up, _beginDrag, _endDrag;
};

}  // namespace engine
