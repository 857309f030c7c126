/*
 * Drives the SQLite writer on its own thread and reads what it stored through a second, read-only
 * connection. Each test runs in a fresh temporary working directory, and a fake volume answers the
 * writer's question for free space, so a shortage can be switched on and off between calls. Calls
 * made through Recorder are only queued, so a test drains the queue or polls before it relies on
 * their effect. Rows become visible to the reader at a commit, which comes from the writer's
 * timer, from tick(), or from closing.
 */
#include "../protocol/frame_maker.h"
#include "anlyMorvikData.h"
#include "free_space.h"
#include "mySql.h"
#include "recordingConnections.h"
#include "sqlite_handles.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <memory>
#include <numeric>

#include <unistd.h>

namespace {

constexpr qint64 gibibyte = qint64(1) << 30;
constexpr qint64 ampleSpace = 100 * gibibyte;
// Just under the 4 GiB of free space that recording needs.
constexpr qint64 shortOfSpace = qint64(3.9 * gibibyte);
// The commit timer runs every 3 s; a loaded machine may deliver a tick late.
constexpr int commitTimeoutMs = 15000;

const QString fileName = QStringLiteral("run.db");

// Stands in for the free space of the working directory's volume: set by the test, asked on the
// database thread.
class FakeVolume {
public:
    // Needs no lock: the value is atomic, while the mutex guards the count and the set of threads,
    // which belong together.
    void setFreeBytes(qint64 bytes) { freeBytes = bytes; }

    qint64 query() {
        QMutexLocker locker(&mutex);
        ++queryCount;
        // Kept so that a test can show that the volume is asked on the database thread alone.
        askingThreads.insert(QThread::currentThread());
        return freeBytes;
    }
    int queries() const {
        QMutexLocker locker(&mutex);
        return queryCount;
    }
    QSet<QThread*> threads() const {
        QMutexLocker locker(&mutex);
        return askingThreads;
    }

private:
    std::atomic<qint64> freeBytes{ampleSpace};
    mutable QMutex mutex;
    int queryCount = 0;
    QSet<QThread*> askingThreads;
};

// The real database thread and writer on the test file, fed through queued calls as the
// decoder's signals would feed it.
class Recorder {
public:
    // The query is installed before the thread starts, so the worker never runs without it. It
    // holds the volume by reference, so the volume must outlive the Recorder; in the tests the
    // Recorder is local and the volume lives until cleanup().
    explicit Recorder(FakeVolume& volume)
        : owner(QStringLiteral("wr"), fileName) {
        owner.worker()->setFreeSpaceQuery(
            [&volume](const QString& /*directory*/) { return volume.query(); });
        owner.start();
    }

    void open() { owner.initSql(); }
    void send(const TargetRecord& record) {
        post([record](mySqlite& writer) { writer.insertTarData(record); });
    }
    void send(const StaticsRecord& record) {
        post([record](mySqlite& writer) { writer.insertStaData(record); });
    }
    void send(const BreathRecord& record) {
        post([record](mySqlite& writer) { writer.insertBreath(record); });
    }
    void send(const WalkTestRecord& record) {
        post([record](mySqlite& writer) { writer.insertWalkTest(record); });
    }
    // Calls what the commit timer calls, so a test gets a commit at a chosen place in the queue
    // instead of waiting up to 3 s.
    void tick() {
        post([](mySqlite& writer) { writer.doTimerOut(); });
    }
    void close() {
        post([](mySqlite& writer) { writer.close(); });
    }
    // In one queued call, so that no commit tick of the writer's own comes in between.
    template <typename Call> void atOnce(Call call) { post(call); }

    // Returns once the database thread has handled everything queued before.
    void drain() {
        onDatabaseThread([] {});
    }

    mySqlite* writer() const { return owner.worker(); }

    QThread* databaseThread() {
        QThread* thread = nullptr;
        onDatabaseThread([&thread] { thread = QThread::currentThread(); });
        return thread;
    }

private:
    // The call and the record inside it are copied into the closure, so the caller's objects may
    // end before the database thread gets to them.
    template <typename Call> void post(Call call) {
        mySqlite* writer = owner.worker();
        QMetaObject::invokeMethod(
            writer, [writer, call] { call(*writer); }, Qt::QueuedConnection);
    }
    template <typename Call> void onDatabaseThread(Call call) {
        QMetaObject::invokeMethod(owner.worker(), call, Qt::BlockingQueuedConnection);
    }

