#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class RadarSession;
struct Site;
class UrlLink;
class morvik_Protocol;

// What a running command gets: the session on the open link and the tool's output channels.
// Standard output carries data only; errors and progress go to standard error.
class CtlContext {
public:
    CtlContext(RadarSession* session, UrlLink* link, int address, int timeoutSeconds);
    // A site's radars run side by side, each with a context that keeps its output apart.
    virtual ~CtlContext() = default;

    // Null for a command that needs no link.
    RadarSession* const session;
    // The open link's protocol object: builders and the queue of frames for the radar.
    morvik_Protocol* protocol() const;
    // The open link; null for a command that needs no link.
    UrlLink* openLink() const { return link; }
    // The radar address given with --address.
    const int address;
    // --timeout, in seconds.
    const int timeoutSeconds;

    // One line of data on standard output, flushed at once so that a pipe sees it.
    virtual void printData(const QByteArray& line);
    // One line naming an error, in English, on standard error; the tool's name is put before it.
    virtual void printError(const QString& line);
    // One line of progress on standard error.
    virtual void printProgress(const QString& line);
    // Whether standard error is a terminal (progress may then redraw one line).
    virtual bool stderrIsTerminal() const;

private:
    UrlLink* const link;
};

// One subcommand of morvik-ctl. The tool parses its words, opens the link if it needs one, starts
// it with the event loop running and exits with the code it finishes with, once the session has
// let the radar go.
class CtlCommand : public QObject {
    Q_OBJECT
public:
    // The words after the command's name; returns the usage error, empty when they are fine.
    virtual QString parse(const QStringList& arguments) = 0;
    virtual bool needsLink() const { return true; }
    // A command over a whole site needs --site FILE: it gets the site, read and checked, before
    // it starts; returns the usage error, empty when fine.
    virtual bool needsSite() const { return false; }
    virtual QString useSite(const Site&) { return QString(); }
    // Starts the work once the link is open; the event loop runs.
    virtual void start(CtlContext& context) = 0;
    // Ctrl-C or SIGTERM: wind up, then finish. A second one ends the tool at once.
    virtual void interrupt() {}

signals:
    // A ctlExit code.
    void finished(int exitCode);
};
