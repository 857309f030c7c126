#include "countClearing.h"

#include "commandScheduler.h"

#include <QDateTime>

namespace {

const QByteArray kClearOne = QByteArray::fromHex("1180");
const QByteArray kClearAll = QByteArray::fromHex("1280");
constexpr int kAddressOffset = 4;
constexpr int kCodeOffset = 8;
constexpr int kPayloadOffset = 10;

} // namespace

CountClearing::CountClearing(const CommandScheduler& scheduler, QObject* parent)
    : QObject(parent) {
    registerRunFactTypes();
    connect(&scheduler, &CommandScheduler::readySend, this, &CountClearing::takeSent);
    connect(&scheduler, &CommandScheduler::commandAnswered, this, &CountClearing::takeAnswer);
}

void CountClearing::takeSent(const QByteArray& frame) {
    if (frame.size() <= kPayloadOffset)
        return;
    const QByteArray code = frame.mid(kCodeOffset, 2);
    if (code != kClearOne && code != kClearAll)
        return;
    CountClearRow row;
    row.address = quint16(quint8(frame.at(kAddressOffset)) |
                          quint16(quint8(frame.at(kAddressOffset + 1)) << 8));
    if (code == kClearOne)
        row.number = quint8(frame.at(kPayloadOffset));
    sent = row;
}

void CountClearing::takeAnswer(const QByteArray& value, bool success) {
    const QByteArray code = value.left(2);
    if (!sent || (code != kClearOne && code != kClearAll))
        return;
    if (success) {
        sent->time = runTableTime(QDateTime::currentDateTime());
        emit cleared(*sent);
    }
    sent.reset();
}
