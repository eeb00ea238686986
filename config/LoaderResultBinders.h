#pragma once
// The narrow views of a loader's outcome, so that a caller can ask any loader for its error code, its error,
// its text or its debug-output switch without knowing the loader's kind.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

class IErrorResultBinder {
public:
    virtual ~IErrorResultBinder() = default;
    virtual int32_t ErrorCode() const = 0;
    virtual bool HasError() const = 0;
};

class IExceptionResultBinder {
public:
    virtual ~IExceptionResultBinder() = default;
    // Null until a load step raises.
    virtual std::exception_ptr ExceptionResult() const = 0;
};

class IDebugLogOutput {
public:
    virtual ~IDebugLogOutput() = default;
    virtual bool OutputDebugLog() const = 0;
    virtual void SetOutputDebugLog(bool needOutputDebugLog) = 0;
    virtual void DebugLog(const std::string& msg) = 0;
};

class IStringResultBinder {
public:
    virtual ~IStringResultBinder() = default;
    // Null until a load succeeds.
    virtual const std::optional<std::u16string>& StringResult() const = 0;
};
