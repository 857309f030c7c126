// BM_Record: the recording writer taking 32-row target records into a fresh file, with the space
// guard asking the real volume and file for every record, and committing as in service: whenever
// 3 s have passed on the wall clock, as the commit timer would. BM_SqliteBaseline: the same rows
// through one prepared statement inside one transaction, with no guard. Both commit what is left
// in their last iteration, so that writing the rows out is measured too, count rows per second of
// wall-clock time and run long enough for timer commits to fall inside the measurement.

#include "mySql.h"
#include "sqlite_handles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int rowsPerRecord = 32;
constexpr int commitPeriodMs = 3000;
constexpr double minimumSeconds = 2 * commitPeriodMs / 1000.0;

const QString reportTime = QStringLiteral("2024-03-05 14:07:09.123456");

TargetRecord fullTargetRecord() {
    TargetRecord record{1, reportTime, {}};
    for (int row = 0; row < rowsPerRecord; ++row)
        record.rows.append({4711, quint8(row), 0.25f * row, -0.5f * row, 1.5f + row, 30.0f - row});
    return record;
}

// The writer starts its commit timer at construction, which needs an event dispatcher on this
// thread even though the timer never gets to fire here.
void ensureCoreApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "morvik_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

bool isLastIteration(const benchmark::State& state, benchmark::IterationCount& done) {
    return ++done == state.max_iterations;
}

void BM_Record(benchmark::State& state) {
    ensureCoreApplication();
    const QTemporaryDir directory;
    const TargetRecord record = fullTargetRecord();
    mySqlite writer;
    writer.initDataBase(directory.filePath(QStringLiteral("record.db")));
    QDeadlineTimer nextCommit(commitPeriodMs);
    benchmark::IterationCount done = 0;
    for (auto _ : state) {
        writer.insertTarData(record);
        if (isLastIteration(state, done) || nextCommit.hasExpired()) {
            writer.doTimerOut();
            nextCommit.setRemainingTime(commitPeriodMs);
        }
    }
    state.SetItemsProcessed(state.iterations() * rowsPerRecord);
}
BENCHMARK(BM_Record)->UseRealTime()->MinTime(minimumSeconds);

void BM_SqliteBaseline(benchmark::State& state) {
    const QTemporaryDir directory;
    const TargetRecord record = fullTargetRecord();
    const QByteArray time = record.time.chopped(3).toUtf8();
    SqliteConnection connection = openSqlite(directory.filePath(QStringLiteral("baseline.db")));
    execSqlite(connection.get(),
               "CREATE TABLE TARGET (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, ID NUMERIC,"
               " X NUMERIC, Y NUMERIC, VX NUMERIC, VY NUMERIC);"
               "BEGIN",
               "creating the table");
    SqliteStatement insert =
        prepareSqlite(connection.get(), "INSERT INTO TARGET VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* statement = insert.get();
    benchmark::IterationCount done = 0;
    for (auto _ : state) {
        for (const TargetRow& row : record.rows) {
            sqlite3_bind_text(statement, 1, time.constData(), time.size(), SQLITE_STATIC);
            sqlite3_bind_int64(statement, 2, record.address);
            sqlite3_bind_int64(statement, 3, row.streamNum);
            sqlite3_bind_int64(statement, 4, row.id);
            sqlite3_bind_double(statement, 5, row.x);
            sqlite3_bind_double(statement, 6, row.y);
            sqlite3_bind_double(statement, 7, row.vx);
            sqlite3_bind_double(statement, 8, row.vy);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        if (isLastIteration(state, done))
            execSqlite(connection.get(), "COMMIT", "committing");
    }
    state.SetItemsProcessed(state.iterations() * rowsPerRecord);
}
BENCHMARK(BM_SqliteBaseline)->UseRealTime()->MinTime(minimumSeconds);

} // namespace
