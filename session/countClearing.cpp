/*
 * Pairs each clearing command the scheduler sends with its answer. The row read from the frame
 * waits in `sent`, which holds one command at a time, until a success completes and emits it.
 */
#include "countClearing.h"

#include "commandCatalogue.h"
#include "commandScheduler.h"

#include <QDateTime>

namespace {

constexpr int kAddressOffset = 4;
constexpr int kCodeOffset = 8;
constexpr int kPayloadOffset = 10;

bool isClearing(quint16 code) {
    return code == commandCode::clearCounts || code == commandCode::clearAllCounts;
}

} // namespace

CountClearing::CountClearing(const CommandScheduler& scheduler, QObject* parent)
    : QObject(parent) {
    registerRunFactTypes();
    connect(&scheduler, &CommandScheduler::readySend, this, &CountClearing::takeSent);
    connect(&scheduler, &CommandScheduler::commandAnswered, this, &CountClearing::takeAnswer);
}

void CountClearing::takeSent(const QByteArray& frame) {
    // Guarantees that the first payload byte, read below as the number, is there.
    if (frame.size() <= kPayloadOffset)
        return;
    const quint16 code = commandCatalogue::codeOf(frame.mid(kCodeOffset, 2));
    if (!isClearing(code))
        return;
    CountClearRow row;
    // Low byte first: 01 02 is address 0x0201.
    row.address = quint16(quint8(frame.at(kAddressOffset)) |
                          quint16(quint8(frame.at(kAddressOffset + 1)) << 8));
    // Clearing all counts leaves the row's number at its default.
    if (code == commandCode::clearCounts)
        row.number = quint8(frame.at(kPayloadOffset));
    sent = row;
}

void CountClearing::takeAnswer(const QByteArray& value, bool success) {
    if (!sent || !isClearing(commandCatalogue::codeOf(value)))
        return;
    if (success) {
        // The row carries the time of the answer, not of the sending.
        sent->time = runTableTime(QDateTime::currentDateTime());
        emit cleared(*sent);
    }
    // A refusal ends the wait too, and a second answer finds nothing to report.
    sent.reset();
}
