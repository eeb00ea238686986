#pragma once
// A data file that does not have the expected shape: where (a JSON pointer such as "/configs/2/itemType", or
// a line and column for text that is not JSON at all) and what.
#include <stdexcept>
#include <string>

namespace config {

class JsonFormatError : public std::runtime_error {
public:
    JsonFormatError(std::string location, std::string message);
    const std::string& Location() const { return _location; }
    const std::string& Message() const { return _message; }

private:
    std::string _location;
    std::string _message;
};

}  // namespace config
