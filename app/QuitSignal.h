#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal closed) ask the running game to quit, and so does a SIGPIPE sent by
// another process; the frame loop polls the request and quits as a window close does, saving first. A SIGPIPE
// the game raises itself, by writing to a closed log pipe, is ignored: the write fails and play goes on.
namespace app {

void InstallQuitSignalHandlers();
bool QuitSignalReceived();

}  // namespace app
