/*
 * Loads a recorded run from an SQLite file into memory. readRunDatabase() opens the file and
 * passes a RunReader to readTables(), which runs one query per table and collects the rows in a
 * StoredRun; RecordedRun::fromStored() then turns these into the run to play. The reader's
 * callbacks rely on column positions, so a query and its callback must be changed together. The
 * first failure ends the reading and the partly filled StoredRun is discarded.
 */
#include "run_database.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace sim {
namespace {

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;

// The console stores the time of a record as local time to the millisecond,
// "2024-03-05 14:07:09.123"; only the distances between records matter here.
std::optional<qint64> millisecondsOf(const QString& text) {
    constexpr int kLength = 23;
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss.zzz"));
    // The length is tested first, so text[10] is never reached in a shorter string. It also
    // rejects text with anything after the milliseconds.
    if (text.size() != kLength || text[10] != QLatin1Char(' ') || !date.isValid() ||
        !time.isValid())
        return std::nullopt;
    // Counting whole days keeps distances right across midnight: 23:59:59.900 and 00:00:00.100 on
    // the next day are 200 ms apart. For 14:07:09.123 the part within the day is 50829123.
    return date.toJulianDay() * kMsPerDay + time.msecsSinceStartOfDay();
}

// Runs queries on a connection it does not own and writes failures into the caller's string, so
// both must outlive it. Every query must select the time as column 0 and the address as column 1.
class RunReader {
public:
    RunReader(sqlite3* connection, QString& error)
        : connection_(connection)
        , error_(error) {}

    // Runs the query and hands each row to `takeRow` with the time and address of its record;
    // false, with the reason in the error text, when the query or a row's time fails.
    bool readRows(const char* sql,
                  const std::function<void(qint64, quint16, sqlite3_stmt*)>& takeRow) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(connection_, sql, -1, &raw, nullptr) != SQLITE_OK)
            return failed();
        const Statement statement(raw);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
            // A NULL time gives a null pointer, which becomes an empty string and is then refused
            // as a bad record time.
            const QString timeText =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
            const std::optional<qint64> atMs = millisecondsOf(timeText);
            if (!atMs) {
                error_ = QStringLiteral("bad record time \"%1\"").arg(timeText);
                return false;
            }
            takeRow(*atMs, quint16(sqlite3_column_int(raw, 1)), raw);
        }
        // The loop also ends on an error such as a lock that outlasts the busy timeout; only
        // SQLITE_DONE means that all rows were seen.
        return step == SQLITE_DONE || failed();
    }

private:
    bool failed() {
        error_ = QString::fromUtf8(sqlite3_errmsg(connection_));
        return false;
    }

    sqlite3* connection_;
    QString& error_;
};

quint16 streamOf(sqlite3_stmt* row) {
    return quint16(sqlite3_column_int(row, 2));
}

float floatOf(sqlite3_stmt* row, int column) {
    return float(sqlite3_column_double(row, column));
}

quint32 countOf(sqlite3_stmt* row, int column) {
    // Read as 64 bits, because an unsigned count such as 3000000000 does not fit a signed 32-bit
    // integer.
    return quint32(sqlite3_column_int64(row, column));
}

CountRow countRowOf(sqlite3_stmt* row, quint32 countOut) {
    return {ZoneType(sqlite3_column_int(row, 3)), quint8(sqlite3_column_int(row, 4)),
            countOf(row, 5), countOut};
}

bool readTables(RunReader& reader, StoredRun& run) {
    // The queries are chained with &&, so a failing one keeps the later ones from running and its
    // reason stays in the error text.
    return reader.readRows(
               "SELECT TIME, ADDRESS, STREAMNUM, ID, X, Y, VX, VY FROM TARGET ORDER BY rowid",
               [&run](qint64 atMs, quint16 address, sqlite3_stmt* row) {
                   // The initializer order differs from the SELECT: columns 6 and 7, VX and VY,
                   // come before 4 and 5, X and Y.
                   const TargetRow target{quint8(sqlite3_column_int(row, 3)), floatOf(row, 6),
                                          floatOf(row, 7), floatOf(row, 4), floatOf(row, 5)};
                   run.targets.append({atMs, address, streamOf(row), target});
               }) &&
           reader.readRows(
               "SELECT TIME, ADDRESS, STREAMNUM, TYPE, ID, COUNT "
               "FROM STATISTICS_AREA ORDER BY rowid",
               [&run](qint64 atMs, quint16 address, sqlite3_stmt* row) {
                   // Areas have a single COUNT column, so the second count is a fixed 0; lines
                   // fill it from CLOCKWISE.
                   run.areaCounts.append({atMs, address, streamOf(row), countRowOf(row, 0)});
               }) &&
           reader.readRows("SELECT TIME, ADDRESS, STREAMNUM, TYPE, ID, ANTICLOCKWISE, CLOCKWISE "
                           "FROM STATISTICS_LINE ORDER BY rowid",
                           [&run](qint64 atMs, quint16 address, sqlite3_stmt* row) {
                               run.lineCounts.append({atMs, address, streamOf(row),
                                                      countRowOf(row, countOf(row, 6))});
                           }) &&
           reader.readRows("SELECT TIME, ADDRESS, STREAMNUM FROM BREATH ORDER BY rowid",
                           [&run](qint64 atMs, quint16 address, sqlite3_stmt* row) {
                               // Here STREAMNUM is kept at 32 bits, not cut to 16 as streamOf()
                               // does for the other tables.
                               run.heartbeats.append({atMs, address, countOf(row, 2)});
                           });
}

} // namespace

std::optional<RecordedRun> readRunDatabase(const QString& path, QString& error) {
    const auto fail = [&](const QString& reason) {
        error = QStringLiteral("%1: %2").arg(path, reason);
        return std::nullopt;
    };
    // SQLite opens a missing file read-only without complaint and finds no tables in it.
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("no such file"));
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Takes ownership before the result is checked, because SQLite usually hands out a handle even
    // when opening fails, and that handle must be closed too.
    const Connection connection(raw);
    if (opened != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(raw)));
    sqlite3_busy_timeout(raw, 5000); // the console may be committing to it right now

    StoredRun stored;
    QString reason;
    RunReader reader(raw, reason);
    if (!readTables(reader, stored))
        return fail(reason);
    RecordedRun run = RecordedRun::fromStored(stored);
    // Tables that exist but hold nothing to play are an error as well, so a caller that gets a run
    // has at least one report.
    if (run.reports().isEmpty())
        return fail(QStringLiteral("the run holds no reports"));
    return run;
}

} // namespace sim
