#pragma once
// A stage as the game reads it, for `brinvale-levels show`: grid size, the cells as the layout holds them, the
// items the stage builder would place and the rescue targets.
#include <nlohmann/json.hpp>

#include "config/ItemConfig.h"
#include "config/LevelDesignData.h"

namespace levels {

// {"size": [columns, rows], "cells": [[...], ...], "items": [{"x", "y", "type", "grade"}], "targets": [{"type",
// "grade", "logic"}], "scene": "..."}, with columns, rows and grades counted from 1 as the stage files write them;
// `lv` and `stage` from 0; the stage must exist.
nlohmann::ordered_json StageJson(const LevelDesignData& design, const ItemConfig& items, int lv, int stage);

}  // namespace levels
