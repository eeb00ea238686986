/*
 * Builds the what() text as "location: message", with "/" for an empty location; the base class is
 * initialised first, so Describe reads both strings before they are moved.
 */
#include "config/JsonFormatError.h"

#include <utility>

namespace config {

namespace {

std::string Describe(const std::string& location, const std::string& message) {
    return (location.empty() ? std::string("/") : location) + ": " + message;
}

}  // namespace

JsonFormatError::JsonFormatError(std::string location, std::string message)
    : std::runtime_error(Describe(location, message)), _location(std::move(location)), _message(std::move(message)) {}

}  // namespace config
