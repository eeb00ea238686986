#pragma once
// Keeps the current stage's grid centred on its board. The controller lays a grid with fewer columns than rows
// (or fewer rows than columns) out from the grid canvas's lower-left corner, in cells of the canvas's proportions;
// this shifts the frame that holds the grid, its tiles and the tutorial anchors so that the cells in use stand
// in the middle of the board, and fits the board (which stays put) around them.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "ingame/BrinvaleController.h"

namespace content {

class GridFrame : public engine::ComponentT<GridFrame> {
public:
    engine::Ref<ingame::BrinvaleController> controller;
    // Moved as one: the grid canvas, the tiles and the anchors live inside it.
    engine::Ref<engine::RectTransform> frame;
    // Centred where the frame stands at first; only resized.
    engine::Ref<engine::RectTransform> board;
    // The board's border around the cells, in reference pixels.
    float boardPadding = 30.0f;

    // The grid size last fitted; (0, 0) before the first stage.
    glm::ivec2 FittedSize() const { return _fitted; }
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Fit(glm::ivec2 size);
    glm::vec2 _home{0.0f};
    glm::ivec2 _fitted{0, 0};
};

}  // namespace content
