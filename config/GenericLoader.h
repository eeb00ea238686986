#pragma once
// A loader runs one load step on a path and turns the outcome into a Define::ErrorCode: TargetNotFound when no
// file is there (the step does not run), ExceptionDetect with the error kept when the step raises or the path
// cannot be used (malformed, or not followed for want of permission), NoError otherwise. The error never leaves Load.
// The kept error and a subclass's result stay from the last load that set them; ErrorCode tells which outcome is
// current.
#include <cstdint>
#include <exception>
#include <string>

#include "common/DefineErrorCode.h"
#include "config/LoaderResultBinders.h"

class GenericLoader : public IErrorResultBinder, public IExceptionResultBinder, public IDebugLogOutput {
public:
    int32_t ErrorCode() const override { return _errorCode; }
    bool HasError() const override { return _errorCode != Define::ErrorCode::NoError; }
    std::exception_ptr ExceptionResult() const override { return _exceptionResult; }
    // The loaders' debug output is always off.
    bool OutputDebugLog() const override { return _outputDebugLog; }
    void SetOutputDebugLog(bool needOutputDebugLog) override;
    void DebugLog(const std::string& msg) override;

    virtual bool Load(const std::string& pathContext);

protected:
    GenericLoader() = default;
    virtual void InheritedLoadLogic(const std::string& pathContext) = 0;

private:
    int32_t _errorCode = Define::ErrorCode::NoError;
    bool _outputDebugLog = false;
    std::exception_ptr _exceptionResult;
};
