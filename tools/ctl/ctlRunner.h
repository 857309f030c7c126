#pragma once

#include "ctlCommand.h"

#include <QObject>
#include <QStringList>

#include <memory>

struct CtlCommandEntry;
struct CtlOptions;
class FleetRunner;
class QTimer;
class RadarSession;
class UrlLink;

// Runs one morvik-ctl command: checks its words, opens the link named by --connect and has the
// session talk over it, starts the command once the link is open, passes Ctrl-C and SIGTERM on
// to it, and when it has finished lets the session send what is still queued (the start of the
// radar's output after a burst, so that the radar is not left silent) before the tool exits
// with the command's code.
class CtlRunner : public QObject {
    Q_OBJECT
public:
    explicit CtlRunner(QObject* parent = nullptr);
    ~CtlRunner() override;

    // Returns the exit code when the tool is done without an event loop (help, usage errors),
    // else -1: the event loop runs the command and exits with its code.
    int begin(const QStringList& arguments);

private:
    int prepareCommand(const CtlCommandEntry& entry, const CtlOptions& options);
    // Reads the site file for a command over a site; the usage error, empty when fine.
    QString useSite(const CtlOptions& options);
    int openLink(const CtlOptions& options);
    void startCommand();
    void interrupt();
    void windUp(int exitCode);
    void checkWindUp();
    void failWith(int exitCode, const QString& error);
    void exitWith(int exitCode);

    std::unique_ptr<CtlCommand> command;
    UrlLink* link = nullptr;
    RadarSession* session = nullptr;
    std::unique_ptr<CtlContext> context;
    FleetRunner* fleet = nullptr; // with --site
    QTimer* windUpTimer;
    qint64 windUpDeadline = 0;
    int exitCode = 0;
    bool started = false;
    bool interrupted = false;
    bool exiting = false;
};
