/*
 * Keeps a table of 32 names indexed by layer number, in which an empty string marks an unnamed
 * layer. The constructor fills the built-in slots, and Name fills a free one at most once.
 * NameToLayer scans the table, and GetMask builds on it to turn names into bits.
 */
#include "engine/Layers.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

namespace {

bool IsBuiltIn(int layer) {
    return layer == Layers::Default || layer == Layers::TransparentFX || layer == Layers::IgnoreRaycast ||
           layer == Layers::Water || layer == Layers::UI;
}

}  // namespace

Layers::Layers(World& /*world*/) {
    _names[Default] = "Default";
    _names[TransparentFX] = "TransparentFX";
    _names[IgnoreRaycast] = "Ignore Raycast";
    _names[Water] = "Water";
    _names[UI] = "UI";
}

void Layers::Name(int layer, std::string_view name) {
    if (layer < 0 || layer >= Count) throw std::invalid_argument(fmt::format("layer {} is not in 0..31", layer));
    if (name.empty()) throw std::invalid_argument(fmt::format("layer {} needs a name", layer));
    const std::string& current = _names[static_cast<size_t>(layer)];
    // Tested before the refusals below, so repeating a name passes even for a built-in layer:
    // Name(5, "UI") just returns.
    if (current == name) return;
    if (IsBuiltIn(layer))
        throw std::invalid_argument(fmt::format("layer {} is the built-in layer \"{}\"", layer, current));
    if (const int other = NameToLayer(name); other >= 0)
        throw std::invalid_argument(fmt::format("the name \"{}\" is already layer {}", name, other));
    if (!current.empty()) throw std::invalid_argument(fmt::format("layer {} is already named \"{}\"", layer, current));
    _names[static_cast<size_t>(layer)] = name;
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed slots are empty strings; without this test an empty name would match the first of
    // them, layer 3 in a new table.
    if (name.empty()) return -1;
    for (size_t i = 0; i < _names.size(); ++i)
        if (_names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string_view Layers::LayerToName(int layer) const {
    if (layer < 0 || layer >= Count) return {};
    return _names[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    // Layer l owns bit l: "Water" (4) and "UI" (5) give 16 | 32 = 48.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

}  // namespace engine
