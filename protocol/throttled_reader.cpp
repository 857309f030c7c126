#include "throttled_reader.h"

#include <QIODevice>

#include <utility>

ThrottledReader::ThrottledReader(QIODevice* device, std::function<void(const QByteArray&)> handOver)
    : QObject(device)
    , device_(device)
    , handOver_(std::move(handOver)) {
    connect(device, &QIODevice::readyRead, this, &ThrottledReader::readWhileRoom);
}

void ThrottledReader::release(qint64 bytes) {
    outstanding_ -= bytes;
    readWhileRoom();
}

// Reading until a read comes back empty also lets a device whose bounded buffer was full fill
// it again: its next readyRead then follows.
void ThrottledReader::readWhileRoom() {
    while (outstanding_ < kWindowBytes) {
        const QByteArray piece = device_->read(qMin(kWindowBytes - outstanding_, kPieceBytes));
        if (piece.isEmpty())
            return;
        outstanding_ += piece.size();
        handOver_(piece);
    }
}
