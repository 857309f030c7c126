// The console's "生成调试报告…": the report of the run it records, including the rows of the
// last seconds not yet committed, with the configuration the window last read from the simulated
// radar, written off the GUI thread, and the outcome in a box.

#include "anlyMorvikData.h"
#include "configReview.h"
#include "configTracker.h"
#include "myOption.h"
#include "radarConfig.h"
#include "runFactsRecording.h"
#include "runFixtures.h"
#include "simWindowTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kTimeoutMs = 30000;

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_report_action : public SimWindowTest {
    Q_OBJECT

    // The report written by the window's action into the working directory: its text.
    QString writeReport(const QString& name);

private slots:
    void reportHoldsTheLastSecondsOfTheRun();
    void reportShowsTheConfigurationLastRead();
    void reportHoldsAWidthJustRead();
    void siteCustomerAndEngineerAskedOnceAndRemembered();
    void countsClearedOnCommandAreRecordedAndMarked();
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
    QTRY_COMPARE_WITH_TIMEOUT(int(decoded.count()), 1, 10000);
    const QString report = workingDirectory->path() + QStringLiteral("/报告.html");
    boxes->expectSaveChooser(QStringLiteral("生成调试报告"), report);
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("生成调试报告"),
                  QStringLiteral("调试报告已保存：") + report);
    QAction* action = window->action("act_DebugReport");
    action->trigger();
    // The action waits for the report being written.
    QVERIFY(!action->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), kTimeoutMs);
    QVERIFY(action->isEnabled());
    const QString html = fileText(report);
    QVERIFY(html.contains(QStringLiteral("<h3>雷达 1 · 区域0</h3>")));
    QVERIFY(html.contains(QStringLiteral("最终计数：7")));
    // The window has read no configuration, nor the run recorded one.
    QVERIFY(html.contains(QStringLiteral("<h2>配置</h2>\n<p>未记录</p>")));
}

// Once the window has read the radar's configuration (here to save it in a file), the report
// shows that configuration.
void tst_report_action::reportShowsTheConfigurationLastRead() {
    QVERIFY(radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")}));
    QVERIFY(openTcpClientLink(*window, radar->port(), 1));
    const QString saved = workingDirectory->path() + QStringLiteral("/radar.json");
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("完成"),
                  QStringLiteral("配置已保存"));
    window->findChild<ConfigReview*>()->saveRadarConfig(saved, false);
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), kTimeoutMs);
    const ConfigLoad read = loadConfigFile(saved);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));

    const QString report = workingDirectory->path() + QStringLiteral("/config.html");
    boxes->expectSaveChooser(QStringLiteral("生成调试报告"), report);
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("生成调试报告"),
                  QStringLiteral("调试报告已保存：") + report);
    window->action("act_DebugReport")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), kTimeoutMs);
    const QString html = fileText(report);
    QVERIFY(html.contains(QStringLiteral("<h3>控制台最后读取的雷达 1 配置</h3>")));
    const ReportTime& targets = read.config.targets;
    QVERIFY(html.contains(QStringLiteral("<th>目标上报时间</th><td>%1 %2</td>")
                              .arg(*targets.value())
                              .arg(targets.unit())));
    QVERIFY(
        html.contains(QStringLiteral("<th>灵敏度</th><td>%1</td>").arg(read.config.sensitivity)));
    // With the picture of its areas and lines.
    QVERIFY(html.contains(QStringLiteral("<svg class=\"plan\"")));
}

// The width of line 1 answered just before the report is made (the run's facts are written once
// per commit period) is in the report, not "未读取".
void tst_report_action::reportHoldsAWidthJustRead() {
    window->decode(
        radarFrame(1, QByteArray::fromHex("3001 01 01 ecff 1e00 1400 1e00 0000 0000 0000 0000")));
    window->decode(radarFrame(1, QByteArray::fromHex("1602 01 0700")));
    const ConfigTracker& tracker = window->findChild<RunFactsRecording*>()->configs();
    QTRY_VERIFY_WITH_TIMEOUT(tracker.config(1) && tracker.config(1)->knows("shapes[1].width_dm"),
                             kTimeoutMs);
    const QString html = writeReport(QStringLiteral("width.html"));
    QVERIFY2(
        html.contains(QStringLiteral("<tr><td class=\"number\">1</td><td>触发线</td><td>(-2.0, "
                                     "3.0) (2.0, 3.0)</td><td class=\"number\">7</td></tr>")),
        qPrintable(html.mid(html.indexOf(QStringLiteral("<h2>配置</h2>")), 1600)));
}

