#include "recordCommand.h"

#include "anlyMorvikData.h"
#include "ctlArguments.h"
#include "ctlExit.h"
#include "morvik_protocol.h"
#include "morvik_records.h"
#include "mySql.h"
#include "radarConfigurator.h"
#include "radarSession.h"
#include "recordingConnections.h"
#include "runFactsRecording.h"
#include "runFileName.h"
#include "runHealth.h"
#include "urlLink.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

QString RecordCommand::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QString(),
                                           QStringLiteral("S"));
    const QCommandLineOption dbOption(QStringLiteral("db"), QString(), QStringLiteral("FILE"));
    parser.addOptions({secondsOption, dbOption});
    if (const QString error = ctlArguments::parseWords(parser, arguments); !error.isEmpty())
        return error;
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("takes no arguments but --seconds S and --db FILE");
    if (const QString error = ctlArguments::readSeconds(parser, secondsOption, seconds);
        !error.isEmpty())
        return error;
    // A run database is always a new file, as the console's.
    const QFileInfo file(parser.isSet(dbOption) ? parser.value(dbOption) : runFileName());
    if (file.exists())
        return file.filePath() + QStringLiteral(" exists: record makes a new run database");
    if (!file.absoluteDir().exists())
        return QStringLiteral("no directory ") + file.absolutePath() +
               QStringLiteral(" for the run database");
    fileName = file.absoluteFilePath();
    return QString();
}

void RecordCommand::start(CtlContext& running) {
    context = &running;
    database = new mySqlThread(QStringLiteral("wr"), fileName, this);
    database->start();
    database->initSql();
    const processMorvikData* decoder = context->session->decoder();
    connectRecording(decoder, database->worker());
    connect(decoder, &processMorvikData::targetRowsDecoded, this,
            [this](const TargetRecord& record) { targetRows += record.rows.size(); });
    connect(decoder, &processMorvikData::staticsRowsDecoded, this,
            [this](const StaticsRecord& record) { statisticsRows += record.rows.size(); });
    connect(decoder, &processMorvikData::breath, this, [this] { ++heartbeats; });
    facts = new RunFactsRecording(*context->session, database->worker(), this);
    facts->health().watch(context->protocol());
    connect(context->openLink(), &UrlLink::reconnected, &facts->health(),
            &RunHealth::countReconnection);
    readConfiguration();
    // A radar left silent by a setting session, or by the read, reports again.
    context->session->queue(morvik_Protocol::frame_startOutput(context->address));
}

// So that a run recorded without a window holds the radar's configuration: the run's tracker
// takes it from the answers. A radar that does not tell it is recorded all the same. The radar's
// output stops for the read, so the seconds asked for are counted from its end.
void RecordCommand::readConfiguration() {
    auto* reader =
        new RadarConfigurator(*context->session, *context->protocol(), context->address, this);
    connect(reader, &RadarConfigurator::readFinished, this, &RecordCommand::startTiming);
    connect(reader, &RadarConfigurator::failed, this, [this](const QString& reason) {
        context->printProgress(QStringLiteral("the radar's configuration is not recorded: ") +
                               reason);
        startTiming();
    });
    reader->read(false);
}

void RecordCommand::startTiming() {
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, this, &RecordCommand::stopRecording);
}

void RecordCommand::interrupt() {
    stopRecording();
}

void RecordCommand::stopRecording() {
    if (!database)
        return;
    facts->health().finish();
    // The writer commits and closes the file after the records already queued to it.
    QMetaObject::invokeMethod(database->worker(), &mySqlite::close, Qt::QueuedConnection);
    database->quit();
    database->wait();
    database = nullptr;
    context->printData(fileName.toUtf8());
    context->printProgress(
        QStringLiteral("recorded %1 target rows, %2 statistics rows and %3 heartbeats")
            .arg(targetRows)
            .arg(statisticsRows)
            .arg(heartbeats));
    emit finished(ctlExit::Done);
}
