// The console's "生成调试报告…": the report of the run it records, including the rows of the
// last seconds not yet committed, written off the GUI thread, and the outcome in a box.

#include "anlyMorvikData.h"
#include "appTestSupport.h"

#include <QAction>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTest>

class tst_report_action : public WindowTest {
    Q_OBJECT

private slots:
    void reportHoldsTheLastSecondsOfTheRun();
    void cancelledOrUnwritable_data();
    void cancelledOrUnwritable();
};

// A statistics report of area 0 that the writer holds in its open transaction (it commits every
// 3 s) is in the report made at once.
void tst_report_action::reportHoldsTheLastSecondsOfTheRun() {
    QSignalSpy decoded(window->decoder(), &processMorvikData::staticsRowsDecoded);
    window->decode(
        radarFrame(1, QByteArray::fromHex("9300 0100 01 01 02 00 0000 07000000 00000000")));
    // The writer's insert is queued by then: it was posted with the emission.
    QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 1, 10000);
    const QString report = workingDirectory->path() + QStringLiteral("/报告.html");
    boxes->expectSaveChooser(QStringLiteral("生成调试报告"), report);
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("生成调试报告"),
                  QStringLiteral("调试报告已保存：") + report);
    QAction* action = window->action("act_DebugReport");
    action->trigger();
    // The action waits for the report being written.
    QVERIFY(!action->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), 30000);
    QVERIFY(action->isEnabled());
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("<h3>雷达 1 · 区域0</h3>")));
    QVERIFY(html.contains(QStringLiteral("最终计数：7")));
    // The window has read no configuration, nor the run recorded one.
    QVERIFY(html.contains(QStringLiteral("<h2>配置</h2>\n<p>未记录</p>")));
}

void tst_report_action::cancelledOrUnwritable_data() {
    QTest::addColumn<QString>("chosen"); // DIR stands for the working directory
    QTest::newRow("cancelled") << QString();
    QTest::newRow("a directory that does not exist") << "DIR/none/报告.html";
}

void tst_report_action::cancelledOrUnwritable() {
    QFETCH(QString, chosen);
    chosen.replace(QStringLiteral("DIR"), workingDirectory->path());
    boxes->expectSaveChooser(QStringLiteral("生成调试报告"), chosen);
    if (!chosen.isEmpty()) {
        QSaveFile probe(chosen);
        QVERIFY(!probe.open(QIODevice::WriteOnly));
        boxes->expect(MessageBoxes::Kind::Critical, QStringLiteral("调试报告生成失败"),
                      chosen + QStringLiteral(": ") + probe.errorString());
    }
    QAction* action = window->action("act_DebugReport");
    action->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown() && action->isEnabled(), 30000);
}

QTEST_MAIN(tst_report_action)
#include "tst_report_action.moc"
