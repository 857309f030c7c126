/*
 * Exports the run being recorded without blocking the window while the files are written.
 * exportCurrentRun asks for a directory, has the recorder commit, then starts a worker thread that
 * leaves its result in a shared RunExport; the finished handler, back on this object's thread,
 * passes it to showOutcome. `running` is set from the thread's creation until that handler runs
 * and doubles as the busy flag.
 */
#include "runExporter.h"

#include "MessageBoxes.h"
#include "mySql.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QThread>

#include <memory>

RunExporter::RunExporter(QWidget* window, QAction* action, mySqlite* recorder)
    : QObject(window)
    , window(window)
    , action(action)
    , recorder(recorder) {}

RunExporter::~RunExporter() {
    waitForExport();
}

void RunExporter::waitForExport() {
    // Waiting does not clear `running`: the handler does that later, from the event loop.
    if (running)
        running->wait();
}

void RunExporter::exportCurrentRun() {
    if (running)
        return;
    const QString directory = chooseDirectory();
    if (directory.isEmpty())
        return;
    // Waited for: the writer answers within its busy time-out even while a reader holds the file.
    QString runFile;
    // A blocking queued call deadlocks if the recorder lives on the calling thread, so it must
    // stay on another one with a running event loop.
    QMetaObject::invokeMethod(recorder, &mySqlite::commitForReader, Qt::BlockingQueuedConnection,
                              &runFile);
    if (runFile.isEmpty()) {
        MessageBoxes::critical(window, tr("导出失败"), tr("没有正在记录的文件"));
        emit finished();
        return;
    }
    // Both lambdas share ownership, so the result stays alive from the worker's write to the
    // handler's read.
    auto outcome = std::make_shared<RunExport>();
    running = QThread::create([outcome, runFile, directory] {
        *outcome = exportRunFile(runFile, directory, ExportFormat::Csv);
    });
    connect(running, &QThread::finished, this, [this, outcome, directory] {
        running->deleteLater();
        running = nullptr;
        action->setEnabled(true);
        showOutcome(*outcome, directory);
    });
    action->setEnabled(false);
    running->start();
}

QString RunExporter::chooseDirectory() {
    QFileDialog chooser(window, tr("导出记录"), QDir::currentPath());
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    if (chooser.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, which the caller treats like a cancelled
    // chooser.
    return chooser.selectedFiles().value(0);
}

void RunExporter::showOutcome(const RunExport& outcome, const QString& directory) {
    if (outcome.succeeded()) {
        QStringList names;
        for (const QString& file : outcome.files)
            names << QFileInfo(file).fileName();
        MessageBoxes::information(
            window, tr("导出完成"),
            tr("已导出到 %1：\n%2")
                .arg(QDir::toNativeSeparators(directory), names.join(QLatin1Char('\n'))));
    } else {
        MessageBoxes::critical(window, tr("导出失败"), failureText(outcome));
    }
    emit finished();
}

QString RunExporter::failureText(const RunExport& outcome) {
    const QString subject = QDir::toNativeSeparators(outcome.subject);
    switch (outcome.failure) {
    case RunExport::Failure::None:
        break;
    case RunExport::Failure::BadDatabase:
        return tr("无法读取记录文件：%1").arg(outcome.reason);
    case RunExport::Failure::UnusableDirectory:
        // One arg call with both values fills the markers in a single pass, so a "%2" inside a
        // path is not replaced by the reason.
        return tr("无法写入目录 %1：%2").arg(subject, outcome.reason);
    case RunExport::Failure::FileExists:
        return tr("%1 已存在，未覆盖").arg(subject);
    case RunExport::Failure::WriteFailed:
        return tr("写入 %1 失败：%2").arg(subject, outcome.reason);
    }
    return QString();
}