QString tst_report_action::writeReport(const QString& name) {
    const QString report = workingDirectory->path() + QLatin1Char('/') + name;
    boxes->expectSaveChooser(QStringLiteral("生成调试报告"), report);
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("生成调试报告"),
                  QStringLiteral("调试报告已保存：") + report);
    window->action("act_DebugReport")->trigger();
    if (!QTest::qWaitFor([this] { return boxes->allShown(); }, kTimeoutMs))
        return QString();
    return fileText(report);
}

// The first report of a session asks for the site, customer and engineer, starting from those
// remembered; the report names them as text; later reports of the session do not ask again.
void tst_report_action::siteCustomerAndEngineerAskedOnceAndRemembered() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, workingDirectory->path());
    QSettings().remove(QStringLiteral("report"));
    const QStringList given{QStringLiteral("北门 <b>Hall</b>"), QStringLiteral("Acme & Co"),
                            QStringLiteral("李工")};
    const QStringList shown{
        QStringLiteral("<tr><th>现场</th><td>北门 &lt;b&gt;Hall&lt;/b&gt;</td></tr>"),
        QStringLiteral("<tr><th>客户</th><td>Acme &amp; Co</td></tr>"),
        QStringLiteral("<tr><th>工程师</th><td>李工</td></tr>")};
    const auto namesThem = [&shown](const QString& html) {
        return std::all_of(shown.begin(), shown.end(),
                           [&html](const QString& row) { return html.contains(row); });
    };
    boxes->expectTexts(QStringLiteral("调试报告信息"), given);
    QVERIFY(namesThem(writeReport(QStringLiteral("first.html"))));

    int asked = 0;
    QStringList offered;
    MessageBoxes::setTextsAsker([&asked, &offered](QWidget*, const QString&, const QStringList&,
                                                   const QStringList& values) {
        ++asked;
        offered = values;
        return std::optional<QStringList>();
    });
    QVERIFY(namesThem(writeReport(QStringLiteral("second.html"))));
    QCOMPARE(asked, 0);

    // A new session asks again, from the remembered ones; cancelled, those stay.
    window.reset();
    window = std::make_unique<TestWindow>();
    QVERIFY(namesThem(writeReport(QStringLiteral("third.html"))));
    QCOMPARE(asked, 1);
    QCOMPARE(offered, given);
}

// 清空单个统计 and 清空所有统计 in the plot options window, answered by the simulated radar: the
// run records each clearing, and the report marks it on the line's plot.
void tst_report_action::countsClearedOnCommandAreRecordedAndMarked() {
    QVERIFY(radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")}));
    QVERIFY(openTcpClientLink(*window, radar->port(), 1));
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);
    // A statistics report of line 1 before the clearing, so that the line has a plot.
    QSignalSpy statistics(window->decoder(), &processMorvikData::staticsRowsDecoded);
    QVERIFY(statistics.wait(kTimeoutMs));
    QmyOption* options = window->openOptions();
    options->findChild<QSpinBox*>(QStringLiteral("spinBox_AreaNum"))->setValue(1);
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("完成"),
                  QStringLiteral("区域清除成功"));
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("完成"),
                  QStringLiteral("所有区域清除成功"));
    options->findChild<QAbstractButton*>(QStringLiteral("pushButton_ClearArea"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(radar->receivedCommands().contains(QStringLiteral("1180 01")),
                             kTimeoutMs);
    options->findChild<QAbstractButton*>(QStringLiteral("pushButton_ClearAll"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(radar->receivedCommands().contains(QStringLiteral("1280")),
                             kTimeoutMs);
    // Answered (output restarts after the burst), and one more statistics report after it.
    QTRY_VERIFY_WITH_TIMEOUT(radar->receivedCommands().constLast() == QStringLiteral("0188 01"),
                             kTimeoutMs);
    statistics.clear();
    QVERIFY(statistics.wait(kTimeoutMs));
    const QString html = writeReport(QStringLiteral("cleared.html"));
    // The report names its run file, which the window records in its working directory.
    const QString name =
        QRegularExpression(QStringLiteral("<title>调试报告 (.*)</title>")).match(html).captured(1);
    QVERIFY(!name.isEmpty());
    const QString database = workingDirectory->path() + QLatin1Char('/') + name;
    QCOMPARE(queryColumn(database, "SELECT ADDRESS || ':' || NUMBER FROM COUNT_CLEAR"),
             (QStringList{"1:1", "1:-1"}));
    const int linePlot = html.indexOf(QStringLiteral("<h3>雷达 1 · 线1</h3>"));
    QVERIFY(linePlot > 0);
    QVERIFY(html.indexOf(QStringLiteral("计数清空 2 次"), linePlot) > linePlot);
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
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown() && action->isEnabled(), kTimeoutMs);
}

QTEST_MAIN(tst_report_action)
#include "tst_report_action.moc"
