/*
 * Turns changes in the roster and in the chosen radar into what the chooser, the count labels and
 * the receivers of its signals show. Reports and passing time go to the roster first; if the
 * radars heard then differ, followShownRadars refreshes the chooser and emits the signals. Count
 * labels are switched before that, so receivers find them up to date. Prefixes, families and the
 * chosen radar's name apply only while the link is shared.
 */
#include "radarsOnLink.h"

#include "radarChooser.h"
#include "radarColors.h"

#include <algorithm>
#include <array>

RadarsOnLink::RadarsOnLink(RadarChooser* chooser, QObject* parent)
    : QObject(parent)
    , chooser_(chooser) {
    // The pick is only passed on; chosen_ changes when setChosen is called.
    connect(chooser, &RadarChooser::radarChosen, this, &RadarsOnLink::radarChosen);
}

void RadarsOnLink::setChosen(int address) {
    if (address == chosen_)
        return;
    chosen_ = address;
    if (address >= 0 && isShared())
        countLabels_.showRadar(quint16(address));
    followShownRadars(isShared());
}

void RadarsOnLink::noteReport(quint16 address) {
    // Read before the roster takes the report, to tell the step from one radar to two from a third
    // one joining.
    const bool wasShared = isShared();
    if (!roster_.noteReport(address))
        return;
    // A second radar heard: the table and the labels show the chosen radar's from now on.
    const bool nowShared = !wasShared && isShared();
    if (nowShared && chosen_ >= 0)
        countLabels_.showRadar(quint16(chosen_));
    followShownRadars(nowShared);
}

QVector<quint16> RadarsOnLink::advance(qint64 ms, qint64 silenceLimitMs) {
    const RadarRoster::Passage passage = roster_.advance(ms, silenceLimitMs);
    if (passage.heardChanged)
        followShownRadars();
    else if (passage.sampled)
        showInChooser();
    return passage.forgotten;
}

void RadarsOnLink::restart() {
    const bool wasShared = isShared();
    roster_.restart();
    if (wasShared)
        followShownRadars();
    else
        showInChooser();
}

QString RadarsOnLink::radarPrefix(quint16 address) const {
    return isShared() ? QString::number(address) + QChar(0x00B7) : QString();
}

int RadarsOnLink::familyOf(quint16 address) const {
    if (!isShared())
        return kOneRadar;
    // A radar keeps its family from run to run and whoever else reports: radar 1 the first,
    // radar 2 the second, and so on around; a family taken by a lower address goes to the next
    // one free.
    QVector<quint16> addresses;
    for (const RadarRoster::Radar& radar : roster_.heard())
        addresses << radar.address;
    // Lower addresses pick first, so the order of the reports does not matter. With 1, 2 and 7
    // heard, 1 gets family 0, 2 gets 1, and 7 finds both taken and gets 2.
    std::sort(addresses.begin(), addresses.end());
    std::array<bool, kRadarFamilies> taken{};
    for (const quint16 heard : qAsConst(addresses)) {
        // Adding kRadarFamilies - 1 rather than subtracting 1 keeps address 0 from giving a
        // negative index; it gets 5.
        int family = (heard + kRadarFamilies - 1) % kRadarFamilies;
        // The bound ends the search when every family is taken: a seventh radar then shares one.
        for (int tries = 1; taken[size_t(family)] && tries < kRadarFamilies; ++tries)
            family = (family + 1) % kRadarFamilies;
        taken[size_t(family)] = true;
        if (heard == address)
            return family;
    }
    return kOneRadar;
}

QString RadarsOnLink::chosenRadarName() const {
    return isShared() && chosen_ >= 0 ? tr("雷达%1").arg(chosen_) : QString();
}

void RadarsOnLink::takeStatistics(quint16 address, const QVector<StaticsRow>& rows) {
    // Noted first, so that a report which makes the link shared is already judged by shows() as on
    // a shared link.
    noteReport(address);
    countLabels_.take(address, rows, shows(address));
}

void RadarsOnLink::showInChooser() {
    if (!chooser_)
        return;
    const QVector<RadarRoster::Radar> heard = roster_.heard();
    QVector<int> families;
    for (const RadarRoster::Radar& radar : heard)
        families << familyOf(radar.address);
    chooser_->showRadars(heard, families, chosen_);
}

void RadarsOnLink::followShownRadars(bool shownRadarReplaced) {
    showInChooser();
    emit shownRadarsChanged();
    // The parameter hides the signal of the same name, hence this->.
    if (shownRadarReplaced)
        emit this->shownRadarReplaced();
}
