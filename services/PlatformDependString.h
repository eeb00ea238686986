#pragma once
#include <string>
#include <utility>

namespace services {

// A text that differs per phone platform (a service's app token).
class PlatformDependString {
public:
    PlatformDependString() = default;
    PlatformDependString(std::string iosValue, std::string androidValue)
        : _iosValue(std::move(iosValue)), _androidValue(std::move(androidValue)) {}

    const std::string& IOSValue() const { return _iosValue; }
    const std::string& AndroidValue() const { return _androidValue; }
    // The game is built for Android, so the Android value is the current one.
    const std::string& Current() const { return _androidValue; }

private:
    std::string _iosValue;
    std::string _androidValue;
};

}  // namespace services
