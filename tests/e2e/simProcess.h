#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// What the console sends when a link becomes current, as the simulator logs it: stop output,
// read the target report period, read areas and lines 0 to 5, start output.
inline const QStringList kInformationBurst{"0188 00", "8000",    "3001 00", "3001 01", "3001 02",
                                           "3001 03", "3001 04", "3001 05", "0188 01"};

// The simulated radar, morvik-sim, as a child process of the test: what it announces on standard
// output and what it logs on standard error are collected as they come. It is stopped, and if
// need be killed, when this object ends.
class SimProcess : public QObject {
    Q_OBJECT
public:
    ~SimProcess() override;

    // Starts the simulator with these options and a fixed seed and waits for its first line,
    // which tells where it is; false if that line does not come.
    bool start(const QStringList& options);
    // Stops it as SIGTERM does and collects the rest of its log; false if it does not end.
    bool stop();
    // Ends it at once, as a crash or a power cut would: it says goodbye on no link, and its
    // pseudo-terminal's link goes as a pulled adapter's device does.
    bool kill();
    // The port of that line (the system's choice when port 0 was asked for).
    quint16 port() const;

    // The commands it has received, in order, each as its command code with the payload bytes
    // ("0188 00", "8000", ...). The console may send a command again when the answer is late:
    // repeats that follow each other are shown once.
    QStringList receivedCommands() const;
    // How many lines of its log contain the text.
    int logLinesWith(const QString& text) const;
    QString log() const { return errorLines.join(QLatin1Char('\n')); }

private:
    // A child process that the system stops when the test program ends in any way, also by a
    // crash or a time-out, when no destructor runs.
    class ChildProcess : public QProcess {
    public:
        ChildProcess();
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    protected:
        void setupChildProcess() override;
#endif
    };

    void readAnnouncement();
    void readLog();

    ChildProcess process;
    QString ptyLink; // the --pty LINKPATH it was started with, if any
    QByteArray pendingOutput;
    QString announcement;
    QByteArray pendingLog;
    QStringList errorLines;
};
