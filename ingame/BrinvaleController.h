#pragma once
// The in-game controller: plays one level of the design data in its scene. It builds every stage's background
// and characters, builds the current stage's grid, turns the gestures into grab, drag and drop, judges merges
// and rescues, moves the camera from stage to stage and opens the result panels, whose buttons publish the
// outcome streams of InGameBehaviour.
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "ingame/InGameBehaviour.h"
#include "ingame/eOperationStep.h"
#include "input/SwipeGesture.h"

namespace ingame {

class BackgroundBehaviour;
class GrabItemBehaviour;
class ItemBackgroundGridBehaviour;
class ProgressStone;
class SharkActorItemBehaviour;

class BrinvaleController : public engine::ComponentT<BrinvaleController, InGameBehaviour> {
public:
    // Set in the scene.
    engine::Ref<engine::RectTransform> gridCanvasRoot;
    engine::Ref<GrabItemBehaviour> sourceGrid;
    engine::Ref<ProgressStone> progress;
    // When set, a failing drop brings the shark; when not, the characters play their failed animation.
    engine::Ref<SharkActorItemBehaviour> sharkController;
    std::vector<engine::Ref<engine::Animator>> rescueActorSource;
    std::vector<engine::Ref<BackgroundBehaviour>> backgroundSources;
    engine::Ref<engine::Transform> buildingRoot;
    engine::Ref<engine::GameObject> backgroundGridRoot;
    // The two tiles of the cell checkerboard.
    std::vector<engine::Ref<ItemBackgroundGridBehaviour>> itemBgSource;
    engine::Ref<engine::RectTransform> tutorialCenterAnchor;
    engine::Ref<engine::RectTransform> tutorialDropAnchor;
    engine::Ref<engine::RectTransform> tutorialMergeAnchor;
    engine::Ref<input::SwipeGesture> swipeGesture;
    engine::Ref<engine::Canvas> itemCanvas;
    engine::Ref<engine::RectTransform> tutorialFinger;

    // Asks for the level to be played again, as the failure panel's retry button does.
    void RestartScene() override;
};

}  // namespace ingame
