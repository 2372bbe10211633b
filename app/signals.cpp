/*
 * A signal handler may only do very little, so it just writes one byte into one end of a socket
 * pair. A notifier on the other end wakes the event loop, and the window is closed there, outside
 * the handler.
 */
#include "app/signals.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>

#include "app/mainform.h"

namespace quor {

namespace {
int signalFds[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(signalFds[0], &c, 1);
}
}  // namespace

void closeOnTerminationSignals(QWidget* mainWindow) {
    // The pair is made once; if it cannot be made, no handler is installed and both signals keep
    // their default action.
    if (signalFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalFds) != 0) return;
    auto* notifier = new QSocketNotifier(signalFds[1], QSocketNotifier::Read, mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, mainWindow, [mainWindow] {
        char c;
        // Reading the byte empties the socket, so the notifier does not fire again for the same
        // signal.
        [[maybe_unused]] ssize_t n = ::read(signalFds[1], &c, 1);
        // Nobody is there to answer a question about unsaved work.
        if (auto* form = qobject_cast<TMainForm*>(mainWindow)) form->closeUnattended();
        else mainWindow->close();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // System calls cut short by the signal are resumed instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

}  // namespace quor
