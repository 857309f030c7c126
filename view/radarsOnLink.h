#pragma once

#include "countLabels.h"
#include "radarRoster.h"

#include <QObject>
#include <QPointer>
#include <QString>

class RadarChooser;

// What the live view makes of the radars that report on one link: which are heard and how often
// (the roster, listed by the chooser), which one is commanded (the chosen radar), and so what the
// table, the count labels and the tracks show. While one radar is heard everything shows as if it
// were alone on the link; while several are, targets are named and coloured after their radar, and
// the table and the counts show the chosen radar only.
class RadarsOnLink : public QObject {
    Q_OBJECT
public:
    RadarsOnLink(RadarChooser* chooser, QObject* parent);

    CountLabels& countLabels() { return countLabels_; }

    // The radar commanded, or -1 while no link is open.
    void setChosen(int address);
    int chosen() const { return chosen_; }

    // A report of the address.
    void noteReport(quint16 address);
    // Time passes: returns the addresses forgotten after a silence longer than silenceLimitMs.
    QVector<quint16> advance(qint64 ms, qint64 silenceLimitMs);
    // A new link: no radar counts as heard until it reports again; the addresses heard so far
    // are still forgotten after their silence.
    void restart();

    bool isShared() const { return roster_.isShared(); }
    // Whether the table and the counts show the address's reports.
    bool shows(quint16 address) const { return roster_.shows(address, chosen_); }
    // What leads the name of a target of the address: "2·" while several radars are heard.
    QString radarPrefix(quint16 address) const;
    // The radar's colour family for trackColor, kOneRadar while one radar is heard or for an
    // address not heard.
    int familyOf(quint16 address) const;
    // What the table and the counts are about: "雷达2" while several radars are heard, else empty.
    QString chosenRadarName() const;

    // Takes a statistics report of the address into the count labels.
    void takeStatistics(quint16 address, const QVector<StaticsRow>& rows);

signals:
    // The radars heard are others, or the chosen radar changed: names, colours and what the
    // table and the counts show follow.
    void shownRadarsChanged();
    // The table and the counts are now another radar's than before: what the table holds is no
    // longer what it should show. Follows shownRadarsChanged.
    void shownRadarReplaced();
    // The engineer chose another radar to command.
    void radarChosen(int address);

private:
    void showInChooser();
    void followShownRadars(bool shownRadarReplaced = false);

    RadarRoster roster_;
    CountLabels countLabels_;
    QPointer<RadarChooser> chooser_;
    int chosen_ = -1;
};
