#pragma once

#include "morvik_records.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// Every radar of a site, reached over its link: what a window or a recorder of the site is told
// of them, and how it commands one of them. A radar is named by its index in Site::radars. Links
// are opened at once and each is opened again on its own after a failure or a silence, so that a
// dead link never holds up the others; radars sharing a link share its one connection.
class SiteLinks : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens every link of the site.
    virtual void start() = 0;
    // Queues a frame for `radar` on its link (built with that radar's address); false when its
    // link is not open. On a link shared by several radars the frame goes out in that radar's
    // turn, so that nothing the link's session adds on its own (the start of output after a
    // burst) carries another radar's address.
    virtual bool queue(int radar, const QByteArray& frame) = 0;
    // Whether the radar's link is open and the radar reports.
    virtual bool isOnline(int radar) const = 0;

signals:
    // The radar's link opened and it reports, or its link failed or it fell silent.
    void onlineChanged(int radar, bool online);
    // The rows of each target frame, each row once with its report's stream number (a report
    // split over frames comes in parts of one stream number); a report of nobody as a record
    // without rows.
    void targetsReported(int radar, const TargetRecord& record);
    // The rows of each statistics frame, once.
    void statisticsReported(int radar, const StaticsRecord& record);
    // An area or line of the radar, as read from it when it came online or as it confirmed a
    // write (type 0: none).
    void shapeReported(int radar, const AreaLineRecord& record);
    // The radar answered a frame queued for it (`value`: the command code with its first payload
    // byte), or never answered it.
    void commandAnswered(int radar, const QByteArray& value, bool success);
    void commandGivenUp(int radar, const QByteArray& value);
    // A line for the log: a link failed, opened again, a radar could not be read.
    void logged(const QString& line);
};
