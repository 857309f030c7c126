#pragma once

#include "people_counter.h"
#include "radar_frame.h"

#include <QVector>

namespace sim {

struct TargetRow {
    quint8 id = 0;
    float vx = 0;
    float vy = 0;
    float x = 0;
    float y = 0;

    bool operator==(const TargetRow& other) const {
        return id == other.id && vx == other.vx && vy == other.vy && x == other.x && y == other.y;
    }
};

// Reports with more rows than fit one frame are split over several frames that share the stream
// number and the total count; an empty report is one frame without rows.
QVector<QByteArray> targetReportFrames(quint16 address, quint16 stream,
                                       const QVector<TargetRow>& rows, int maxRowsPerFrame);
QVector<QByteArray> statisticsReportFrames(quint16 address, quint16 stream,
                                           const QVector<CountRow>& rows, int maxRowsPerFrame);
QByteArray heartbeatFrame(quint16 address, quint32 number);

} // namespace sim