    // Ending it ends the database thread, after which tests read the file in its final state.
    mySqlThread owner;
};

// Runs a query through a second, read-only connection: one "|"-joined line per result row.
QStringList query(const QString& sql, const QString& file = fileName) {
    SqliteConnection reader = openSqlite(file, SQLITE_OPEN_READONLY);
    if (!reader)
        return {QStringLiteral("<cannot open>")};
    // Lets the reader wait out a commit in progress instead of failing at once with a busy error.
    sqlite3_busy_timeout(reader.get(), commitTimeoutMs);
    SqliteStatement select = prepareSqlite(reader.get(), sql.toUtf8().constData());
    if (!select)
        return {QStringLiteral("<cannot prepare>")};
    QStringList rows;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        QStringList values;
        for (int column = 0; column < sqlite3_column_count(select.get()); ++column)
            values << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(select.get(), column)));
        rows << values.join('|');
    }
    return rows;
}

// Each tick asks for the free space, so with nothing else queued a new query marks a tick; the
// next one is then about 3 s away.
bool waitForCommitTick(const FakeVolume& volume) {
    const int queriesBefore = volume.queries();
    return QTest::qWaitFor([&] { return volume.queries() > queriesBefore; }, commitTimeoutMs);
}

// What the program writes to its standard output while this exists.
class CapturedStdout {
public:
    CapturedStdout() {
        // Text buffered earlier must leave now, or it would end up in the capture.
        std::fflush(stdout);
        // If the temporary file cannot be opened, nothing is redirected, saved stays -1 and text()
        // returns an empty string.
        if (file.open()) {
            saved = dup(STDOUT_FILENO);
            dup2(file.handle(), STDOUT_FILENO);
        }
    }
    ~CapturedStdout() { restore(); }
    // Ends the capture: standard output is put back before the file is read from its start, so
    // later output is not included.
    QString text() {
        restore();
        file.seek(0);
        return QString::fromUtf8(file.readAll());
    }

private:
    // May be called twice, as by text() and then the destructor; the second call finds saved at -1
    // and does nothing.
    void restore() {
        if (saved < 0)
            return;
        // Must come before the descriptor is put back, or captured text still in the buffer would
        // go to the real output.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        ::close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};

// Every table of the file, in the order made, with its columns and their declared types.
QStringList tableColumns() {
    return query("SELECT m.name, group_concat(p.name || ' ' || p.type, ', ')"
                 " FROM sqlite_master m, pragma_table_info(m.name) p"
                 " GROUP BY m.rowid ORDER BY m.rowid");
}

// The tables an opened file has before any other kind of record comes. The text is compared whole,
// so a renamed, moved or retyped column fails the tests that use it.
const QStringList reportTableColumns{
    "TARGET|TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, ID NUMERIC, X NUMERIC, Y NUMERIC,"
    " VX NUMERIC, VY NUMERIC",
    "STATISTICS_AREA|TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, TYPE NUMERIC, ID NUMERIC,"
    " COUNT NUMERIC",
    "STATISTICS_LINE|TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, TYPE NUMERIC, ID NUMERIC,"
    " ANTICLOCKWISE NUMERIC, CLOCKWISE NUMERIC",
    "BREATH|TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC"};

// A table name cannot be bound as a parameter, so it is put into the text; callers pass literals.
// Ordering by rowid gives the order of insertion.
QStringList rowsOf(const char* table) {
    return query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
}

// A file that cannot be opened reads as empty, so a caller comparing two readings must first check
// that the earlier one is not.
QByteArray fileContents() {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString stamp = QStringLiteral("2024-03-05 14:07:09.123456");
// Stored times are cut to milliseconds: .123456 becomes .123.
const QString storedStamp = QStringLiteral("2024-03-05 14:07:09.123");

// In a row the stream number and id come first, then the two velocities, then x and y, whereas the
// table has x and y before the velocities. The fractions are exact in binary, so their stored text
// can be compared literally.
TargetRecord threeTargets(quint16 address) {
    return {address,
            stamp,
            {{7, 3, 0.5f, -0.75f, 1.5f, 2.25f},
             {7, 9, -1.25f, 0.25f, -3.5f, 4.75f},
             {7, 1, 0.0f, 8.5f, 0.125f, 30.0f}}};
}

// A target report frame of address 1 with one row per id.
QByteArray targetFrame(quint16 streamNum, const QVector<int>& ids, int announcedRows = -1) {
    QByteArray payload;
    appendLittleEndian(payload, streamNum);
    payload.append(char(ids.size()));
    payload.append(char(announcedRows < 0 ? ids.size() : announcedRows));
    for (const int id : ids) {
        payload.append(char(id)).append(3, '\0');
        for (const float value : {0.5f, -0.5f, float(id) / 4, 2.0f})
            appendFloat(payload, value);
    }
    return makeFrame(1, 0x9200, payload);
}

// A statistics report frame of address 1: area 0, line 1 and area 2.
QByteArray staticsFrame(quint16 streamNum) {
    QByteArray payload;
    appendLittleEndian(payload, streamNum);
    payload.append(char(3)).append(char(3));
    for (const auto& [type, id] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{2, 2}}) {
        payload.append(char(type)).append(char(id)).append(2, '\0');
        appendLittleEndian(payload, quint32(streamNum));
        appendLittleEndian(payload, quint32(id));
    }
    return makeFrame(1, 0x9300, payload);
}

// Consecutive ids from first on: idRange(16, 16) gives 16 to 31.
QVector<int> idRange(int first, int count) {
    QVector<int> ids(count);
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

QStringList idTexts(const QVector<int>& ids) {
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return texts;
}

// One row for each of the two statistics tables, so a single record shows whether both were
// written or both left out.
StaticsRecord areaAndLine() {
    return {2, stamp, {{8, 2, 4, 12, 99}, {8, 1, 5, 6, 7}}};
}

// The end lies 95 s after the start, so 14:07:09.123 gives 14:08:44.123 in the stored rows.
WalkTestRecord walkTest(WalkTestRecord::Kind kind, quint8 number, qint64 manualIn) {
    const QDateTime start(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
    return {start, start.addSecs(95), 3, number, kind, manualIn, 12, 9, 13};
}

} // namespace

class DatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freeSpaceIsThatOfTheWorkingDirectorysVolume();
    void storesEachValueInItsColumn();
    void rowsAppearAtTheNextCommitTick();
    void ignoresRecordsBeforeOpening();
    void spaceGuardDecidesEachRecord_data();
    void spaceGuardDecidesEachRecord();
    void pausedRecordingResumesWithItsHeartbeats();
    void aPauseIsReportedWithTheRecordsItDropped();
    void aFullFileIsFollowedByANewRunFile();
    void closingKeepsPendingRows_data();
    void closingKeepsPendingRows();
    void leavesAnExistingFileUntouched_data();
    void leavesAnExistingFileUntouched();
    void walkTestsGoIntoATableOfTheirOwn();
    void aWalkTestIsKeptThroughAShortageOfSpace();
    void ownerThatNeverStartedStillEndsItsWorker();
    void recordsEachDecodedRowOnce_data();
    void recordsEachDecodedRowOnce();
    void runFactsAreWrittenOncePerCommit();

private:
    std::unique_ptr<QTemporaryDir> workingDirectory;
    QString previousDirectory;
    std::unique_ptr<FakeVolume> volume;
};

// The writer is given the bare name run.db, so the working directory decides where the file goes.
// It belongs to the whole process and is therefore remembered and put back.
void DatabaseTest::init() {
    workingDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(workingDirectory->isValid());
    previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDirectory->path()));
    volume = std::make_unique<FakeVolume>();
}

