#pragma once
#include <functional>

namespace services {

// Hears the answer to the app-tracking consent request and then runs one action, whatever the answer was.
class AnalyticsConsentListener {
public:
    void WhenInitialized(std::function<void()> action) { _onInitialized = std::move(action); }

    void OnTrackingNotDetermined() { Run(); }
    void OnTrackingRestricted() { Run(); }
    void OnTrackingDenied() { Run(); }
    void OnTrackingAuthorized() { Run(); }

private:
    void Run() {
        if (_onInitialized) _onInitialized();
    }
    std::function<void()> _onInitialized;
};

}  // namespace services
