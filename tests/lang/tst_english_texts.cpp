// In English no window shows a Chinese text but the name of the language in the language menu:
// every window walked, message boxes and a log line of the parameter dialog. The debug report
// itself, the customer's document, stays Chinese.

#include "appTestSupport.h"
#include "everyWindow.h"
#include "language.h"
#include "myDialogParm.h"
#include "visibleTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

// English is applied once, before the first test, and no test here switches it back. Two tests
// walk the windows openEveryWindow opens, and two queue the boxes they expect before the step that
// raises them.
class tst_english_texts : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyWindowIsEnglish();
    void boxesAndLogLinesAreEnglish();
    void debugReportBoxesAreEnglish();
};

void tst_english_texts::initTestCase() {
    WindowTest::initTestCase();
    applyLanguage(Language::English);
}

void tst_english_texts::everyWindowIsEnglish() {
    openEveryWindow(*window);
    const VisibleTexts texts = consoleTexts(*window);
    const QStringList chinese = chineseTexts(texts);
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
    // Finding no Chinese would also hold for a blank or absent text, so some texts are pinned to
    // their exact English.
    const QMap<QString, QString> expected{
        {"MainWindow windowTitle", "People-Monitoring Radar Console"},
        {"MainWindow/act_SetParm toolTip", "Parameters (Ctrl+3)"},
        {"MainWindow/act_CountsPanel toolTip", "Count curves (Ctrl+5)"},
        {"MainWindow/act_WalkTest toolTip", "Walk test (Ctrl+6)"},
        {"MainWindow/act_ExportRun text", "Export run…"},
        {"MainWindow/countsPanel/QAction text", "Count curves"},
        {"DialogWalkTest/comboBox_zone item 0", "Line 1"},
        {"DialogWalkTest/label_radarCounts text", "Radar counts: anticlockwise 11, clockwise 0"},
        {"DialogWalkTest/groupBox_manual/pushButton_in text", "Anticlockwise"}};
    // A key that is gone fails here too, since value() then gives an empty string.
    for (auto text = expected.cbegin(); text != expected.cend(); ++text)
        QCOMPARE(texts.value(text.key()), text.value());
}

void tst_english_texts::boxesAndLogLinesAreEnglish() {
    // Asked first, then refused for want of a link.
    boxes->expect(MessageBoxes::Kind::Question, QStringLiteral("Restart radar"),
                  QStringLiteral("Restart the radar?"), true);
    // Both boxes are queued before the click, which raises them. This test opens no link, so the
    // confirmed restart ends in the refusal.
    boxes->expect(MessageBoxes::Kind::Critical, QStringLiteral("Operation error"),
                  QStringLiteral("No link is open"));
    window->findChild<QAbstractButton*>(QStringLiteral("reStoreRadar"))->click();

    // The parameter dialog is looked up only after the windows have been opened.
    openEveryWindow(*window);
    auto* parameters = window->findChild<QmyParmDialog*>();
    // The signal is emitted directly, without a click. The whole log is compared, so a second line
    // in it, in either language, would fail the test.
    emit parameters->increaseTime(true);
    QCOMPARE(parameters->log()->toPlainText(), QStringLiteral("Delay: 100 ms"));
}

void tst_english_texts::debugReportBoxesAreEnglish() {
    const QString report = workingDirectory->path() + QStringLiteral("/report.html");
    // The path given to the file chooser is also the one the closing message must name.
    boxes->expectSaveChooser(QStringLiteral("Debug report"), report);
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("Debug report"),
                  QStringLiteral("Debug report saved: ") + report);
    window->action("act_DebugReport")->trigger();
    // The file is read only once the box saying it is saved has been shown, for which the report
    // has up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), 30000);
    QFile html(report);
    QVERIFY(html.open(QIODevice::ReadOnly));
    // The report itself is written in the console's language.
    QVERIFY(QString::fromUtf8(html.readAll()).contains(QStringLiteral("<h2>Configuration</h2>")));
}

QTEST_MAIN(tst_english_texts)
#include "tst_english_texts.moc"
