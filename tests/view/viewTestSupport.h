#pragma once

#include "appTestSupport.h"

#include <QByteArray>
#include <QVector>

struct StatisticsRow {
    quint8 type; // 1 line, 2 area
    quint8 id;
    quint32 countIn;
    quint32 countOut;
};

// A statistics report frame as a radar sends it.
QByteArray statisticsReport(quint16 address, const QVector<StatisticsRow>& rows);
