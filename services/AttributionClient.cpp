/*
 * Keeps a copy of the start configuration, marks the service as started and logs the settings in
 * one line. AttributionIntegration reads the started flag to skip a second start; Start itself
 * replaces the configuration each time it is called.
 */
#include "services/AttributionClient.h"

#include <fmt/format.h>

namespace services {

namespace {

const char* LogLevelName(eAttributionLogLevel level) {
    // Without a default case, a compiler that checks enum switches can point out a level added
    // without a name.
    switch (level) {
        case eAttributionLogLevel::Verbose:
            return "verbose";
        case eAttributionLogLevel::Debug:
            return "debug";
        case eAttributionLogLevel::Info:
            return "info";
        case eAttributionLogLevel::Warn:
            return "warn";
        case eAttributionLogLevel::Error:
            return "error";
        case eAttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value outside the named levels, such as one cast from an integer.
    return "unknown";
}

}  // namespace

void AttributionClient::Start(const AttributionConfig& config) {
    _config = config;
    _started = true;
    _world.GetLog().Info(fmt::format(
        "[Attribution] Start appToken=({} characters) environment={} logLevel={} allowSuppressLogLevel={} "
        "sendInBackground={}",
        config.appToken.size(), config.environment == eAttributionEnvironment::Production ? "production" : "sandbox",
        LogLevelName(config.logLevel), config.allowSuppressLogLevel, config.sendInBackground));
}

}  // namespace services
