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
            [this](const TargetRecord& record) {
                targetRows += record.rows.size();
                hear(record.address);
            });
    connect(decoder, &processMorvikData::staticsRowsDecoded, this,
            [this](const StaticsRecord& record) {
                statisticsRows += record.rows.size();
                hear(record.address);
            });
    connect(decoder, &processMorvikData::breath, this, [this](const BreathRecord& record) {
        ++heartbeats;
        hear(record.address);
    });
    facts = new RunFactsRecording(*context->session, database->worker(), this);
    facts->health().watch(context->protocol());
    connect(context->openLink(), &UrlLink::reconnected, &facts->health(),
            &RunHealth::countReconnection);
    hear(quint16(context->address));
}

// So that a run recorded without a window holds the configuration of every radar it hears: the
// run's tracker takes it from the answers. Each radar is read once, when first heard, one at a
// time; one that does not tell it is recorded all the same.
void RecordCommand::hear(quint16 address) {
    if (heard.contains(address))
        return;
    heard.insert(address);
    unread.append(address);
    if (!reader)
        readNextConfiguration();
}

void RecordCommand::readNextConfiguration() {
    if (unread.isEmpty())
        return;
    const quint16 address = unread.takeFirst();
    reader = new RadarConfigurator(*context->session, *context->protocol(), address, this);
    connect(reader, &RadarConfigurator::readFinished, this,
            [this, address] { configurationRead(address, QString()); });
    connect(reader, &RadarConfigurator::failed, this,
            [this, address](const QString& reason) { configurationRead(address, reason); });
    reader->read(false);
    // The read begins by stopping the radar's output, which goes on at once: its reports are
    // recorded meanwhile (and a radar left silent by a setting session reports again).
    context->session->queue(morvik_Protocol::frame_startOutput(address));
}

// The seconds asked for are counted from the end of the --address radar's read.
void RecordCommand::configurationRead(quint16 address, const QString& failure) {
    if (!failure.isEmpty())
        context->printProgress(
            QStringLiteral("radar %1's configuration is not recorded: ").arg(address) + failure);
    reader->deleteLater();
    reader = nullptr;
    if (address == context->address)
        startTiming();
    readNextConfiguration();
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
