#include "flow/TrackingEvent.h"

#include <fmt/format.h>

namespace flow {

std::string TrackingEvent::GetLevelKey(int level) {
    // The sign goes in front of the padded digits, as the level keys were always written.
    if (level < 0) return "-" + fmt::format("{:03d}", -static_cast<int64_t>(level));
    return fmt::format("{:03d}", level);
}

}  // namespace flow
