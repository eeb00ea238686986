/*
 * Runs the start-up of the social, ad, attribution and analytics services in a test world and
 * checks it mainly through the lines the clients log. AppRun ties a world to a data directory and
 * an asset folder, so a test can repeat a run on the same data or take the settings assets away.
 * From there the tests follow two paths: with good settings every service starts in a fixed order,
 * and with missing or malformed ones the error is logged and the remaining steps still run. The
 * last tests exercise the token type, the social service and the consent listener on their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "services/AdMediationClient.h"
#include "services/AdMediationSettings.h"
#include "services/AnalyticsInitializer.h"
#include "services/AnalyticsIntegration.h"
#include "services/AttributionClient.h"
#include "services/AttributionIntegration.h"
#include "services/AttributionSettings.h"
#include "services/SecondaryAnalyticsClient.h"
#include "services/ServiceStartup.h"
#include "services/SocialIntegration.h"
#include "tests/testkit/Harness.h"

namespace {

std::filesystem::path ShippedAssets() { return testkit::SourceDir() / "content" / "assets"; }

// One run of the application: a world on a data directory, its first scene loaded.
struct AppRun {
    // The folder is taken by value and moved on into the world's options. The scene is empty, so
    // the service lines in the log come from what the test calls, not from scene objects.
    explicit AppRun(const std::filesystem::path& dataDir, std::filesystem::path assets = ShippedAssets())
        : h(Options(dataDir, std::move(assets))) {
        h.World().RegisterScene("System", [](engine::World&, engine::Scene&) {});
        h.World().LoadScene("System");
    }
    static engine::WorldOptions Options(const std::filesystem::path& dataDir, std::filesystem::path assets) {
        engine::WorldOptions o;
        o.dataDir = dataDir;
        o.assetRoot = std::move(assets);
        return o;
    }
    // The service clients' lines, in order.
    std::vector<std::string> ServiceCalls() {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start of the text, so a line that mentions a
        // tag further on is left out. The four tags differ, so no line is added twice.
        for (const auto& line : h.Log().Lines())
            for (const char* tag : {"[Social]", "[AdMediation]", "[Attribution]", "[SecondaryAnalytics]"})
                if (line.text.rfind(tag, 0) == 0) out.push_back(line.text);
        return out;
    }
    // Counts exactly, which ExpectError does not: a declared fragment is satisfied by one matching
    // line or by many.
    int ErrorLinesStartingWith(const std::string& prefix) {
        int n = 0;
        for (const auto& line : h.Log().Lines())
            if (line.channel == engine::eLogChannel::Error && line.text.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    testkit::Harness h;
    // Bound to the world inside h, so h must stay declared above it: members are initialised in
    // order of declaration.
    engine::World& w = h.World();
};

TEST(AnalyticsInitializer, StartsTheServicesInTheirOrderOncePerRun) {
    testkit::TempDir dir;
    AppRun run(dir.Path());
    services::RunOnApplicationLoaded(run.w);
    // The second call must add nothing; the list below holds each line once, and the comparison
    // covers the whole list.
    services::RunOnApplicationLoaded(run.w);
    const std::string userId = run.w.DeviceId();
    // The key and the token appear only by their length: the Android token compared below has 29
    // characters, as the attribution line says. The user id is logged in full and equals the
    // device id, since this data directory holds no stored one yet.
    const std::vector<std::string> expected = {
        "[Social] Init",
        "[Social] ActivateApp",
        "[AdMediation] ShowMediationDebugger",
        "[AdMediation] SetSdkKey (32 characters)",
        "[AdMediation] SetUserId " + userId,
        "[AdMediation] InitializeSdk",
        std::string("[Attribution] Start appToken=(29 characters) environment=production logLevel=info ") +
            "allowSuppressLogLevel=true sendInBackground=true",
        "[SecondaryAnalytics] Initialize",
    };
    EXPECT_EQ(run.ServiceCalls(), expected);
    EXPECT_EQ(services::AttributionClient::Of(run.w).Config().appToken, "placeholder-android-app-token")
        << "the Android token is the one used";
    EXPECT_TRUE(services::SocialIntegration::Initialized(run.w));
    EXPECT_TRUE(services::AttributionIntegration::Initialized(run.w));
    EXPECT_TRUE(services::AnalyticsIntegration::Initialized(run.w));
    // ASSERT rather than EXPECT, because the next line dereferences the result and a null must end
    // the test here.
    ASSERT_NE(run.w.Find("AttributionService"), nullptr);
    EXPECT_NE(run.w.Find("AttributionService")->GetComponent<services::AttributionServiceBehaviour>(), nullptr);
    ASSERT_NE(run.w.Find("SecondaryAnalyticsService"), nullptr);
    EXPECT_NE(run.w.Find("SecondaryAnalyticsService")->GetComponent<services::SecondaryAnalyticsServiceBehaviour>(),
              nullptr);
}

TEST(AnalyticsInitializer, KeysAndTokensNeverReachTheLog) {
    testkit::TempDir dir;
    AppRun run(dir.Path());
    services::AnalyticsInitializer::Initialize(run.w);
    // The secrets are read from the same settings the start-up uses, so the check follows the
    // asset when its values change.
    EXPECT_FALSE(run.h.Log().Contains(services::AdMediationSettings::Get(run.w)->SdkKey()));
    EXPECT_FALSE(run.h.Log().Contains(services::AttributionSettings::Get(run.w)->AppToken().AndroidValue()));
    EXPECT_TRUE(services::AdMediationClient::Of(run.w).HasSdkKey()) << "the key still reaches the client";
}

TEST(AnalyticsInitializer, AdUserIdIsStoredOnFirstRunAndKeptOnTheNext) {
    testkit::TempDir dir;
    std::string firstId;
    {
        // The block ends this run before the next one starts on the same directory. The
        // preferences file is read inside it, while the world is still alive, so a save made only
        // at quit would not be seen.
        AppRun first(dir.Path());
        services::AnalyticsInitializer::Initialize(first.w);
        firstId = services::AdMediationClient::Of(first.w).UserId();
        EXPECT_EQ(firstId, first.w.DeviceId());
        std::ifstream prefs(dir.Path() / "prefs.json");
        ASSERT_TRUE(prefs) << "the preferences are saved at once, not only at quit";
        EXPECT_EQ(nlohmann::json::parse(prefs)[services::AnalyticsInitializer::AdUserIdKey], firstId);
    }
    // The device id file going away shows that the id comes back from the stored preference.
    std::filesystem::remove(dir.Path() / "device-id");
    AppRun second(dir.Path());
    services::AnalyticsInitializer::Initialize(second.w);
    // Shows that the second run really made a new device id; only then does the match below prove
    // that the user id came from the preferences.
    EXPECT_NE(second.w.DeviceId(), firstId);
    EXPECT_EQ(services::AdMediationClient::Of(second.w).UserId(), firstId);
}

TEST(AnalyticsInitializer, AnEmptyStoredUserIdIsReplacedByTheDeviceId) {
    testkit::TempDir dir;
    AppRun run(dir.Path());
    // A stored but empty id counts as none: the device id goes to the client and also overwrites
    // the empty preference.
    run.w.GetPreferences().SetString(services::AnalyticsInitializer::AdUserIdKey, "");
    services::AnalyticsInitializer::Initialize(run.w);
    EXPECT_EQ(services::AdMediationClient::Of(run.w).UserId(), run.w.DeviceId());
    EXPECT_EQ(run.w.GetPreferences().GetString(services::AnalyticsInitializer::AdUserIdKey), run.w.DeviceId());
}

TEST(AnalyticsInitializer, MissingSettingsAssetsAreReportedOnceAndStartUpGoesOn) {
    testkit::TempDir dir;
    testkit::TempDir noAssets;
    AppRun run(dir.Path(), noAssets.Path());
    // One fragment covers the error lines of both assets; the exact count for each is checked
    // further down.
    run.h.ExpectError("no settings asset at");
    services::AnalyticsInitializer::Initialize(run.w);
    EXPECT_EQ(services::AdMediationSettings::Get(run.w), nullptr);
    EXPECT_EQ(services::AttributionSettings::Get(run.w), nullptr);
    // The start-up and the Get above both asked for the asset, yet one line is allowed, so a
    // failed lookup must not be reported again.
    EXPECT_EQ(run.ErrorLinesStartingWith("[AdMediationSettings] no settings asset at Settings/AdMediationSettings"), 1);
    EXPECT_EQ(run.ErrorLinesStartingWith("[AttributionSettings] no settings asset at Settings/AttributionSettings"), 1);
    // Six of the eight lines of a full start: the SDK key and attribution start lines are gone,
    // and the others keep their order.
    const std::vector<std::string> expected = {
        "[Social] Init",
        "[Social] ActivateApp",
        "[AdMediation] ShowMediationDebugger",
        "[AdMediation] SetUserId " + run.w.DeviceId(),
        "[AdMediation] InitializeSdk",
        "[SecondaryAnalytics] Initialize",
    };
    EXPECT_EQ(run.ServiceCalls(), expected) << "the steps that need a missing asset are left out";
}

// The settings file to write, its broken content, and the part of the error line that must name
// the fault.
struct BadSettingsCase {
    const char* file;
    const char* text;
    const char* reason;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const BadSettingsCase& c, std::ostream* os) { *os << c.file << ": " << c.reason; }

class MalformedSettings : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(MalformedSettings, AreReportedWithTheReasonAndStartUpGoesOn) {
    const BadSettingsCase c = GetParam();
    testkit::TempDir dir;
    testkit::TempDir assets;
    // An ofstream creates no folders, so Settings must exist first. The temporary stream closes at
    // the end of its statement, which puts the text on disk before the world starts.
    std::filesystem::create_directories(assets.Path() / "Settings");
    std::ofstream(assets.Path() / "Settings" / c.file) << c.text;
    AppRun run(dir.Path(), assets.Path());
    // Only the one file is there: the other settings asset is missing.
    run.h.ExpectError(c.reason);
    run.h.ExpectError("no settings asset at");
    services::AnalyticsInitializer::Initialize(run.w);
    EXPECT_TRUE(services::AdMediationClient::Of(run.w).IsInitialized());
    EXPECT_TRUE(services::AnalyticsIntegration::Initialized(run.w));
}

// A value of the wrong type is reported by its path in the JSON, a text that does not parse by
// line and column. In the second case the brace, the quoted key, the colon and the space take 1 +
// 9 + 1 + 1 = 12 columns, so the input ends at column 13; in the third the number starts there,
// and 1e400 is beyond the range of a double. The last case shows that an absent Android value is
// refused like one of the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSettings,
    ::testing::Values(BadSettingsCase{"AdMediationSettings.json", "{\"_sdkKey\": 42}",
                                      "AdMediationSettings.json at /_sdkKey: \"_sdkKey\" must be a string)"},
                      BadSettingsCase{"AdMediationSettings.json",
                                      "{\"_sdkKey\": ", "AdMediationSettings.json at line 1, column 13: "},
                      BadSettingsCase{
                          "AdMediationSettings.json", "{\"_sdkKey\": 1e400}",
                          "AdMediationSettings.json at line 1, column 13: number overflow parsing '1e400')"},
                      BadSettingsCase{"AttributionSettings.json", "{\"_appToken\": \"abc\"}",
                                      "AttributionSettings.json at /_appToken: \"_appToken\" must be an object)"},
                      BadSettingsCase{"AttributionSettings.json", "{\"_appToken\": {\"_iosValue\": \"i\"}}",
                                      "at /_appToken/_androidValue: \"_androidValue\" must be a string)"}));

TEST(PlatformDependString, CurrentIsTheAndroidValue) {
    // The two values differ, so Current cannot pass by returning the iOS one.
    const auto settings = services::AttributionSettings::Parse(
        R"({"_appToken": {"_iosValue": "ios-token", "_androidValue": "android-token"}})");
    EXPECT_EQ(settings.AppToken().IOSValue(), "ios-token");
    EXPECT_EQ(settings.AppToken().AndroidValue(), "android-token");
    EXPECT_EQ(settings.AppToken().Current(), "android-token");
}

TEST(SocialIntegration, ASecondStartOnlyReportsAnotherActivation) {
    testkit::TempDir dir;
    AppRun run(dir.Path());
    services::SocialIntegration::Initialize(run.w);
    services::SocialIntegration::Initialize(run.w);
    EXPECT_EQ(run.ServiceCalls(),
              (std::vector<std::string>{"[Social] Init", "[Social] ActivateApp", "[Social] ActivateApp"}));
}

TEST(AnalyticsConsentListener, EveryAnswerRunsTheActionAndNoActionIsFine) {
    using Answer = void (services::AnalyticsConsentListener::*)();
    for (Answer answer : {&services::AnalyticsConsentListener::OnTrackingNotDetermined,
                          &services::AnalyticsConsentListener::OnTrackingRestricted,
                          &services::AnalyticsConsentListener::OnTrackingDenied,
                          &services::AnalyticsConsentListener::OnTrackingAuthorized}) {
        // A fresh listener for each answer, so no action is left from the one before. The first
        // call runs with no action set. The count of 1 also shows that registering after an answer
        // does not run the action by itself.
        services::AnalyticsConsentListener listener;
        (listener.*answer)();
        int runs = 0;
        listener.WhenInitialized([&] { ++runs; });
        (listener.*answer)();
        EXPECT_EQ(runs, 1);
    }
}

}  // namespace