void DatabaseTest::cleanup() {
    // The directory is left before it is removed, so the process does not stand in a deleted one.
    QDir::setCurrent(previousDirectory);
    workingDirectory.reset();
    volume.reset();
}

void DatabaseTest::freeSpaceIsThatOfTheWorkingDirectorysVolume() {
    // Other processes write meanwhile, so the two answers may differ a little.
    const qint64 tolerance = qint64(256) << 20;
    const qint64 expected = QStorageInfo(QDir::currentPath()).bytesAvailable();
    // Rules out an invalid volume, for which QStorageInfo answers with a negative number.
    QVERIFY(expected > 0);
    QVERIFY(qAbs(bytesAvailableOnVolume(QStringLiteral(".")) - expected) < tolerance);
}

void DatabaseTest::storesEachValueInItsColumn() {
    Recorder recorder(*volume);
    recorder.open();
    recorder.send(threeTargets(1));
    // Type 2 goes into the area table, which has no column for the last value, 99; types 1 and 0
    // go into the line table with both of their counts.
    recorder.send(StaticsRecord{2, stamp, {{8, 2, 4, 12, 99}, {8, 1, 5, 6, 7}, {8, 0, 0, 3, 1}}});
    recorder.send(BreathRecord{stamp, 1, 7});
    recorder.drain();

    // The heartbeat was sent last, so once it is visible the rows sent before it are committed as
    // well and can be compared without waiting.
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf("BREATH"), QStringList{storedStamp + "|1|7"}, commitTimeoutMs);
    // NUMERIC columns keep whole numbers as integers, so 30.0 and 0.0 read back as 30 and 0.
    QCOMPARE(rowsOf("TARGET"), (QStringList{storedStamp + "|1|7|3|1.5|2.25|0.5|-0.75",
                                            storedStamp + "|1|7|9|-3.5|4.75|-1.25|0.25",
                                            storedStamp + "|1|7|1|0.125|30|0|8.5"}));
    QCOMPARE(rowsOf("STATISTICS_AREA"), QStringList{storedStamp + "|2|8|2|4|12"});
    QCOMPARE(rowsOf("STATISTICS_LINE"),
             (QStringList{storedStamp + "|2|8|1|5|6|7", storedStamp + "|2|8|0|0|3|1"}));
    QCOMPARE(tableColumns(), reportTableColumns);
}

