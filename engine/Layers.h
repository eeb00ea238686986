#pragma once
// Named render and ray-cast layers of one world, and layer masks. The engine names its built-in layers; the
// game names the layers its scenes use when it starts (a world without them knows only the built-in names).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/World.h"

namespace engine {

class Layers : public WorldSystem {
public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    // What a ray hits when no mask is given: every layer but "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = Everything & ~(1u << IgnoreRaycast);

    explicit Layers(World& world);
    static Layers& Of(World& world) { return world.System<Layers>(); }

    // Names a layer that is not built in. Naming a layer again with the same name changes nothing; a layer
    // number outside 0..31, a built-in layer, an empty name or a name another layer has is refused with
    // std::invalid_argument.
    void Name(int layer, std::string_view name);
    // The layer number of a name, or -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // The name of a layer number, empty when unnamed.
    std::string_view LayerToName(int layer) const;
    // The mask of the named layers; unknown names add nothing.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, Count> _names;
};

}  // namespace engine
