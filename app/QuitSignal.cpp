#include "app/QuitSignal.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace app {

namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int signal, siginfo_t* info, void*) {
    // The kernel raises SIGPIPE in the writing process itself, with that process as its sender.
    if (signal == SIGPIPE && (!info || info->si_code != SI_USER || info->si_pid == ::getpid())) return;
    g_quitSignal = 1;
}

}  // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_sigaction = OnQuitSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(signal, &action, nullptr);
}

bool QuitSignalReceived() { return g_quitSignal != 0; }

}  // namespace app
