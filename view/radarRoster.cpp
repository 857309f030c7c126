/*
 * Counts the reports of each address and derives from them which radars are heard and at what
 * rate. noteReport adds an unknown address and ends its silence; advance, told how much time has
 * passed, takes the rates and then drops the entries silent too long. Entries keep the order of
 * their first report.
 */
#include "radarRoster.h"

#include <algorithm>

bool RadarRoster::noteReport(quint16 address) {
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [address](const Entry& one) { return one.address == address; });
    if (entry == entries_.end()) {
        entries_.append(Entry{address});
        // Appending may move the storage, so the iterator is taken again.
        entry = entries_.end() - 1;
    }
    entry->silentMs = 0;
    ++entry->reportsInSample;
    // The count stops at the threshold, so the third report returns true and the fourth false.
    if (entry->isHeard())
        return false;
    ++entry->reports;
    return entry->isHeard();
}

RadarRoster::Passage RadarRoster::advance(qint64 ms, qint64 silenceLimitMs) {
    Passage passage;
    sinceSampleMs_ += ms;
    if (sinceSampleMs_ >= kSampleMs) {
        for (Entry& entry : entries_) {
            // Divides by the time that really passed: 12 reports in 1200 ms give 10 per second.
            entry.reportsPerSecond = entry.reportsInSample * 1000.0 / sinceSampleMs_;
            entry.reportsInSample = 0;
        }
        sinceSampleMs_ = 0;
        passage.sampled = true;
    }
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        entry->silentMs += ms;
        if (entry->silentMs <= silenceLimitMs) {
            ++entry;
            continue;
        }
        passage.forgotten << entry->address;
        // Must be read before erase ends the entry.
        passage.heardChanged |= entry->isHeard();
        entry = entries_.erase(entry);
    }
    return passage;
}

void RadarRoster::restart() {
    for (Entry& entry : entries_) {
        // Nobody counts as heard from here on, until three more reports.
        entry.reports = 0;
        entry.reportsInSample = 0;
        entry.reportsPerSecond = 0;
    }
}

QVector<RadarRoster::Radar> RadarRoster::heard() const {
    QVector<Radar> radars;
    for (const Entry& entry : entries_) {
        if (entry.isHeard())
            radars.append({entry.address, entry.reportsPerSecond});
    }
    return radars;
}

bool RadarRoster::isShared() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& entry) { return entry.isHeard(); }) > 1;
}
