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
#include <QSettings>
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
    fillReportParties(options);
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

void myMainWindow::fillReportParties(ReportOptions& options) {
    const QStringList keys{QStringLiteral("report/site"), QStringLiteral("report/customer"),
                           QStringLiteral("report/engineer")};
    QSettings settings;
    QStringList values;
    for (const QString& key : keys)
        values << settings.value(key).toString();
    if (!reportPartiesAsked) {
        reportPartiesAsked = true;
        // Cancelled: the report names those remembered, which stay.
        if (const auto given = MessageBoxes::askTexts(
                this, tr("调试报告信息"), {tr("现场"), tr("客户"), tr("工程师")}, values);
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
