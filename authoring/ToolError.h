#pragma once
// A fault the levels tool reports as its one line on standard error: the file (or folder, or FILE:ROW:COLUMN)
// and what is wrong.
#include <stdexcept>
#include <string>

namespace levels {

class ToolError : public std::runtime_error {
public:
    ToolError(const std::string& subject, const std::string& message) : std::runtime_error(subject + ": " + message) {}
};

}  // namespace levels