void DatabaseTest::rowsAppearAtTheNextCommitTick() {
    Recorder recorder(*volume);
    recorder.open();
    recorder.drain();
    // Starts just after a tick; otherwise the timer could commit the row before the check that it
    // is still invisible.
    QVERIFY(waitForCommitTick(*volume));

    recorder.send(BreathRecord{stamp, 1, 7});
    recorder.drain();
    QCOMPARE(rowsOf("BREATH"), QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf("BREATH").size(), 1, commitTimeoutMs);

    QCOMPARE(volume->threads(), QSet<QThread*>{recorder.databaseThread()});
}

void DatabaseTest::ignoresRecordsBeforeOpening() {
    Recorder recorder(*volume);
    recorder.send(threeTargets(1));
    recorder.send(areaAndLine());
    recorder.send(BreathRecord{stamp, 1, 1});
    // Not even a tick stores what came before the file was opened: of the two heartbeats only
    // number 42 is found.
    recorder.tick();
    recorder.open();
    recorder.send(BreathRecord{stamp, 1, 42});
    recorder.tick();
    recorder.drain();

    QCOMPARE(rowsOf("BREATH"), QStringList{storedStamp + "|1|42"});
    QCOMPARE(rowsOf("TARGET"), QStringList());
    QCOMPARE(rowsOf("STATISTICS_AREA"), QStringList());
    QCOMPARE(rowsOf("STATISTICS_LINE"), QStringList());
}

// Both limits belong to the recording side: exactly 4 GiB free and a file of exactly 2 GiB still
// record. In the last row the reports are not lost but go into another file, and recorded speaks
// of run.db alone.
void DatabaseTest::spaceGuardDecidesEachRecord_data() {
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<qint64>("fileBytes"); // 0 leaves the file as the writer made it
    QTest::addColumn<bool>("recorded");

    QTest::newRow("3.9 GiB free") << shortOfSpace << qint64(0) << false;
    QTest::newRow("a byte short of 4 GiB free") << 4 * gibibyte - 1 << qint64(0) << false;
    QTest::newRow("exactly 4 GiB free") << 4 * gibibyte << qint64(0) << true;
    QTest::newRow("file of exactly 2 GiB") << ampleSpace << 2 * gibibyte << true;
    QTest::newRow("file a byte over 2 GiB: into a new file")
        << ampleSpace << 2 * gibibyte + 1 << false;
}

void DatabaseTest::spaceGuardDecidesEachRecord() {
    QFETCH(qint64, freeBytes);
    QFETCH(qint64, fileBytes);
    QFETCH(bool, recorded);

    Recorder recorder(*volume);
    recorder.open();
    // The file must exist before it can be extended, and opening happens on the database thread.
    recorder.drain();
    // A sparse extension: SQLite keeps to the page count in its header.
    if (fileBytes > 0)
        QVERIFY(QFile::resize(fileName, fileBytes));
    volume->setFreeBytes(freeBytes);
    recorder.send(threeTargets(1));
    recorder.send(areaAndLine());
    recorder.tick();
    recorder.drain();

    // The checks cover all three report tables, since the guard must treat targets and statistics
    // alike.
    QCOMPARE(rowsOf("TARGET").size(), recorded ? 3 : 0);
    QCOMPARE(rowsOf("STATISTICS_AREA").size(), recorded ? 1 : 0);
    QCOMPARE(rowsOf("STATISTICS_LINE").size(), recorded ? 1 : 0);
}

void DatabaseTest::pausedRecordingResumesWithItsHeartbeats() {
    Recorder recorder(*volume);
    recorder.open();
    recorder.drain();

    volume->setFreeBytes(shortOfSpace);
    recorder.send(threeTargets(1));
    recorder.send(areaAndLine());
    // A heartbeat is held back during the shortage while the targets and statistics sent with it
    // are dropped; it turns up after the resumption without being sent again.
    recorder.send(BreathRecord{stamp, 1, 7});
    recorder.tick();
    recorder.drain();
    // The tick during the shortage must commit nothing, the held heartbeat included.
    QCOMPARE(rowsOf("BREATH"), QStringList());

    volume->setFreeBytes(ampleSpace);
    recorder.send(TargetRecord{2, stamp, {{5, 4, 0, 0, 1, 1}}});
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf("TARGET"), QStringList{storedStamp + "|2|5|4|1|1|0|0"},
                              commitTimeoutMs);
    QCOMPARE(rowsOf("BREATH"), QStringList{storedStamp + "|1|7"});
    QCOMPARE(rowsOf("STATISTICS_AREA"), QStringList());
    QCOMPARE(rowsOf("STATISTICS_LINE"), QStringList());
}

