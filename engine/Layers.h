#pragma once
// Named render and ray-cast layers, and layer masks.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int GrabItem = 6;
    static constexpr int ItemBackgroundGrid = 7;
    static constexpr int Ground = 8;
    static constexpr int ThrowItem = 9;
    static constexpr uint32_t Everything = 0xFFFFFFFFu;

    // The layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer number, empty when unnamed.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
