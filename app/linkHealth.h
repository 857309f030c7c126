#pragma once

#include "frame_scanner.h"
#include "statusField.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>

class QTimer;
class morvik_Protocol;
class processMorvikData;

// The status bar's field on the health of the open link: the reports decoded per second, the
// frames the receive parser dropped for their CRC, the times it skipped bytes to find a frame
// again, and for a TCP client or a serial link how often its connection was made again (when
// last, in its tool tip). The figures start from zero for every link that becomes current and on
// "清空"; the rate and the parser's counts are sampled once a second.
class LinkHealth : public StatusField {
    Q_OBJECT
public:
    struct Figures {
        double reportsPerSecond = 0;
        quint64 crcFailures = 0;
        quint64 resyncs = 0;
        int reconnections = 0;
        QDateTime lastReconnection; // invalid before the first
    };

    // The field yields room to its neighbours down to minimumWidth, and takes the room they
    // leave up to what its text needs.
    LinkHealth(int minimumWidth, QWidget* parent);

    // Counts the target reports, statistics reports and heartbeats that the decoder announces.
    void countReportsOf(const processMorvikData* decoder);
    // A link has become current, its figures start from zero. `reconnects`: it is a TCP client,
    // which connects again when its connection is lost, or a serial link, which opens its
    // device again when it comes back.
    void watch(morvik_Protocol* protocol, bool reconnects);
    // No link is open: the field is empty.
    void unwatch();
    // The figures of the present link back to zero.
    void reset();
    // What the field shows.
    const Figures& figures() const { return shown; }

public slots:
    void countReconnection(const QDateTime& at);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool isWatching() const;
    void countReport();
    void sample();
    void takeParserCounts();
    // The figures and the tool tip in the current language.
    void showFigures();
    void showToolTip();

    QTimer* sampler;
    QElapsedTimer sinceSample;
    QPointer<morvik_Protocol> protocol;
    bool reconnects = false;
    StreamHealth atReset; // the parser's counts when the figures last started from zero
    qint64 reportsSinceSample = 0;
    Figures shown;
};
