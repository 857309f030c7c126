// The console's "导出记录…": the run file it records into, exported as CSV files into the
// directory chosen, with the reports of the last seconds that the writer had not committed yet.

#include "anlyMorvikData.h"
#include "appTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Kind = MessageBoxes::Kind;

constexpr int kTimeoutMs = 20000;

QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class tst_export_console : public WindowTest {
    Q_OBJECT

private slots:
    void exportsTheCurrentRunWithItsLastReports();

private:
    void exportInto(const QString& directory);

    QTimer chooserAnswerer;
};

void tst_export_console::exportInto(const QString& directory) {
    answerFileChooser(chooserAnswerer, directory, [](QFileDialog* chooser) {
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
    });
    window->action("act_ExportRun")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(window->action("act_ExportRun")->isEnabled(), kTimeoutMs);
}

void tst_export_console::exportsTheCurrentRunWithItsLastReports() {
    QTemporaryDir exports;
    QVERIFY(exports.isValid());
    const QString directory = exports.path();
    // Reports of a moment ago: the writer holds them uncommitted (it commits every 3 s).
    // Once the decoder has handed them on, they are queued to the writer before the export's
    // request to commit.
    QSignalSpy decoded(window->decoder(), &processMorvikData::targetRcvAll);
    window->decode(targetReport(1, 7, 3, 1.25f, 4.5f));
    window->decode(targetReport(2, 8, 4, -0.5f, 2.0f));
    QTRY_COMPARE_WITH_TIMEOUT(decoded.size(), 2, kTimeoutMs);

    const QStringList names{"TARGET.csv", "STATISTICS_AREA.csv", "STATISTICS_LINE.csv",
                            "BREATH.csv"};
    boxes->expect(Kind::Information, QStringLiteral("导出完成"),
                  QStringLiteral("已导出到 %1：\n%2")
                      .arg(QDir::toNativeSeparators(directory), names.join(QLatin1Char('\n'))));
    exportInto(directory);
    QCOMPARE(
        QDir(directory).entryList(QDir::Files, QDir::Name),
        QStringList({"BREATH.csv", "STATISTICS_AREA.csv", "STATISTICS_LINE.csv", "TARGET.csv"}));
    const QStringList targets = fileLines(QDir(directory).filePath(QStringLiteral("TARGET.csv")));
    QCOMPARE(targets.size(), 3);
    QCOMPARE(targets[0], QStringLiteral("TIME,ADDRESS,STREAMNUM,ID,X,Y,VX,VY"));
    QVERIFY2(targets[1].endsWith(QStringLiteral(",1,7,3,1.25,4.5,0.5,-0.25")),
             qPrintable(targets[1]));
    QVERIFY2(targets[2].endsWith(QStringLiteral(",2,8,4,-0.5,2,0.5,-0.25")),
             qPrintable(targets[2]));
    QCOMPARE(fileLines(QDir(directory).filePath(QStringLiteral("BREATH.csv"))),
             QStringList{QStringLiteral("TIME,ADDRESS,STREAMNUM")});

    // The same directory again: the files there are kept as they are.
    const QString first = QDir(directory).filePath(QStringLiteral("TARGET.csv"));
    window->decode(targetReport(1, 9, 5, 3.0f, 3.0f));
    boxes->expect(Kind::Critical, QStringLiteral("导出失败"),
                  QStringLiteral("%1 已存在，未覆盖").arg(QDir::toNativeSeparators(first)));
    exportInto(directory);
    QCOMPARE(fileLines(first), targets);
}

QTEST_MAIN(tst_export_console)
#include "tst_export_console.moc"
