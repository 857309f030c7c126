#pragma once

#include "morvik_records.h"
#include "runFacts.h"
#include "sqlite_handles.h"
#include "thread_owner.h"
#include "walkTest.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

#include <functional>

class QThread;
class QTimer;

// Records target, statistics and heartbeat reports into one SQLite file. Lives on the database
// thread and is reached only through queued calls. Inserts collect in a transaction that the
// commit timer closes every 3 s; target and statistics records and commits pause while the disk
// holding the working directory runs short of space, which it reports. A file that has grown
// beyond its cap is closed and recording goes on in a new run file beside it.
class mySqlite : public QObject {
    Q_OBJECT
public:
    explicit mySqlite(QObject* parent = nullptr);
    ~mySqlite() override;

    // Bytes available on the volume holding a directory. Replaceable so that a test can make the
    // disk look full; set it before the database thread starts.
    using FreeSpaceQuery = std::function<qint64(const QString& directory)>;
    void setFreeSpaceQuery(FreeSpaceQuery query);
    // The size beyond which a file is full: 2 GiB, or less for a test; set it before the database
    // thread starts.
    void setFileSizeCap(qint64 bytes);

public slots:
    void initDataBase(const QString& fileName);
    void insertTarData(const TargetRecord& record);
    void insertStaData(const StaticsRecord& record);
    void insertBreath(const BreathRecord& record);
    // A finished walk test, as a row of WALK_TEST, which its first row makes.
    void insertWalkTest(const WalkTestRecord& record);
    // What the run knows of a radar's configuration, and the run's link health so far: the
    // latest of each (per radar) is written with the next commit, so at most one row of each per
    // commit period, and what is still unwritten at close is written then.
    void recordRadarConfig(const RadarConfigRow& row);
    void recordLinkHealth(const LinkHealthRow& row);
    // The site of a site run, as the SITE row and the SITE_RADAR rows, into the open
    // transaction at once, and again into a new file after a roll-over.
    void recordSite(const SiteRunRows& rows);
    // A clearing of counts, as a row of COUNT_CLEAR, which its first row makes.
    void insertCountClear(const CountClearRow& row);
    void doTimerOut();
    void close();
    // Commits what the writer holds, so that a reader of the run sees its last seconds, and
    // returns the file it records into now (a run rolls over to a new file when one is full);
    // empty when no file is open.
    QString commitForReader();

signals:
    // Target and statistics records are being dropped because the disk is short of space (true),
    // or are recorded again (false).
    void recordingPaused(bool paused);

private:
    // The prepared statements of the open connection, made once at opening and reused.
    struct Statements {
        SqliteStatement begin;
        SqliteStatement commit;
        SqliteStatement insertTarget;
        SqliteStatement insertArea;
        SqliteStatement insertLine;
        SqliteStatement insertBreath;
    };

    bool createTables();
    bool prepareStatements();
    bool isOpen() const { return dataBase != nullptr; }
    // Whether a target or statistics record goes into the file; one that does not is counted.
    bool admitReport();
    // Whether the disk has room, telling when that changes.
    bool checkFreeSpace();
    void reportPause();
    void rollOverWhenFull();
    // -1 when the size cannot be told.
    qint64 fileSize() const;
    bool beginTransaction();
    void commitPending();
    // Into the open transaction, each table made with its first row.
    void writeRunFacts();
    bool writeSite();
    // The table made if need be, and its insert statement.
    SqliteStatement prepareRunTableInsert(const char* table, const char* insertSql);

    SqliteConnection dataBase;
    Statements dataBaseCoursor;
    QString dataBaseName;
    QTimer* timer;
    FreeSpaceQuery freeSpace;
    qint64 fileSizeCap;
    bool paused = false;       // short of space: target and statistics records are dropped
    qint64 droppedRecords = 0; // in the present pause
    // The latest of each, and which of them the file does not hold yet; a new file after a
    // roll-over is given them again.
    QMap<quint16, RadarConfigRow> radarConfigs;
    QSet<quint16> unwrittenConfigs;
    std::optional<LinkHealthRow> linkHealth;
    bool linkHealthUnwritten = false;
    std::optional<SiteRunRows> site;
    bool siteUnwritten = false;
};

// Owns the database thread and the writer moved into it. Quitting lets the writer handle every
// record and the close queued before it.
class mySqlThread : public ThreadOwner {
    Q_OBJECT
public:
    // The mode word is accepted for the callers' sake: the writer records whatever it says.
    mySqlThread(const QString& mode, const QString& fileName, QObject* parent = nullptr);

    mySqlite* worker() const { return workerAs<mySqlite>(); }
    void initSql();

signals:
    void readyInit(const QString& fileName);

private:
    QString fileName_;
};