void DatabaseTest::aPauseIsReportedWithTheRecordsItDropped() {
    Recorder recorder(*volume);
    // A signal spy records on the thread that emits, here the database thread, so its contents are
    // read only after a drain().
    QSignalSpy pauses(recorder.writer(), &mySqlite::recordingPaused);
    recorder.open();
    recorder.send(threeTargets(1));
    recorder.drain();
    const int pausesBefore = pauses.size();

    // What the test framework itself prints goes out after the capture.
    auto output = std::make_unique<CapturedStdout>();
    volume->setFreeBytes(shortOfSpace);
    recorder.send(threeTargets(1));
    recorder.send(areaAndLine());
    recorder.tick();
    // The third record dropped in this pause; the pause must still be signalled only once, and the
    // two threeTargets records count as two, not as six rows.
    recorder.send(threeTargets(1));
    recorder.drain();
    const int pausesWhileShort = pauses.size();
    volume->setFreeBytes(ampleSpace);
    // Space is back by now, so the pause ends, and the record sent after it is stored.
    recorder.tick();
    recorder.send(threeTargets(1));
    recorder.drain();
    const QStringList lines = output->text().split('\n', Qt::SkipEmptyParts);
    output.reset();

    QCOMPARE(pausesBefore, 0);
    QCOMPARE(pausesWhileShort, 1);
    QCOMPARE(pauses.size(), 2);
    QCOMPARE(pauses.at(0).at(0).toBool(), true);
    QCOMPARE(pauses.at(1).at(0).toBool(), false);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains("paused"), qPrintable(lines[0]));
    QVERIFY2(lines[1].contains("resumed, 3 records dropped"), qPrintable(lines[1]));
    // Three rows from before the pause and three from after it; nothing dropped in between comes
    // back.
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf("TARGET").size(), 6, commitTimeoutMs);
}

// With a small cap the files fill quickly; together they hold every row once. A file grows as
// its rows are committed, so commits come between the records.
void DatabaseTest::aFullFileIsFollowedByANewRunFile() {
    constexpr int records = 400;
    constexpr qint64 cap = 32 * 1024; // an empty file of four tables takes 20 KiB
    Recorder recorder(*volume);
    // Set before the file is opened and before any record is queued, so the small limit holds from
    // the first commit on.
    recorder.writer()->setFileSizeCap(cap);
    recorder.open();
    // What the run knows besides its reports goes on into the new file too.
    recorder.atOnce([](mySqlite& writer) {
        writer.recordRadarConfig({storedStamp, 1, "{}"});
        writer.recordLinkHealth({storedStamp, 5, 1, 0, 0});
    });
    for (int streamNum = 0; streamNum < records; ++streamNum) {
        TargetRecord record = threeTargets(1);
        // Gives every row of the run its own pair of stream number and id, by which rows are told
        // apart across files.
        for (TargetRow& row : record.rows)
            row.streamNum = quint16(streamNum);
        recorder.send(record);
        // Commits every 30 rows, so the growth of the file is noticed in small steps.
        if (streamNum % 10 == 9)
            recorder.tick();
    }
    recorder.send(BreathRecord{stamp, 1, 7});
    recorder.close();
    recorder.drain();

    // Finds the files that follow run.db, which does not match the pattern. The list is sorted by
    // name, and since the names are padded timestamps the last one is the newest.
    const QStringList runFiles = QDir().entryList({QStringLiteral("* data.db")}, QDir::Files);
    QVERIFY2(runFiles.size() >= 2, qPrintable(runFiles.join(", ")));
    // Matches names such as "2024.03.05.14.07.09.123456 data.db".
    const QRegularExpression runFileName(
        QStringLiteral("^\\d{4}(\\.\\d{2}){5}\\.\\d{6} data\\.db$"));
    QStringList rows = query(QStringLiteral("SELECT STREAMNUM, ID FROM TARGET"));
    for (const QString& file : runFiles) {
        QVERIFY2(runFileName.match(file).hasMatch(), qPrintable(file));
        const QStringList more = query(QStringLiteral("SELECT STREAMNUM, ID FROM TARGET"), file);
        QVERIFY2(!more.isEmpty(), qPrintable(file + " holds no rows"));
        rows += more;
    }
    QCOMPARE(rows.size(), 3 * records);
    // The total rules out lost rows and the distinct count rules out doubled ones: both must be
    // 1200.
    QCOMPARE(QSet<QString>(rows.begin(), rows.end()).size(), 3 * records);
    // One commit may carry the file past the cap before the change is made, hence the 8 KiB on
    // top: 40 KiB at most.
    QVERIFY(QFileInfo(fileName).size() <= cap + 8 * 1024); // full, then left alone
    QCOMPARE(query(QStringLiteral("SELECT count(*) FROM BREATH"), runFiles.last()),
             QStringList{"1"});
    // The configuration and the health were recorded once, before the first report, yet the newest
    // file has them too, so each file can be read by itself.
    QCOMPARE(query(QStringLiteral("SELECT * FROM RADAR_CONFIG"), runFiles.last()),
             QStringList{storedStamp + "|1|{}"});
    QCOMPARE(query(QStringLiteral("SELECT * FROM LINK_HEALTH"), runFiles.last()),
             QStringList{storedStamp + "|5|1|0|0"});
}

