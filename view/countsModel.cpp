/*
 * Turns statistics reports into time series, one or two for each area or line. add reads the
 * report's time, appends a point for each known row through seriesFor, trims what has left the
 * window and then signals once for the whole report. The series stay sorted by key and the points
 * by time; the binary searches and the count of radars depend on both. A series' revision grows
 * when its points change, so a view can tell which ones to redraw.
 */
#include "countsModel.h"

#include "diagnostic.h"

#include <QDateTime>

#include <algorithm>
#include <tuple>

namespace {

constexpr quint8 kLineType = 1;
constexpr quint8 kAreaType = 2;

// Both comparisons use this one order, so they cannot disagree. The address comes first, which
// keeps a radar's series side by side, as addressCount needs.
auto ordered(const CountsModel::Key& key) {
    return std::make_tuple(key.address, key.id, key.type, key.direction);
}

// The decoder writes the local time with microseconds; milliseconds are all a plot needs.
qint64 reportTimeMs(const QString& text) {
    // The first 23 characters are the date, a space and the time down to the milliseconds. Text
    // that does not parse gives -1, on which add drops the whole record.
    const QDateTime time =
        QDateTime::fromString(text.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return time.isValid() ? time.toMSecsSinceEpoch() : -1;
}

} // namespace

bool CountsModel::Key::operator<(const Key& other) const {
    return ordered(*this) < ordered(other);
}

bool CountsModel::Key::operator==(const Key& other) const {
    return ordered(*this) == ordered(other);
}

CountsModel::CountsModel(QObject* parent)
    : QObject(parent) {}

QString CountsModel::name(const Key& key) const {
    const QString shape = key.type == kAreaType            ? tr("区域%1").arg(key.id)
                          : key.direction == Direction::In ? tr("线%1 逆时针").arg(key.id)
                                                           : tr("线%1 顺时针").arg(key.id);
    // The names of existing series change when a second radar appears or the last but one goes, so
    // a name shown elsewhere has to be compared again.
    return addressCount() > 1 ? tr("雷达%1 %2").arg(QString::number(key.address), shape) : shape;
}

int CountsModel::pointCount() const {
    int count = 0;
    for (const Series& one : series_)
        count += one.points.size();
    return count;
}

quint32 CountsModel::highestCount() const {
    qreal highest = 0;
    for (const Series& one : series_) {
        for (const QPointF& point : one.points)
            highest = std::max(highest, point.y());
    }
    return quint32(highest);
}

void CountsModel::add(const StaticsRecord& record) {
    const qint64 timeMs = reportTimeMs(record.time);
    if (timeMs < 0) {
        morvik::printDiagnostic("CountsModel::add",
                                qPrintable(QStringLiteral("no time in \"%1\"").arg(record.time)));
        return;
    }
    bool added = false;
    for (const StaticsRow& row : record.rows) {
        if (row.type != kLineType && row.type != kAreaType)
            continue;
        append({record.address, row.type, row.id, Direction::In}, QPointF(timeMs, row.cntIn));
        if (row.type == kLineType)
            append({record.address, row.type, row.id, Direction::Out}, QPointF(timeMs, row.cntOut));
        added = true;
    }
    if (!added)
        return;
    // A report from a clock set back does not move the window back; if it is older than the
    // window, its points are dropped at once.
    newestMs_ = std::max(newestMs_, timeMs);
    dropPointsBefore(newestMs_ - kWindowMs);
    emit changed();
}

void CountsModel::breakLines() {
    for (Series& one : series_)
        one.breakBeforeNext = true;
}

// Points at 1, 2, 5 and 6 with a break at 5 give the pieces {1, 2} and {5, 6}. Several breaks
// passed before one point split only once, and a series without points gives one empty piece.
QVector<QVector<QPointF>> CountsModel::piecesOf(const Series& series) {
    QVector<QVector<QPointF>> pieces(1);
    auto nextBreak = series.breaks.cbegin();
    for (const QPointF& point : series.points) {
        bool breaksHere = false;
        while (nextBreak != series.breaks.cend() && point.x() >= *nextBreak) {
            breaksHere = true;
            ++nextBreak;
        }
        if (breaksHere && !pieces.last().isEmpty())
            pieces.append(QVector<QPointF>());
        pieces.last().append(point);
    }
    return pieces;
}

void CountsModel::clear() {
    series_.clear();
    // Otherwise reports after a clock set far back would be measured against the old newest time
    // and dropped.
    newestMs_ = -1;
    emit changed();
}

CountsModel::Series& CountsModel::seriesFor(const Key& key) {
    const auto at = std::lower_bound(series_.begin(), series_.end(), key,
                                     [](const Series& one, const Key& k) { return one.key < k; });
    if (at != series_.end() && at->key == key)
        return *at;
    // Inserting at the lower bound keeps the order. The reference holds only until series_ changes
    // again.
    return *series_.insert(at, Series{key, {}, 0, {}, false});
}

void CountsModel::append(const Key& key, QPointF point) {
    Series& one = seriesFor(key);
    // A clock set back would put a point before the last: it goes where its time says.
    const auto at = std::upper_bound(one.points.begin(), one.points.end(), point,
                                     [](QPointF p, QPointF q) { return p.x() < q.x(); });
    // The first point of a series begins a piece anyway, so it needs no break.
    if (one.breakBeforeNext && !one.points.isEmpty())
        one.breaks.insert(std::upper_bound(one.breaks.begin(), one.breaks.end(), point.x()),
                          point.x());
    one.breakBeforeNext = false;
    one.points.insert(at, point);
    ++one.revision;
}

void CountsModel::dropPointsBefore(qint64 cutoffMs) {
    for (Series& one : series_) {
        const auto kept = std::lower_bound(one.points.begin(), one.points.end(), cutoffMs,
                                           [](QPointF p, qint64 t) { return p.x() < t; });
        // Nothing dropped means no new revision, which spares the view a redraw.
        if (kept == one.points.begin())
            continue;
        one.points.erase(one.points.begin(), kept);
        // A break at or before the oldest point left has nothing before it to separate. If the
        // points 1 and 2 go and 5 stays, the break at 5 goes too.
        const qreal oldest = one.points.isEmpty() ? qreal(cutoffMs) : one.points.first().x();
        one.breaks.erase(std::remove_if(one.breaks.begin(), one.breaks.end(),
                                        [oldest](qreal at) { return at <= oldest; }),
                         one.breaks.end());
        ++one.revision;
    }
    series_.erase(std::remove_if(series_.begin(), series_.end(),
                                 [](const Series& one) { return one.points.isEmpty(); }),
                  series_.end());
}

int CountsModel::addressCount() const {
    int count = 0;
    // Counts the places where the address differs from the one before: 3, 3, 7 gives 2.
    for (int i = 0; i < series_.size(); ++i)
        count += i == 0 || series_[i].key.address != series_[i - 1].key.address;
    return count;
}
