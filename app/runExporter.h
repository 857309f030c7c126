#pragma once

#include "runExport.h"

#include <QObject>
#include <QString>

class QAction;
class QThread;
class QWidget;
class mySqlite;

// The console's "导出记录…": asks for a directory, has the writer commit what it holds, writes
// the current run file's tables there as CSV on a thread of its own (a run of hours takes a
// while) and shows the outcome in a box. The action stays disabled while an export runs.
class RunExporter : public QObject {
    Q_OBJECT
public:
    RunExporter(QWidget* window, QAction* action, mySqlite* recorder);
    // Waits for an export still running.
    ~RunExporter() override;

    void exportCurrentRun();
    // Waits until no export runs (the writer must not close its file under a reader).
    void waitForExport();

signals:
    // After the outcome's box has been answered.
    void finished();

private:
    QString chooseDirectory();
    void showOutcome(const RunExport& outcome, const QString& directory);
    static QString failureText(const RunExport& outcome);

    QWidget* const window;
    QAction* const action;
    mySqlite* const recorder;
    QThread* running = nullptr;
};
