#pragma once

#include <QByteArray>
#include <QVector>

namespace sim {

// Bytes the radar puts on the link, with what they are, so that faults hit only what they
// are meant for.
struct Transmission {
    enum class Kind {
        Reply,    // an answer frame (or the notice after an upgrade)
        Report,   // a target, statistics or heartbeat frame
        Transfer, // YMODEM control bytes of a firmware upgrade
    };
    Kind kind = Kind::Reply;
    QByteArray bytes;
};

using Transmissions = QVector<Transmission>;

} // namespace sim
