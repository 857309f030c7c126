/*
 * Carries signals to the event loop through a pipe: onSignal writes a byte, the notifier wakes the
 * loop, and readPipe emits interrupted once per byte. The write end is static because a signal
 * handler receives no object, so one instance at a time can be served.
 */
#include "interruptSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

int InterruptSignals::pipeWriteEnd = -1;

namespace {

const int kHandledSignals[] = {SIGINT, SIGTERM};

void handleWith(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kHandledSignals)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace

InterruptSignals::InterruptSignals(QObject* parent)
    : QObject(parent) {
    // Non-blocking, so that a full pipe cannot stall the handler and readPipe's loop ends once the
    // pipe is empty.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without the pipe the signals keep their default: they end the tool
    pipeWriteEnd = pipeEnds[1];
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &InterruptSignals::readPipe);
    handleWith(&InterruptSignals::onSignal);
}

InterruptSignals::~InterruptSignals() {
    if (pipeWriteEnd < 0)
        return;
    // The default handling comes back before the pipe closes, so the handler is not left with a
    // closed descriptor.
    handleWith(SIG_DFL);
    pipeWriteEnd = -1;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

void InterruptSignals::onSignal(int signalNumber) {
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeWriteEnd, &byte, 1);
}

void InterruptSignals::readPipe() {
    char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1)
        emit interrupted();
}
