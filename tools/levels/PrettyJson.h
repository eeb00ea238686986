#pragma once
// JSON laid out for people reading diffs of the level asset: one member per line, but short arrays of plain
// values (vectors) on one line.
#include <nlohmann/json.hpp>
#include <string>

namespace levels {

std::string PrettyJson(const nlohmann::json& value);

}  // namespace levels
