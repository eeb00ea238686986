#pragma once
// The three level-event steps of the screen chain: a level started, completed or failed. Each carries the event
// kind, the 1-based level and the try count, and finishes at once when run; the in-game controller sends the
// analytics events themselves.
#include <memory>

#include "engine/Rx.h"
#include "flow/Flow.h"
#include "flow/TrackingEvent.h"

namespace flow {

// The fields and the running shared by the three; Self is the concrete flow published on the finished stream.
template <class Self>
class FlowLevelEventBase : public Flow {
public:
    Self& AttachEventType(TrackingEventType eventType) {
        _eventType = eventType;
        return static_cast<Self&>(*this);
    }
    Self& AttachEventKey(int eventKey) {
        _eventKey = eventKey;
        return static_cast<Self&>(*this);
    }
    TrackingEventType EventType() const { return _eventType; }
    int EventKey() const { return _eventKey; }
    int LvTryCount() const { return _lvTryCount; }

protected:
    FlowLevelEventBase() : _finishedSubject(std::make_shared<engine::Subject<std::shared_ptr<Self>>>()) {}
    // Publishes through `publish`; a subscriber's failure becomes the error of the finished stream. When a
    // subscriber has already replaced (and so disposed) this step, the failure goes on up as it is, so that
    // its own message reaches whoever reports it.
    template <class F>
    void RunGuarded(F&& publish) {
        try {
            publish();
        } catch (...) {
            if (!_finishedSubject || _finishedSubject->IsDisposed()) throw;
            _finishedSubject->OnError(std::current_exception());
        }
    }
    void PublishSelf() { _finishedSubject->OnNext(this->template SelfAs<Self>()); }
    void DisposeFlow() override { DisposeIfPresent(_finishedSubject); }

    std::shared_ptr<engine::Subject<std::shared_ptr<Self>>> _finishedSubject;
    TrackingEventType _eventType = TrackingEventType::Undefined;
    int _eventKey = 0;
    int _lvTryCount = 0;
};

class FlowLevelStartedEvent final : public FlowLevelEventBase<FlowLevelStartedEvent> {
public:
    FlowLevelStartedEvent& AttachLvTryCount(int lvTryCount) {
        _lvTryCount = lvTryCount;
        return *this;
    }
    std::shared_ptr<engine::Subject<std::shared_ptr<FlowLevelStartedEvent>>> OnFinishedObserver() const {
        return _finishedSubject;
    }
    void Run() override {
        RunGuarded([this] { Finished(); });
    }
    void Finished() override { PublishSelf(); }
    const char* FlowName() const override { return "FlowLevelStartedEvent"; }
};

class FlowLevelCompletedEvent final : public FlowLevelEventBase<FlowLevelCompletedEvent> {
public:
    FlowLevelCompletedEvent& AttachEventAttemptNum(int lvTryCount) {
        _lvTryCount = lvTryCount;
        return *this;
    }
    engine::Observable<std::shared_ptr<FlowLevelCompletedEvent>> OnFinished() const {
        return _finishedSubject->AsObservable();
    }
    void Run() override {
        RunGuarded([this] { Finished(); });
    }
    void Finished() override { PublishSelf(); }
    const char* FlowName() const override { return "FlowLevelCompletedEvent"; }
};

class FlowLevelFailedEvent final : public FlowLevelEventBase<FlowLevelFailedEvent> {
public:
    FlowLevelFailedEvent& AttachEventAttemptNum(int lvTryCount) {
        _lvTryCount = lvTryCount;
        return *this;
    }
    std::shared_ptr<engine::Subject<std::shared_ptr<FlowLevelFailedEvent>>> OnFinishedSubject() const {
        return _finishedSubject;
    }
    // Publishes directly; Finished does nothing for this step.
    void Run() override {
        RunGuarded([this] { PublishSelf(); });
    }
    void Finished() override {}
    const char* FlowName() const override { return "FlowLevelFailedEvent"; }
};

}  // namespace flow
