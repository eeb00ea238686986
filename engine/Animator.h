#pragma once
// Animators: a small state machine of named states with lengths, triggers (by name hash) that move to a state,
// state behaviours told when a state is entered and updated, and playing a state at a normalized time.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Animator;

// Code attached to an animator state (created per animator, so it may keep state).
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual std::unique_ptr<StateMachineBehaviour> Clone() const = 0;
    virtual void OnStateEnter(Animator& /*animator*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/) {}
    // How long, in unscaled seconds, OnStateUpdate has nothing to do (see Component::IdleFor); a behaviour
    // that counts time there says when it next acts.
    virtual double IdleFor(const Animator& /*animator*/) const { return Time::kForever; }
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    // When not empty, the state moves on to this one after playing once.
    std::string next;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorTransition {
    int triggerHash = 0;
    std::string toState;
};

class Animator : public ComponentT<Animator> {
public:
    Animator() = default;
    // Clones get their own copies of the state behaviours.
    Animator(const Animator& other);

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    float speed = 1.0f;

    static int StringToHash(std::string_view name);

    void SetTrigger(int hash);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool IsTriggerSet(int hash) const;
    // Plays a state on layer 0 from a normalized time (0 start, 1 end).
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    const std::string& CurrentStateName() const { return _current; }
    float NormalizedTime() const;
    // The last kTriggerHistory triggers set, oldest first, for tests and debugging.
    const std::vector<int>& TriggerHistory() const { return _history; }
    static constexpr size_t kTriggerHistory = 64;
    void Describe(nlohmann::json& fields) const override;

protected:
    void OnEnable() override;
    void Update() override;
    double IdleFor() const override;

private:
    AnimatorState* Find(std::string_view name);
    void Enter(std::string_view name, float normalizedTime);
    std::string _current;
    float _stateTime = 0;
    std::vector<int> _triggers;
    std::vector<int> _history;
};

}  // namespace engine
