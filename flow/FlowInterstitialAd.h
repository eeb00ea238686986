/*
 * Passes control straight through: Run records a result and publishes the flow on the attached
 * stream within the same call. The subscriber reads ResultAd to choose the next step and may
 * dispose this flow before Run returns.
 */
#pragma once
// The interstitial-ad step after a won level. No advertisement is requested here: the step always reports
// that it was skipped.
#include <cstdint>
#include <memory>

#include "engine/Rx.h"
#include "flow/Flow.h"

namespace flow {

class FlowInterstitialAd final : public Flow {
public:
    enum class eInterstitialAdResult : int32_t {
        NotRunningYet = 0,
        Skipped = 1,
        Timeout = 2,
        NotAvailable = 3,
        AllWatch = 4,
        ErrorDetect = 5,
    };
    using AdStateSubject = engine::Subject<std::shared_ptr<FlowInterstitialAd>>;

    FlowInterstitialAd& AttachAdStateSubject(std::shared_ptr<AdStateSubject> subject) {
        _adStateSubject = std::move(subject);
        return *this;
    }
    eInterstitialAdResult ResultAd() const { return _resultAd; }

    void Run() override {
        // Set before Finished publishes, because the manager goes on to the result screen only
        // when it reads Skipped.
        _resultAd = eInterstitialAdResult::Skipped;
        Finished();
    }
    void Finished() override {
        // Without an attached stream nothing is published and the chain stays here.
        if (_adStateSubject) _adStateSubject->OnNext(SelfAs<FlowInterstitialAd>());
    }
    const char* FlowName() const override { return "FlowInterstitialAd"; }

protected:
    void DisposeFlow() override { DisposeIfPresent(_adStateSubject); }

private:
    std::shared_ptr<AdStateSubject> _adStateSubject;
    eInterstitialAdResult _resultAd = eInterstitialAdResult::NotRunningYet;
};

}  // namespace flow
