#include "config/GenericLoader.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

void GenericLoader::SetOutputDebugLog(bool /*needOutputDebugLog*/) { _outputDebugLog = false; }

void GenericLoader::DebugLog(const std::string& /*msg*/) {}

namespace {

// Only a path that leads nowhere is a missing file; a path that cannot be followed (no permission, a loop of
// links, a name too long) is the load's error.
bool IsMissing(const std::error_code& ec) {
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

}  // namespace

bool GenericLoader::Load(const std::string& pathContext) {
    try {
        // The file system would read a path with a NUL byte only up to that byte, that is another file.
        if (pathContext.empty() || pathContext.find('\0') != std::string::npos)
            throw std::invalid_argument("malformed path '" + pathContext.substr(0, pathContext.find('\0')) +
                                        "': empty or with a NUL byte");
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(pathContext, ec);
        if (ec && !IsMissing(ec)) throw std::filesystem::filesystem_error("cannot reach the file", pathContext, ec);
        // A directory is not a file; anything else that exists is left to the load step to read or refuse.
        if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
            _errorCode = Define::ErrorCode::TargetNotFound;
            return false;
        }
        InheritedLoadLogic(pathContext);
    } catch (...) {
        _errorCode = Define::ErrorCode::ExceptionDetect;
        _exceptionResult = std::current_exception();
        return false;
    }
    _errorCode = Define::ErrorCode::NoError;
    return true;
}
