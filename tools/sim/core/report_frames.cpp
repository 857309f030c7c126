/*
 * Builds the frames of target, statistics and heartbeat reports. For the first two, splitReport
 * cuts the rows into portions, puts a small header before each, lets the row type choose the
 * appendRow overload and wraps the payload with encodeFrame. A heartbeat is a single frame with
 * its 32-bit number.
 */
#include "report_frames.h"

#include "byte_order.h"

namespace sim {
namespace {

void appendRow(QByteArray& payload, const TargetRow& row) {
    appendU8(payload, row.id);
    // The three zero bytes put the floats at offset 4 and make the row 20 bytes long.
    payload.append(3, '\0');
    appendF32(payload, row.vx);
    appendF32(payload, row.vy);
    appendF32(payload, row.x);
    appendF32(payload, row.y);
}

void appendRow(QByteArray& payload, const CountRow& row) {
    appendU8(payload, quint8(row.type));
    appendU8(payload, row.number);
    // Padding again, so that the counters start at offset 4 of a 12-byte row.
    payload.append(2, '\0');
    appendU32(payload, row.countIn);
    appendU32(payload, row.countOut);
}

// Payload per frame: stream u16, total u8, rows in this frame u8, then the rows.
template <typename Row>
QVector<QByteArray> splitReport(quint16 address, quint16 command, quint16 stream,
                                const QVector<Row>& rows, int maxRowsPerFrame) {
    QVector<QByteArray> frames;
    int first = 0;
    // The test comes last so that an empty report still yields its one frame.
    do {
        // At least one row is taken even if the limit is 0 or negative, otherwise the loop would
        // never end. Five rows with a limit of 2 give frames of 2, 2 and 1.
        const int count = qMin(qMax(1, maxRowsPerFrame), rows.size() - first);
        QByteArray payload;
        appendU16(payload, stream);
        appendU8(payload, quint8(rows.size()));
        appendU8(payload, quint8(count));
        for (int i = first; i < first + count; ++i)
            appendRow(payload, rows[i]);
        frames.append(encodeFrame({address, command, payload}));
        first += count;
    } while (first < rows.size());
    return frames;
}

} // namespace

QVector<QByteArray> targetReportFrames(quint16 address, quint16 stream,
                                       const QVector<TargetRow>& rows, int maxRowsPerFrame) {
    return splitReport(address, command::TargetReport, stream, rows, maxRowsPerFrame);
}

QVector<QByteArray> statisticsReportFrames(quint16 address, quint16 stream,
                                           const QVector<CountRow>& rows, int maxRowsPerFrame) {
    return splitReport(address, command::StatisticsReport, stream, rows, maxRowsPerFrame);
}

QByteArray heartbeatFrame(quint16 address, quint32 number) {
    QByteArray payload;
    appendU32(payload, number);
    return encodeFrame({address, command::Heartbeat, payload});
}

} // namespace sim
