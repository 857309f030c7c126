#include "mySql.h"

#include "diagnostic.h"
#include "free_space.h"
#include "runFileName.h"
#include "runTables.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {

constexpr int commitPeriodMs = 3000;
// A reader that holds the file for a moment must not cost a commit.
constexpr int busyTimeoutMs = 1000;
// The last commit has no later tick to try again: it waits for a reader of the file (an export of
// a long run takes seconds) rather than lose the rows of the last seconds.
constexpr int closingBusyTimeoutMs = 30000;

// Recording pauses below this much free space, and goes on in a new file above this file size.
constexpr qint64 minimumFreeBytes = qint64(4) << 30;
constexpr qint64 maximumFileBytes = qint64(2) << 30;
constexpr const char* diagnosticSource = "recording database";

constexpr quint8 areaType = 2;

// The decoder stamps records to the microsecond; the file keeps milliseconds.
QByteArray storedTime(const QString& timeText) {
    return timeText.left(qMax(0, timeText.size() - 3)).toUtf8();
}

QByteArray storedTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
}

} // namespace

mySqlite::mySqlite(QObject* parent)
    : QObject(parent)
    , timer(new QTimer(this))
    , freeSpace(bytesAvailableOnVolume)
    , fileSizeCap(maximumFileBytes) {
    registerRunFactTypes();
    // A child timer moves with the worker, so its ticks arrive on the database thread.
    connect(timer, &QTimer::timeout, this, &mySqlite::doTimerOut);
    timer->start(commitPeriodMs);
}

mySqlite::~mySqlite() {
    close();
}

void mySqlite::setFreeSpaceQuery(FreeSpaceQuery query) {
    freeSpace = std::move(query);
}

void mySqlite::setFileSizeCap(qint64 bytes) {
    fileSizeCap = bytes;
}

void mySqlite::initDataBase(const QString& fileName) {
    close();
    dataBaseName = fileName;
    dataBase = openSqlite(fileName);
    if (!isOpen())
        return;
    sqlite3_busy_timeout(dataBase.get(), busyTimeoutMs);
    if (!createTables() || !prepareStatements()) {
        morvik::printDiagnostic(
            diagnosticSource,
            qPrintable(QStringLiteral("not recording into %1").arg(dataBaseName)));
        dataBaseCoursor = {};
        dataBase.reset();
    }
}

// One transaction, so that a file which cannot take the tables is left as it was.
bool mySqlite::createTables() {
    QByteArray sql = "BEGIN;";
    for (const RunTable& table : runTables())
        if (table.fromOpening)
            sql += createRunTableSql(table);
    sql += "COMMIT;";
    return execSqlite(dataBase.get(), sql.constData(), "creating the tables");
}

bool mySqlite::prepareStatements() {
    sqlite3* connection = dataBase.get();
    dataBaseCoursor.begin = prepareSqlite(connection, "BEGIN");
    dataBaseCoursor.commit = prepareSqlite(connection, "COMMIT");
    dataBaseCoursor.insertTarget =
        prepareSqlite(connection, "INSERT INTO TARGET (TIME, ADDRESS, STREAMNUM, ID, X, Y, VX, VY)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    dataBaseCoursor.insertArea = prepareSqlite(
        connection, "INSERT INTO STATISTICS_AREA (TIME, ADDRESS, STREAMNUM, TYPE, ID, COUNT)"
                    " VALUES (?, ?, ?, ?, ?, ?)");
    dataBaseCoursor.insertLine =
        prepareSqlite(connection, "INSERT INTO STATISTICS_LINE"
                                  " (TIME, ADDRESS, STREAMNUM, TYPE, ID, ANTICLOCKWISE, CLOCKWISE)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?)");
    dataBaseCoursor.insertBreath =
        prepareSqlite(connection, "INSERT INTO BREATH (TIME, ADDRESS, STREAMNUM) VALUES (?, ?, ?)");
    return dataBaseCoursor.begin && dataBaseCoursor.commit && dataBaseCoursor.insertTarget &&
           dataBaseCoursor.insertArea && dataBaseCoursor.insertLine && dataBaseCoursor.insertBreath;
}

void mySqlite::insertTarData(const TargetRecord& record) {
    if (!admitReport())
        return;
    const QByteArray time = storedTime(record.time);
    for (const TargetRow& row : record.rows) {
        if (!runSqlite(dataBaseCoursor.insertTarget.get(), time, record.address, row.streamNum,
                       row.id, row.x, row.y, row.vx, row.vy))
            return;
    }
}

void mySqlite::insertStaData(const StaticsRecord& record) {
    if (!admitReport())
        return;
    const QByteArray time = storedTime(record.time);
    for (const StaticsRow& row : record.rows) {
        const bool stored = row.type == areaType
                                ? runSqlite(dataBaseCoursor.insertArea.get(), time, record.address,
                                            row.streamNum, row.type, row.id, row.cntIn)
                                : runSqlite(dataBaseCoursor.insertLine.get(), time, record.address,
                                            row.streamNum, row.type, row.id, row.cntIn, row.cntOut);
        if (!stored)
            return;
    }
}

