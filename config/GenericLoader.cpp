#include "config/GenericLoader.h"

#include <filesystem>
#include <system_error>

void GenericLoader::SetOutputDebugLog(bool /*needOutputDebugLog*/) { _outputDebugLog = false; }

void GenericLoader::DebugLog(const std::string& /*msg*/) {}

bool GenericLoader::Load(const std::string& pathContext) {
    // A directory is not a file; anything else that exists is left to the load step to read or refuse.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(pathContext, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        _errorCode = Define::ErrorCode::TargetNotFound;
        return false;
    }
    try {
        InheritedLoadLogic(pathContext);
    } catch (...) {
        _errorCode = Define::ErrorCode::ExceptionDetect;
        _exceptionResult = std::current_exception();
        return false;
    }
    _errorCode = Define::ErrorCode::NoError;
    return true;
}