void DatabaseTest::closingKeepsPendingRows_data() {
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<qint64>("freeBytesAtClose");
    QTest::addColumn<int>("keptRows");

    // keptRows counts records, so the check multiplies it by three for the target rows. Without
    // enough space nothing pending is written, not even at close.
    QTest::newRow("close") << true << ampleSpace << 1;
    QTest::newRow("database thread ends") << false << ampleSpace << 1;
    QTest::newRow("close on a disk short of space") << true << shortOfSpace << 0;
}

void DatabaseTest::closingKeepsPendingRows() {
    QFETCH(bool, closeFirst);
    QFETCH(qint64, freeBytesAtClose);
    QFETCH(int, keptRows);

    auto recorder = std::make_unique<Recorder>(*volume);
    recorder->open();
    recorder->drain();
    // Makes sure that the rows are still pending when the writer is closed and were not committed
    // by the timer.
    QVERIFY(waitForCommitTick(*volume));
    recorder->send(threeTargets(1));
    recorder->send(BreathRecord{stamp, 1, 7});
    recorder->drain();
    volume->setFreeBytes(freeBytesAtClose);
    if (closeFirst) {
        recorder->close();
        recorder->drain();
        // With space restored, only the closing can be the reason that the following records are
        // refused.
        volume->setFreeBytes(ampleSpace);
        // A closed writer records nothing more.
        recorder->send(threeTargets(2));
        recorder->send(BreathRecord{stamp, 2, 8});
        recorder->tick();
    }
    // Ends the database thread before the file is read. When closeFirst is false, this is also
    // what writes the pending rows.
    recorder.reset();

    QCOMPARE(rowsOf("TARGET").size(), 3 * keptRows);
    QCOMPARE(rowsOf("BREATH").size(), keptRows);
}

void DatabaseTest::leavesAnExistingFileUntouched_data() {
    QTest::addColumn<bool>("previousRecording");

    QTest::newRow("a previous recording") << true;
    QTest::newRow("not a database") << false;
}

void DatabaseTest::leavesAnExistingFileUntouched() {
    QFETCH(bool, previousRecording);

    if (previousRecording) {
        // The rows are written when the recorder ends with this block, so the bytes read below are
        // those of a finished file.
        Recorder recorder(*volume);
        recorder.open();
        recorder.send(threeTargets(1));
    } else {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("notes, not a database\n");
    }
    const QByteArray before = fileContents();
    QVERIFY(!before.isEmpty());

    {
        // A second run on the same name: opening must neither add to the file nor replace it,
        // whatever it holds, so the records sent here leave no trace in it.
        Recorder recorder(*volume);
        recorder.open();
        recorder.send(threeTargets(2));
        recorder.send(areaAndLine());
        recorder.send(BreathRecord{stamp, 2, 8});
        recorder.tick();
    }

    QCOMPARE(fileContents(), before);
}

