/*
 * Turns a signal into an ordinary Qt event: onSignal() writes a byte to one end of a socket pair,
 * and the notifier on the other end calls onNotified(), which emits quitting() and then quits. The
 * handler finds its socket through a static member, so only one instance may exist at a time.
 */
#include "quit_on_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>

namespace sim {

int QuitOnSignal::writeEnd_ = -1;

namespace {

const int kSignals[] = {SIGINT, SIGTERM};

void setHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

} // namespace

QuitOnSignal::QuitOnSignal(QObject* parent)
    : QObject(parent) {
    int ends[2];
    // Non-blocking, so a full socket cannot hang the handler.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        qFatal("morvik-sim: cannot create the signal socket pair");
    readEnd_.reset(ends[0]);
    writeEndOwner_.reset(ends[1]);
    writeEnd_ = ends[1];

    notifier_ = new QSocketNotifier(readEnd_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignal::onNotified);
    // Installed last, when writeEnd_ is already valid for the handler.
    for (const int signalNumber : kSignals)
        setHandler(signalNumber, &QuitOnSignal::onSignal);
}

QuitOnSignal::~QuitOnSignal() {
    // Handlers go first, so none runs with writeEnd_ at -1.
    for (const int signalNumber : kSignals)
        setHandler(signalNumber, SIG_DFL);
    writeEnd_ = -1;
}

void QuitOnSignal::onSignal(int signalNumber) {
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd_, &byte, 1);
}

void QuitOnSignal::onNotified() {
    char byte = 0;
    if (::read(readEnd_.get(), &byte, 1) == 1) {
        emit quitting(byte);
        QCoreApplication::quit();
    }
}

} // namespace sim
