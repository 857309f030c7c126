/*
 * Lays out a statistics report body in little-endian order, with twelve bytes for each row, and
 * has radarFrame wrap it for the given address.
 */
#include "viewTestSupport.h"

#include <QDataStream>

QByteArray statisticsReport(quint16 address, const QVector<StatisticsRow>& rows) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8(0x93) << quint8(0x00) << quint16(1) << quint8(rows.size()) << quint8(rows.size());
    for (const StatisticsRow& row : rows)
        out << row.type << row.id << quint16(0) << row.countIn << row.countOut;
    return radarFrame(address, body);
}
