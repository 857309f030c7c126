#pragma once

#include "frame_scanner.h"
#include "runFacts.h"

#include <QObject>
#include <QPointer>

class QTimer;
class morvik_Protocol;
class processMorvikData;

// The link health of a whole run, for its database: the reports decoded, the frames its receive
// parsers dropped for their CRC and their resynchronisations, summed over every link the run
// used, and the reconnections of a TCP client or a serial device. The figures never start again
// from zero. They are sampled once a second and announced as a LINK_HEALTH row when they changed,
// and once more at the end of a run that had a link. Lives on the thread of the links' parsers.
class RunHealth : public QObject {
    Q_OBJECT
public:
    explicit RunHealth(QObject* parent = nullptr);

    // Counts the target reports, statistics reports and heartbeats the decoder announces.
    void countReportsOf(const processMorvikData* decoder);
    // A link has become current: its parser's counts are added from now on.
    void watch(morvik_Protocol* protocol);
    // The current link has closed.
    void unwatch();
    // The figures so far.
    LinkHealthRow figures() const;
    // The run ends: the last row, stamped now, if the run ever had a link.
    void finish();

public slots:
    void countReconnection();

signals:
    void changed(const LinkHealthRow& row);

private:
    void countReport();
    void sample();
    // Takes the current parser's counts, which stay once it has gone.
    void takeParserCounts();

    QTimer* sampler;
    QPointer<morvik_Protocol> protocol;
    StreamHealth atWatch;  // the current parser's counts when it became current
    StreamHealth lastSeen; // and when last sampled
    StreamHealth ofClosedLinks;
    quint64 reports = 0;
    quint64 reconnections = 0;
    bool hadLink = false;
    LinkHealthRow announced;
};
