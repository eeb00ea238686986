#pragma once
#include <cstdint>
#include <string_view>

namespace ingame {

// Where the in-game controller is in its level: starting up, playing, or showing a result.
enum class eOperationStep : int32_t {
    BootIn = 0,
    Playing = 1,
    Result = 2,
};

constexpr std::string_view OperationStepName(eOperationStep step) {
    switch (step) {
        case eOperationStep::BootIn:
            return "BootIn";
        case eOperationStep::Playing:
            return "Playing";
        case eOperationStep::Result:
            return "Result";
    }
    return "BootIn";
}

}  // namespace ingame
