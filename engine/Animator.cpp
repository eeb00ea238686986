/*
 * Runs a state machine whose current state is kept by name. SetTrigger only marks a hash as
 * pending; Update consumes it through a matching transition, enters the target state, advances the
 * time and handles the state's end. Enter is the one place where the state changes, for Play,
 * triggers, the default state and follow-on states alike. IdleFor mirrors Update's conditions, so
 * a change to one usually needs the other.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {

// Copying the states copies shared pointers, so each behaviour is cloned to keep the animators
// apart. The current state, its time and the triggers are not copied: the clone begins in its
// default state when enabled.
Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other),
      states(other.states),
      transitions(other.transitions),
      defaultState(other.defaultState),
      speed(other.speed) {
    for (auto& s : states)
        for (auto& b : s.behaviours) b = b ? std::shared_ptr<StateMachineBehaviour>(b->Clone()) : nullptr;
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, folded to a signed 32-bit value.
    uint32_t h = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended. Results can be negative:
    // an empty name gives -2128831035.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetTrigger(int hash) {
    // Bounded: an animator triggered every few frames for a whole session must not grow without end.
    if (_history.size() == kTriggerHistory) _history.erase(_history.begin());
    _history.push_back(hash);
    // A trigger set twice before it is consumed is pending once, though the history lists it
    // twice.
    if (std::find(_triggers.begin(), _triggers.end(), hash) == _triggers.end()) _triggers.push_back(hash);
}

void Animator::ResetTrigger(int hash) { std::erase(_triggers, hash); }

bool Animator::IsTriggerSet(int hash) const {
    return std::find(_triggers.begin(), _triggers.end(), hash) != _triggers.end();
}

AnimatorState* Animator::Find(std::string_view name) {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// An unknown name leaves the current state running. Entering the current state again restarts it.
// Name and time are set before the behaviours are told, so they already see the new state.
void Animator::Enter(std::string_view name, float normalizedTime) {
    AnimatorState* s = Find(name);
    if (!s) return;
    _current = s->name;
    _stateTime = normalizedTime * s->length;
    for (auto& b : s->behaviours)
        if (b) b->OnStateEnter(*this);
}

void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
    Enter(stateName, normalizedTime);
}

float Animator::NormalizedTime() const {
    // A state without length counts as finished (1); no current state gives 0.
    for (const auto& s : states)
        if (s.name == _current) return s.length > 0 ? _stateTime / s.length : 1.0f;
    return 0.0f;
}

double Animator::IdleFor() const {
    // Only triggers with a transition matter here, as Update leaves the others pending.
    for (const auto& t : transitions)
        if (IsTriggerSet(t.triggerHash)) return 0;
    const AnimatorState* s = nullptr;
    for (const auto& state : states)
        if (state.name == _current) s = &state;
    if (!s) return Time::kForever;
    const Time& time = GetWorld().GetTime();
    double idle = Time::kForever;
    for (const auto& b : s->behaviours)
        if (b) idle = std::min(idle, b->IdleFor(*this));
    // What a state shows it shows on entering it, so only moving on to the next state is work to wake for.
    if (!s->loop && !s->next.empty() && speed > 0)
        idle = std::min(idle, time.UnscaledSeconds((s->length - _stateTime) / speed));
    return idle;
}

void Animator::OnEnable() {
    // Enabling again later keeps the state and its time.
    if (_current.empty() && !defaultState.empty()) Enter(defaultState, 0.0f);
}

void Animator::Update() {
    // Transitions apply from whatever state is current. At most one is taken per update, the first
    // in list order; other triggers wait for the next update.
    for (const auto& t : transitions) {
        if (!IsTriggerSet(t.triggerHash)) continue;
        ResetTrigger(t.triggerHash);
        Enter(t.toState, 0.0f);
        break;
    }
    AnimatorState* s = Find(_current);
    if (!s) return;
    _stateTime += static_cast<float>(GetWorld().GetTime().DeltaTime()) * speed;
    for (auto& b : s->behaviours)
        if (b) b->OnStateUpdate(*this);
    // A looping state of length 1 at time 1.25 goes on at 0.25. A follow-on state starts at 0,
    // dropping the excess, and a last state holds at its end.
    if (_stateTime >= s->length) {
        if (s->loop && s->length > 0)
            _stateTime = std::fmod(_stateTime, s->length);
        else if (!s->next.empty())
            Enter(s->next, 0.0f);
        else
            _stateTime = s->length;
    }
}

}  // namespace engine
