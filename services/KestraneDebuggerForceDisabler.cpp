/*
 * Passes the scene's start on to AnalyticsClient, which logs the hide request.
 */
#include "services/KestraneDebuggerForceDisabler.h"

#include "services/AnalyticsClient.h"

namespace services {

void KestraneDebuggerForceDisabler::Start() { AnalyticsClient::Of(GetWorld()).HideDebugPanel(); }

}  // namespace services
