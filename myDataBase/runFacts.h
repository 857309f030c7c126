#pragma once

// The rows that tell what a run knew besides its reports: a radar's configuration (RADAR_CONFIG),
// the health of the run's links (LINK_HEALTH), the clearing of counts (COUNT_CLEAR) and the site of
// a site run (SITE, SITE_RADAR). They cross to the database thread by value; registerRunFactTypes()
// must run once before the first queued connection carries one.

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QVector>

#include <optional>

struct RadarConfigRow {
    QString time; // as every table of a run stores it: "yyyy-MM-dd hh:mm:ss.zzz", local time
    quint16 address = 0;
    QByteArray config; // the text of a configuration file
};

// The run's cumulative figures: reports decoded (target, statistics and heartbeat), frames
// dropped for their CRC, resynchronisations, summed over every link of the run, and the times a
// TCP client's connection was made again.
struct LinkHealthRow {
    QString time;
    quint64 reports = 0;
    quint64 crcFailures = 0;
    quint64 resyncs = 0;
    quint64 reconnections = 0;

    // Whether the figures, whatever the time, are the same.
    bool sameFigures(const LinkHealthRow& other) const;
};

// The radar's people counts cleared on the engineer's command, as the radar confirmed it.
struct CountClearRow {
    QString time;
    quint16 address = 0;
    int number = kEveryNumber; // the area or line cleared

    static constexpr int kEveryNumber = -1; // every area and line of the radar
};

// One radar of a site run: its number in the run (what the ADDRESS columns hold for it), and
// where it is reached and stands as the site file said when the run began.
struct SiteRadarRow {
    int radar = 0;
    QString name;
    QString link;
    quint16 address = 0; // its own, on its link
    double x = 0;
    double y = 0;
    double headingDeg = 90;
    bool mirror = false;
};

// The site of a site run: the SITE row and the SITE_RADAR rows.
struct SiteRunRows {
    QString name;
    QString file; // the site file
    struct Plan {
        QString image; // absolute
        double metresPerPixel = 0;
        QPointF originPixel;
    };
    std::optional<Plan> plan;
    QVector<SiteRadarRow> radars;
};

Q_DECLARE_METATYPE(RadarConfigRow)
Q_DECLARE_METATYPE(CountClearRow)
Q_DECLARE_METATYPE(LinkHealthRow)
Q_DECLARE_METATYPE(SiteRunRows)

void registerRunFactTypes();
// A moment as the run tables store it.
QString runTableTime(const QDateTime& at);
