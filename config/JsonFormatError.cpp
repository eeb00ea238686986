#include "config/JsonFormatError.h"

#include <utility>

#include "engine/Log.h"

namespace config {

namespace {

// Control characters of the asset are escaped, so that a NUL in a name does not cut the message short when it is
// read as a C string.
std::string Describe(const std::string& location, const std::string& message) {
    return engine::Log::Printable((location.empty() ? std::string("/") : location) + ": " + message);
}

}  // namespace

JsonFormatError::JsonFormatError(std::string location, std::string message)
    : std::runtime_error(Describe(location, message)), _location(std::move(location)), _message(std::move(message)) {}

}  // namespace config
