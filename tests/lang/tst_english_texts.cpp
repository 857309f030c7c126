// In English no window shows a Chinese text but the name of the language in the language menu:
// every window walked, a message box and a log line of the parameter dialog.

#include "appTestSupport.h"
#include "everyWindow.h"
#include "language.h"
#include "myDialogParm.h"
#include "visibleTexts.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>

class tst_english_texts : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyWindowIsEnglish();
    void boxesAndLogLinesAreEnglish();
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
    QCOMPARE(texts.value(QStringLiteral("MainWindow windowTitle")),
             QStringLiteral("People-Monitoring Radar Console"));
    QCOMPARE(texts.value(QStringLiteral("MainWindow/act_SetParm toolTip")),
             QStringLiteral("Parameters (Ctrl+3)"));
}

void tst_english_texts::boxesAndLogLinesAreEnglish() {
    // Asked first, then refused for want of a link.
    boxes->expect(MessageBoxes::Kind::Question, QStringLiteral("Restart radar"),
                  QStringLiteral("Restart the radar?"), true);
    boxes->expect(MessageBoxes::Kind::Critical, QStringLiteral("Operation error"),
                  QStringLiteral("No link is open"));
    window->findChild<QAbstractButton*>(QStringLiteral("reStoreRadar"))->click();

    openEveryWindow(*window);
    auto* parameters = window->findChild<QmyParmDialog*>();
    emit parameters->increaseTime(true);
    QCOMPARE(parameters->log()->toPlainText(), QStringLiteral("Delay: 100 ms"));
}

QTEST_MAIN(tst_english_texts)
#include "tst_english_texts.moc"
