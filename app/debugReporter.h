#pragma once

#include <QObject>
#include <QString>

class ConfigReview;
class QAction;
class QThread;
class QWidget;
class mySqlite;
struct ReportOptions;

// The console's "生成调试报告…": asks for the file, has the writer commit what it holds and
// writes the commissioning report of the run on a thread of its own (a run of hours takes a
// while), in the console's language, with the configuration last read from a radar; then shows
// the outcome in a box. The action stays disabled while a report is written.
class DebugReporter : public QObject {
    Q_OBJECT
public:
    DebugReporter(QWidget* window, QAction* action, mySqlite* recorder,
                  const ConfigReview& configReview);

    void writeReport();
    // Waits for a report being written (the writer must not close its file under a reader).
    void finish();

private:
    // Has the writer commit what it holds, and returns the file it records into now.
    QString committedRunFile();
    // The site, customer and engineer a report names: asked at the first report of the session,
    // starting from those remembered.
    void fillReportParties(ReportOptions& options);
    void showOutcome(bool written, const QString& path, const QString& error);

    QWidget* const window;
    QAction* const action;
    mySqlite* const recorder;
    const ConfigReview& configReview;
    QThread* running = nullptr;
    bool partiesAsked = false;
};