// The first walk test makes its table after the four report tables, which stay as they are; its
// rows wait for the next commit like every other row.
void DatabaseTest::walkTestsGoIntoATableOfTheirOwn() {
    Recorder recorder(*volume);
    recorder.open();
    recorder.drain();
    QVERIFY(waitForCommitTick(*volume));
    recorder.send(areaAndLine());
    recorder.send(walkTest(WalkTestRecord::Kind::Line, 1, 10));
    recorder.send(walkTest(WalkTestRecord::Kind::Area, 0, 0));
    recorder.drain();
    // Neither the rows nor the new table itself are visible before the commit, as the table is
    // made along with its first row.
    QCOMPARE(tableColumns(), reportTableColumns);

    recorder.tick();
    recorder.drain();
    QCOMPARE(rowsOf("WALK_TEST"),
             (QStringList{"2024-03-05 14:07:09.123|2024-03-05 14:08:44.123|3|1|line|10|12|9|13",
                          "2024-03-05 14:07:09.123|2024-03-05 14:08:44.123|3|0|area|0|12|9|13"}));
    QCOMPARE(rowsOf("STATISTICS_LINE"), QStringList{storedStamp + "|2|8|1|5|6|7"});
    QCOMPARE(tableColumns(),
             reportTableColumns +
                 QStringList{"WALK_TEST|START TEXT, END TEXT, ADDRESS NUMERIC, NUMBER NUMERIC,"
                             " KIND TEXT, MANUAL_IN NUMERIC, MANUAL_OUT NUMERIC, RADAR_IN NUMERIC,"
                             " RADAR_OUT NUMERIC"});
}

// Reports are dropped while the disk is short of space; a walk test is not, and is committed
// once there is room again.
void DatabaseTest::aWalkTestIsKeptThroughAShortageOfSpace() {
    Recorder recorder(*volume);
    recorder.open();
    recorder.drain();
    volume->setFreeBytes(shortOfSpace);
    recorder.send(areaAndLine());
    recorder.send(walkTest(WalkTestRecord::Kind::Line, 1, 10));
    recorder.tick();
    recorder.drain();
    // Asks the schema for the name, because a SELECT on a table that does not exist could not be
    // prepared and would give the marker line.
    QCOMPARE(query("SELECT name FROM sqlite_master WHERE name = 'WALK_TEST'"), QStringList());

    volume->setFreeBytes(ampleSpace);
    recorder.tick();
    recorder.drain();
    QCOMPARE(query("SELECT NUMBER, KIND, MANUAL_IN FROM WALK_TEST"), QStringList{"1|line|10"});
    // The statistics sent in the same shortage stay lost although the walk test was kept.
    QCOMPARE(rowsOf("STATISTICS_LINE"), QStringList());
}

void DatabaseTest::ownerThatNeverStartedStillEndsItsWorker() {
    // Atomic because the worker may be destroyed on another thread. It is read right after the
    // owner ends, so the owner's destructor must not return before the worker is gone.
    std::atomic<bool> workerDestroyed{false};
    {
        mySqlThread owner(QStringLiteral("wr"), fileName);
        QObject::connect(owner.worker(), &QObject::destroyed,
                         [&workerDestroyed] { workerDestroyed = true; });
    }
    QVERIFY(workerDestroyed);
}

void DatabaseTest::recordsEachDecodedRowOnce_data() {
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QStringList>("targetIds");
    QTest::addColumn<QStringList>("areaStreams");
    QTest::addColumn<QStringList>("lineStreams");

    // Both frames carry stream number 5, so the second continues the first; ids 0 to 31 must each
    // be stored once, without the first half being written again.
    QTest::newRow("a report of 32 rows split over two frames")
        << QList<QByteArray>{targetFrame(5, idRange(0, 16)), targetFrame(5, idRange(16, 16))}
        << idTexts(idRange(0, 32)) << QStringList() << QStringList();
    QTest::newRow("a new stream number after a split report")
        << QList<QByteArray>{targetFrame(5, {3, 4}), targetFrame(5, {5}), targetFrame(6, {3})}
        << QStringList{"3", "4", "5", "3"} << QStringList() << QStringList();
    // The first frame announces three rows and carries two. Both are kept, and the next frame with
    // the same stream number adds its own.
    QTest::newRow("a report cut short keeps its complete rows")
        << QList<QByteArray>{targetFrame(7, {1, 2}, 3), targetFrame(7, {9})}
        << QStringList{"1", "2", "9"} << QStringList() << QStringList();
    // Five frames with two areas and one line each give ten area rows and five line rows, in the
    // order of the frames.
    QTest::newRow("five statistics reports in a burst")
        << QList<QByteArray>{staticsFrame(1), staticsFrame(2), staticsFrame(3), staticsFrame(4),
                             staticsFrame(5)}
        << QStringList() << QStringList{"1", "1", "2", "2", "3", "3", "4", "4", "5", "5"}
        << QStringList{"1", "2", "3", "4", "5"};
}

