#pragma once
// SIGINT and SIGTERM ask the running game to quit; the frame loop polls the request.
namespace app {

void InstallQuitSignalHandlers();
bool QuitSignalReceived();

}  // namespace app
