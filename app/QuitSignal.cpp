/*
 * Turns SIGINT and SIGTERM into one sticky flag: the handler only stores 1, and nothing here sets
 * it back to zero.
 */
#include "app/QuitSignal.h"

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int) { g_quitSignal = 1; }

}  // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalReceived() { return g_quitSignal != 0; }

}  // namespace app
