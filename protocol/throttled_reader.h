#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QIODevice;

// Reads what a link's byte stream brings, on the link's own thread, and hands it over to the
// receive parser on the GUI thread, but never more than a window of bytes that the parser has
// not taken yet. While the parser lags, further bytes wait in the device's own buffer, which its
// owner bounds, and in the system, which slows a TCP sender down: a flood of any size cannot
// fill the memory.
class ThrottledReader : public QObject {
    Q_OBJECT
public:
    // Bytes handed over and not yet taken, at most.
    static constexpr qint64 kWindowBytes = 256 * 1024;
    // The most handed over at once, and the most that the device should buffer itself (its
    // owner bounds the buffer: setReadBufferSize of a socket or a serial port).
    static constexpr qint64 kPieceBytes = 64 * 1024;

    // Belongs to the device and reads at every readyRead, handing each piece to `handOver`.
    ThrottledReader(QIODevice* device, std::function<void(const QByteArray&)> handOver);

public slots:
    // The receiving side has taken, or dropped, bytes handed over earlier.
    void release(qint64 bytes);

private:
    void readWhileRoom();

    QIODevice* device_;
    std::function<void(const QByteArray&)> handOver_;
    qint64 outstanding_ = 0;
};
