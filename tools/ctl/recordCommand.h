#pragma once

#include "ctlCommand.h"

#include <QString>

class QTimer;
class RunFactsRecording;
class mySqlThread;

// record [--seconds S] [--db FILE]: records the radar's target reports, statistics and
// heartbeats into a new run database with the console's schema, for S seconds after reading the
// radar's configuration, or until Ctrl-C, with that configuration and the link health of the
// run. The
// file's path is the command's data; a summary goes to standard error.
class RecordCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    void start(CtlContext& context) override;
    void interrupt() override;

private:
    void readConfiguration();
    void startTiming();
    void stopRecording();

    CtlContext* context = nullptr;
    QString fileName;
    int seconds = 0; // 0: until interrupted
    mySqlThread* database = nullptr;
    RunFactsRecording* facts = nullptr;
    QTimer* stopTimer = nullptr;
    qint64 targetRows = 0;
    qint64 statisticsRows = 0;
    qint64 heartbeats = 0;
};