// The real decoder thread feeds the real writer through the window's connections.
void DatabaseTest::recordsEachDecodedRowOnce() {
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QStringList, targetIds);
    QFETCH(QStringList, areaStreams);
    QFETCH(QStringList, lineStreams);
    // Needed before records cross threads, as queued connections can only carry registered types.
    registerMorvikMetaTypes();

    Recorder recorder(*volume);
    recorder.open();
    thread_Morvik decoderOwner;
    processMorvikData* decoder = decoderOwner.worker();
    // Connected before the decoder's thread starts, so no decoded row can be emitted without a
    // receiver.
    connectRecording(decoder, recorder.writer());
    decoderOwner.start();
    for (const QByteArray& frame : frames)
        QMetaObject::invokeMethod(
            decoder, [decoder, frame] { decoder->data_anly(frame); }, Qt::QueuedConnection);
    // The order of the two waits matters: first the decoder finishes its frames, which puts its
    // records into the writer's queue, and then drain() waits for the writer. The other way round,
    // drain() could return before the records were queued.
    QMetaObject::invokeMethod(
        decoder, [] {}, Qt::BlockingQueuedConnection);
    recorder.drain();

    const auto column = [](const char* sql) {
        return query(QString::fromLatin1(sql));
    };
    const int rowCount = int(targetIds.size() + areaStreams.size() + lineStreams.size());
    // Waits for the sum over the three tables, so that the comparisons by table below run after
    // the last row is committed.
    QTRY_COMPARE_WITH_TIMEOUT(column("SELECT (SELECT count(*) FROM TARGET)"
                                     " + (SELECT count(*) FROM STATISTICS_AREA)"
                                     " + (SELECT count(*) FROM STATISTICS_LINE)"),
                              QStringList{QString::number(rowCount)}, commitTimeoutMs);
    QCOMPARE(column("SELECT ID FROM TARGET ORDER BY rowid"), targetIds);
    QCOMPARE(column("SELECT STREAMNUM FROM STATISTICS_AREA ORDER BY rowid"), areaStreams);
    QCOMPARE(column("SELECT STREAMNUM FROM STATISTICS_LINE ORDER BY rowid"), lineStreams);
    // The decoder's own counters must agree with the file: they count rows, so the burst gives 15
    // for areas and lines together.
    QCOMPARE(qint64(targetIds.size()), decoder->tarCnt.loadRelaxed());
    QCOMPARE(qint64(areaStreams.size() + lineStreams.size()), decoder->staCnt.loadRelaxed());
}

// The latest configuration of each radar and the latest health are written with the next commit,
// each table made with its first row; what is still unwritten at close is written then.
void DatabaseTest::runFactsAreWrittenOncePerCommit() {
    Recorder recorder(*volume);
    recorder.open();
    recorder.drain();
    QCOMPARE(query("SELECT name FROM sqlite_master WHERE name IN ('RADAR_CONFIG', 'LINK_HEALTH')"),
             QStringList());
    const QString later = QStringLiteral("2024-03-05 14:07:10.500");
    // Done in one call so that the first commit sees all five facts. Radar 1 goes from "first" to
    // "second" and radar 2 is kept beside it, giving two rows; of the two health records only the
    // later is left.
    recorder.atOnce([later](mySqlite& writer) {
        writer.recordRadarConfig({storedStamp, 1, "first"});
        writer.recordLinkHealth({storedStamp, 10, 1, 2, 0});
        writer.recordRadarConfig({later, 2, "other radar"});
        writer.recordRadarConfig({later, 1, "second"});
        writer.recordLinkHealth({later, 20, 3, 4, 1});
        writer.doTimerOut();
        writer.doTimerOut(); // nothing new: no row
    });
    recorder.drain();
    QCOMPARE(rowsOf("RADAR_CONFIG"), (QStringList{later + "|1|second", later + "|2|other radar"}));
    QCOMPARE(rowsOf("LINK_HEALTH"), QStringList{later + "|20|3|4|1"});
    // The text output of query() hides the storage class, so it is asked for here: numbers must be
    // stored as integers and the configuration as text.
    QCOMPARE(query("SELECT typeof(ADDRESS), typeof(CONFIG), typeof(REPORTS)"
                   " FROM RADAR_CONFIG, LINK_HEALTH LIMIT 1"),
             QStringList{"integer|text|integer"});

    // No tick follows this record, so closing alone has to write it.
    recorder.atOnce([later](mySqlite& writer) { writer.recordLinkHealth({later, 25, 3, 4, 1}); });
    recorder.close();
    recorder.drain();
    // A later health record is added as a new row and does not replace the one already committed.
    QCOMPARE(rowsOf("LINK_HEALTH"), (QStringList{later + "|20|3|4|1", later + "|25|3|4|1"}));
    // The configurations have not changed since the last commit, so closing does not write them
    // again.
    QCOMPARE(rowsOf("RADAR_CONFIG").size(), 2);
}

QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
