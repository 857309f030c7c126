/*
 * Takes a report from the menu action to the box with its outcome. The window's thread gathers the
 * path, the committed run file and the options; a worker thread then writes the report from its
 * own copies of them. The thread's finished signal leads back to the window's thread, which shows
 * the result. `running` points to the thread until the finished handler or finish() clears it, so
 * only one of the two deletes it.
 */
#include "debugReporter.h"

#include "MessageBoxes.h"
#include "commissioningReport.h"
#include "language.h"

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QThread>
#include <QWidget>

#include <memory>

DebugReporter::DebugReporter(QWidget* window, QAction* action, CommittedRunFile committedRunFile,
                             ShownConfig shownConfig)
    : QObject(window)
    , window(window)
    , action(action)
    , committedRunFile(std::move(committedRunFile))
    , shownConfig(std::move(shownConfig)) {
    connect(action, &QAction::triggered, this, &DebugReporter::writeReport);
}

void DebugReporter::writeReport() {
    const QString path = MessageBoxes::saveFileName(window, tr("生成调试报告"),
                                                    QDir::current().filePath(tr("调试报告.html")),
                                                    tr("调试报告(*.html)"));
    if (path.isEmpty())
        return;
    // Must come before the thread starts, so that the reader finds the records committed. This
    // callback is required, whereas shownConfig may be empty.
    const QString database = committedRunFile();
    ReportOptions options;
    options.language = currentLanguage();
    fillReportParties(options);
    if (shownConfig)
        options.config = shownConfig();
    // Shared by both lambdas, so the result outlives the worker; the handler reads it only after
    // the thread has finished writing it.
    auto written = std::make_shared<ReportWriting>();
    // A long run takes a while to read: the window stays responsive meanwhile.
    running = QThread::create([written, database, path, options] {
        *written = writeCommissioningReport(database, path, options);
    });
    // Keeps the action from starting a second report, which would overwrite `running`.
    action->setEnabled(false);
    // Connected before start() so that even a very short run is noticed; `this` as context makes
    // the handler run in this object's thread.
    connect(running, &QThread::finished, this, [this, written, path] {
        if (!running)
            return; // the window is closing
        running->deleteLater();
        running = nullptr;
        action->setEnabled(true);
        showOutcome(written->outcome == ReportWriting::Outcome::Written, path, written->error);
    });
    running->start();
}

void DebugReporter::showOutcome(bool written, const QString& path, const QString& error) {
    if (written)
        MessageBoxes::information(window, tr("生成调试报告"), tr("调试报告已保存：") + path);
    else
        MessageBoxes::critical(window, tr("调试报告生成失败"), error);
}

void DebugReporter::fillReportParties(ReportOptions& options) {
    // The order site, customer, engineer must match the labels of the box and the indexes read at
    // the end.
    const QStringList keys{QStringLiteral("report/site"), QStringLiteral("report/customer"),
                           QStringLiteral("report/engineer")};
    QSettings settings;
    QStringList values;
    for (const QString& key : keys)
        values << settings.value(key).toString();
    // Set before the box opens, so a cancelled box also counts as asked and does not come back for
    // the next report.
    if (!partiesAsked) {
        partiesAsked = true;
        // Cancelled: the report names those remembered, which stay.
        if (const auto given = MessageBoxes::askTexts(
                window, tr("调试报告信息"), {tr("现场"), tr("客户"), tr("工程师")}, values);
            given && given->size() == keys.size()) {
            values = *given;
            for (int i = 0; i < keys.size(); ++i)
                settings.setValue(keys[i], values[i]);
        }
    }
    options.site = values[0];
    options.customer = values[1];
    options.engineer = values[2];
}

void DebugReporter::finish() {
    if (!running)
        return;
    // Blocks the caller until the report is written; no outcome box follows, because the handler
    // finds `running` null.
    running->wait();
    delete running;
    running = nullptr;
}
