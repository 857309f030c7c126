/*
 * Gives the base its socket host first, because the assistant is built on that host.
 */
#include "NetThread.h"

#include "NetAssistant.h"

NetThread::NetThread(QObject* parent)
    : ThreadOwner(new NetSocketHost, QStringLiteral("network"), parent)
    , assistant_(new NetAssistant(socketHost(), this)) {}
