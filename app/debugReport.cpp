// "生成调试报告…": the commissioning report of the run the console records, in the console's
// language, with the configuration it last read from a radar (without one, the last one the run
// recorded).

#include "myMainWindow.h"

#include "MessageBoxes.h"
#include "commissioningReport.h"
#include "configReview.h"
#include "language.h"
#include "mySql.h"
#include "ui_QW_Mainwindow.h"

#include <QAction>
#include <QDir>
#include <QThread>

#include <memory>

void myMainWindow::on_act_DebugReport_triggered() {
    const QString path = MessageBoxes::saveFileName(this, tr("生成调试报告"),
                                                    QDir::current().filePath(tr("调试报告.html")),
                                                    tr("调试报告(*.html)"));
    if (path.isEmpty())
        return;
    const QString database = committedRunFile();
    ReportOptions options;
    options.language = currentLanguage();
    if (const std::optional<RadarConfig>& config = configReview->lastRead()) {
        ReportConfig shown;
        shown.origin = ReportConfig::Origin::Console;
        shown.address = quint16(config->address);
        shown.config = config;
        options.config = shown;
    }
    auto written = std::make_shared<ReportWriting>();
    // A long run takes a while to read: the window stays responsive meanwhile.
    reportJob = QThread::create([written, database, path, options] {
        *written = writeCommissioningReport(database, path, options);
    });
    ui->act_DebugReport->setEnabled(false);
    connect(reportJob, &QThread::finished, this, [this, written, path] {
        if (!reportJob)
            return; // the window is closing
        reportJob->deleteLater();
        reportJob = nullptr;
        ui->act_DebugReport->setEnabled(true);
        if (written->outcome == ReportWriting::Outcome::Written)
            MessageBoxes::information(this, tr("生成调试报告"), tr("调试报告已保存：") + path);
        else
            MessageBoxes::critical(this, tr("调试报告生成失败"), written->error);
    });
    reportJob->start();
}

// Waited for: the writer answers within its busy time-out even while a reader holds the file.
QString myMainWindow::committedRunFile() {
    QString file;
    QMetaObject::invokeMethod(sqlThread->worker(), &mySqlite::commitForReader,
                              Qt::BlockingQueuedConnection, &file);
    return file;
}

void myMainWindow::finishDebugReport() {
    if (!reportJob)
        return;
    reportJob->wait();
    delete reportJob;
    reportJob = nullptr;
}
