#pragma once
// What the characters and the stage backgrounds play in their animator states: a rescued character cheers and
// leaves, a lost one sinks or cries, a lost stage darkens under a storm. Each pose is worked out from the state's
// normalized time, so a reaction looks the same however the frames fall.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Sprite.h"

namespace content {

// The parts of a character the reactions move: its figure (picture, stand and balloons), its picture inside it,
// and its bindings.
inline constexpr const char* kFigurePath = "Figure";
inline constexpr const char* kBodyPath = "Figure/Body";
inline constexpr const char* kOptionsPath = "Options";

// Shows `sprite` on the picture at `path` below the animator when the state is entered.
class ShowSpriteOnEnter final : public engine::StateMachineBehaviour {
public:
    ShowSpriteOnEnter(std::string path, std::shared_ptr<engine::Sprite> sprite);
    std::unique_ptr<engine::StateMachineBehaviour> Clone() const override;
    void OnStateEnter(engine::Animator& animator) override;

private:
    std::string _path;
    std::shared_ptr<engine::Sprite> _sprite;
};

// Activates (or deactivates) the object at `path` below the animator when the state is entered.
class SetActiveOnEnter final : public engine::StateMachineBehaviour {
public:
    SetActiveOnEnter(std::string path, bool active);
    std::unique_ptr<engine::StateMachineBehaviour> Clone() const override;
    void OnStateEnter(engine::Animator& animator) override;

private:
    std::string _path;
    bool _active;
};

// Moves the figure through one reaction over the state's length.
class FigureMotion final : public engine::StateMachineBehaviour {
public:
    enum class eKind {
        // Two hops, then up and away, shrinking to nothing.
        CheerAndLeave,
        // Down under the surface, shrinking as it goes.
        Sink,
        // Trembling on the spot, sobbing (the state loops).
        Cry,
    };
    explicit FigureMotion(eKind kind) : _kind(kind) {}
    std::unique_ptr<engine::StateMachineBehaviour> Clone() const override;
    void OnStateEnter(engine::Animator& animator) override;
    void OnStateUpdate(engine::Animator& animator) override;

    // The figure's local position offset and uniform scale at normalized time t.
    static glm::vec4 Pose(eKind kind, float t);

private:
    void Apply(engine::Animator& animator, float t) const;
    eKind _kind;
};

}  // namespace content
