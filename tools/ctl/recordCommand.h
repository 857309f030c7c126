#pragma once

#include "ctlCommand.h"

#include <QList>
#include <QSet>
#include <QString>

class QTimer;
class RadarConfigurator;
class RunFactsRecording;
class mySqlThread;

// record [--seconds S] [--db FILE]: records the radar's target reports, statistics and
// heartbeats into a new run database with the console's schema, for S seconds after reading the
// radar's configuration, or until Ctrl-C, with the configuration of every radar heard on the link
// (each read once, when first heard) and the link health of the run. The file's path is the
// command's data; a summary goes to standard error.
class RecordCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    void start(CtlContext& context) override;
    void interrupt() override;

private:
    void hear(quint16 address);
    void readNextConfiguration();
    void configurationRead(quint16 address, const QString& failure);
    void startTiming();
    void stopRecording();

    CtlContext* context = nullptr;
    QString fileName;
    int seconds = 0; // 0: until interrupted
    mySqlThread* database = nullptr;
    RunFactsRecording* facts = nullptr;
    QTimer* stopTimer = nullptr;
    QSet<quint16> heard;
    QList<quint16> unread;
    RadarConfigurator* reader = nullptr; // the read under way
    qint64 targetRows = 0;
    qint64 statisticsRows = 0;
    qint64 heartbeats = 0;
};
