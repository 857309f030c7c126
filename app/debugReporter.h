#pragma once

#include "runReport.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QThread;
class QWidget;
struct ReportOptions;

// "生成调试报告…" of the console's windows: asks for the file, has the run's writer commit what it
// holds and writes the commissioning report of the run on a thread of its own (a run of hours
// takes a while), in the console's language, with the configuration the window shows instead of
// those recorded, if any; then shows the outcome in a box. The action stays disabled while a
// report is written.
class DebugReporter : public QObject {
    Q_OBJECT
public:
    // `committedRunFile` has the writer commit what it holds and returns the file it records into
    // now; `shownConfig`, when given, the configuration the report shows.
    using CommittedRunFile = std::function<QString()>;
    using ShownConfig = std::function<std::optional<ReportConfig>()>;
    DebugReporter(QWidget* window, QAction* action, CommittedRunFile committedRunFile,
                  ShownConfig shownConfig = {});

    void writeReport();
    // Waits for a report being written (the writer must not close its file under a reader).
    void finish();

private:
    // The site, customer and engineer a report names: asked at the first report of the session,
    // starting from those remembered.
    void fillReportParties(ReportOptions& options);
    void showOutcome(bool written, const QString& path, const QString& error);

    QWidget* const window;
    QAction* const action;
    const CommittedRunFile committedRunFile;
    const ShownConfig shownConfig;
    QThread* running = nullptr;
    bool partiesAsked = false;
};
