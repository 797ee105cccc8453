/*
 * Keeps the latest stop signal in a flag that ordinary code reads later, as a handler may do
 * little else.
 */
#include "app/stop_signal.h"

#include <signal.h>

namespace talkisle::app {

namespace {
volatile sig_atomic_t g_received = 0;

void onSignal(int sig) {
    g_received = sig;
}
}  // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume where they can, rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal::Received() {
    return g_received;
}

void StopSignal::Clear() {
    g_received = 0;
}

}  // namespace talkisle::app