// Heartbeats are few and small, so they are recorded even while the disk is short of space.
void mySqlite::insertBreath(const BreathRecord& record) {
    if (!isOpen() || !beginTransaction())
        return;
    runSqlite(dataBaseCoursor.insertBreath.get(), storedTime(record.time), record.address,
              record.number);
}

// A walk test is rare and cannot be repeated for the record, so like a heartbeat it is kept while
// the disk is short of space. Its table is made by the first row, in this file: a run rolled over
// to a new file makes it there again.
void mySqlite::insertWalkTest(const WalkTestRecord& record) {
    if (!isOpen() || !beginTransaction())
        return;
    const SqliteStatement insert = prepareRunTableInsert(
        "WALK_TEST", "INSERT INTO WALK_TEST (START, END, ADDRESS, NUMBER, KIND, MANUAL_IN,"
                     " MANUAL_OUT, RADAR_IN, RADAR_OUT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert)
        return;
    runSqlite(insert.get(), storedTime(record.start), storedTime(record.end), record.address,
              record.number, walkTestKindText(record.kind).toUtf8(), record.manualIn,
              record.manualOut, record.radarIn, record.radarOut);
}

// Kept like a walk test while the disk is short of space: the report marks it on the plots.
void mySqlite::insertCountClear(const CountClearRow& row) {
    if (!isOpen() || !beginTransaction())
        return;
    const SqliteStatement insert = prepareRunTableInsert(
        "COUNT_CLEAR", "INSERT INTO COUNT_CLEAR (TIME, ADDRESS, NUMBER) VALUES (?, ?, ?)");
    if (insert)
        runSqlite(insert.get(), row.time.toUtf8(), row.address, row.number);
}

void mySqlite::recordRadarConfig(const RadarConfigRow& row) {
    radarConfigs[row.address] = row;
    unwrittenConfigs.insert(row.address);
}

void mySqlite::recordLinkHealth(const LinkHealthRow& row) {
    linkHealth = row;
    linkHealthUnwritten = true;
}

void mySqlite::recordSite(const SiteRunRows& rows) {
    site = rows;
    siteUnwritten = true;
    writeRunFacts();
}

void mySqlite::doTimerOut() {
    writeRunFacts();
    commitPending();
}

// Like heartbeats, these few small rows are written even while the disk is short of space; they
// are committed with the rest.
void mySqlite::writeRunFacts() {
    if (!isOpen() || (unwrittenConfigs.isEmpty() && !linkHealthUnwritten && !siteUnwritten) ||
        !beginTransaction())
        return;
    if (siteUnwritten)
        siteUnwritten = !writeSite();
    if (!unwrittenConfigs.isEmpty()) {
        const SqliteStatement insert = prepareRunTableInsert(
            "RADAR_CONFIG", "INSERT INTO RADAR_CONFIG (TIME, ADDRESS, CONFIG) VALUES (?, ?, ?)");
        for (const RadarConfigRow& row : std::as_const(radarConfigs)) {
            if (unwrittenConfigs.contains(row.address) && insert &&
                runSqlite(insert.get(), row.time.toUtf8(), row.address, row.config))
                unwrittenConfigs.remove(row.address);
        }
    }
    if (linkHealthUnwritten) {
        const SqliteStatement insert = prepareRunTableInsert(
            "LINK_HEALTH", "INSERT INTO LINK_HEALTH"
                           " (TIME, REPORTS, CRC_FAILURES, RESYNCS, RECONNECTIONS)"
                           " VALUES (?, ?, ?, ?, ?)");
        linkHealthUnwritten = !insert || !runSqlite(insert.get(), linkHealth->time.toUtf8(),
                                                    linkHealth->reports, linkHealth->crcFailures,
                                                    linkHealth->resyncs, linkHealth->reconnections);
    }
}

bool mySqlite::writeSite() {
    const SqliteStatement insertSite = prepareRunTableInsert(
        "SITE", "INSERT INTO SITE (NAME, FILE, PLAN_IMAGE, METRES_PER_PIXEL, ORIGIN_X, ORIGIN_Y)"
                " VALUES (?, ?, ?, ?, ?, ?)");
    const SqliteStatement insertRadar = prepareRunTableInsert(
        "SITE_RADAR", "INSERT INTO SITE_RADAR (RADAR, NAME, LINK, ADDRESS, X, Y, HEADING_DEG,"
                      " MIRROR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insertSite || !insertRadar)
        return false;
    // A site without a plan leaves the plan's columns NULL: its parameters stay unbound.
    const bool siteWritten =
        site->plan ? runSqlite(insertSite.get(), site->name.toUtf8(), site->file.toUtf8(),
                               site->plan->image.toUtf8(), site->plan->metresPerPixel,
                               site->plan->originPixel.x(), site->plan->originPixel.y())
                   : runSqlite(insertSite.get(), site->name.toUtf8(), site->file.toUtf8());
    if (!siteWritten)
        return false;
    for (const SiteRadarRow& radar : std::as_const(site->radars)) {
        if (!runSqlite(insertRadar.get(), radar.radar, radar.name.toUtf8(), radar.link.toUtf8(),
                       radar.address, radar.x, radar.y, radar.headingDeg, int(radar.mirror)))
            return false;
    }
    return true;
}

SqliteStatement mySqlite::prepareRunTableInsert(const char* table, const char* insertSql) {
    const RunTable* runTable = findRunTable(table);
    if (!runTable ||
        !execSqlite(dataBase.get(), createRunTableSql(*runTable).constData(), "making a run table"))
        return {};
    return prepareSqlite(dataBase.get(), insertSql);
}

// Commits before closing so that the rows of the last few seconds survive a normal exit.
void mySqlite::close() {
    if (!isOpen())
        return;
    sqlite3_busy_timeout(dataBase.get(), closingBusyTimeoutMs);
    writeRunFacts();
    commitPending();
    if (paused && droppedRecords > 0)
        morvik::printDiagnostic(
            diagnosticSource,
            qPrintable(QStringLiteral("closed while short of space, %1 records dropped")
                           .arg(droppedRecords)));
    dataBaseCoursor = {};
    dataBase.reset();
}

QString mySqlite::commitForReader() {
    // A reader wants what the run knows now: the facts held for the next commit period as well
    // (the width of a line read just before a report).
    writeRunFacts();
    commitPending();
    return isOpen() ? dataBaseName : QString();
}

bool mySqlite::admitReport() {
    if (!isOpen())
        return false;
    if (!checkFreeSpace()) {
        ++droppedRecords;
        return false;
    }
    rollOverWhenFull();
    return isOpen() && beginTransaction();
}

// Asked for every record, so the question looks up no path: "." names the working directory
// without asking for its path.
bool mySqlite::checkFreeSpace() {
    const bool roomy = freeSpace(QStringLiteral(".")) >= minimumFreeBytes;
    if (roomy == paused) {
        paused = !roomy;
        reportPause();
    }
    return roomy;
}

// A pause is never silent: the window shows it, and the diagnostic output tells what it cost.
void mySqlite::reportPause() {
    if (paused) {
        morvik::printDiagnostic(diagnosticSource,
                                "paused: less than 4 GiB free on the working directory's volume, "
                                "target and statistics records are dropped");
    } else {
        morvik::printDiagnostic(
            diagnosticSource,
            qPrintable(QStringLiteral("resumed, %1 records dropped").arg(droppedRecords)));
        droppedRecords = 0;
    }
    emit recordingPaused(paused);
}

// A run longer than one file holds loses nothing: the full file is committed and closed, and
// the records go on into a new run file in the same directory.
void mySqlite::rollOverWhenFull() {
    if (fileSize() <= fileSizeCap)
        return;
    const QString full = dataBaseName;
    initDataBase(newRunFilePath(QFileInfo(full).absoluteDir()));
    // The new file is read on its own: it is given what the run knows so far.
    for (auto it = radarConfigs.keyBegin(); it != radarConfigs.keyEnd(); ++it)
        unwrittenConfigs.insert(*it);
    linkHealthUnwritten = linkHealth.has_value();
    siteUnwritten = site.has_value();
    morvik::printDiagnostic(
        diagnosticSource,
        qPrintable(QStringLiteral("%1 is full, recording goes on in %2").arg(full, dataBaseName)));
}

// The size comes from the open file: no path is looked up for every record.
qint64 mySqlite::fileSize() const {
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    const bool known = sqlite3_file_control(dataBase.get(), "main", SQLITE_FCNTL_FILE_POINTER,
                                            &file) == SQLITE_OK &&
                       file->pMethods && file->pMethods->xFileSize(file, &size) == SQLITE_OK;
    return known ? size : -1;
}

bool mySqlite::beginTransaction() {
    // Autocommit mode means no transaction is open: the first insert after a commit opens one.
    return !sqlite3_get_autocommit(dataBase.get()) || stepSqlite(dataBaseCoursor.begin.get());
}

// A commit that fails (a reader holding the file, a full disk) leaves the transaction open for
// the next tick to try again.
void mySqlite::commitPending() {
    if (!isOpen() || !checkFreeSpace() || sqlite3_get_autocommit(dataBase.get()))
        return;
    stepSqlite(dataBaseCoursor.commit.get());
}

mySqlThread::mySqlThread(const QString& /*mode*/, const QString& fileName, QObject* parent)
    : ThreadOwner(new mySqlite, QStringLiteral("database"), parent)
    , fileName_(fileName) {}

void mySqlThread::initSql() {
    connect(this, &mySqlThread::readyInit, worker(), &mySqlite::initDataBase, Qt::UniqueConnection);
    emit readyInit(fileName_);
}
