// The parameter dialog on the real main window: setting mode as the radar confirms it, reading
// and writing the pages, the report-time codes, the answers, the command-window keywords, the
// right-hand buttons, the echo, the version beside its button, the log of outcomes, the plot-mode
// key outside setting mode, and a dialog that outlives being closed.

#include "parmTestSupport.h"

#include "globalVarManeger.h"
#include "morvik_protocol.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

using Kind = MessageBoxes::Kind;

namespace {

// The information burst of the main window, which follows every exit from plot mode.
const QStringList kRadarInformation{"0188 00", "8000",    "3001 00", "3001 01",
                                    "3001 02", "3001 03", "3001 04", "3001 05"};
// The read of the area page with number 0.
const QStringList kAreaPageRead{"3001 00", "3001 01", "3001 02", "3001 03",
                                "3001 04", "3001 05", "1602 00"};

// Gives the value as two bytes with the low one first, as the frames carry it: 2500 is 0x09C4 and
// becomes C4 09. The braces hold a count and a fill byte, so they make one byte, not two.
QByteArray code16(quint16 value) {
    return QByteArray{1, char(value & 0xFF)} + char(value >> 8);
}

} // namespace

// The tests drive the dialog through its widgets and then look at the frames. A click or a page
// change puts requests in the queue, queued() looks at them without sending, and sendQueued()
// sends them and returns them as hex text. Its argument false stands for a radar that refuses.
// Requests queued by a confirmation are in the same returned list, so one call can return more
// than the click itself queued.
class tst_parm_dialog : public ParmFixture {
    Q_OBJECT

private slots:
    // Qt Test looks for slots of these names and calls them around each test function and each
    // data row, so rows do not share a dialog state. The work itself is in the base class.
    void init() { ParmFixture::init(); }
    void cleanup() { ParmFixture::cleanup(); }

    void startsInTheNormalState();
    void settingModeFollowsTheRadar();
    void readAndWriteEachPage_data();
    void readAndWriteEachPage();
    void reportTimeCodes_data();
    void reportTimeCodes();
    void answersFillTheirControlsOnAnyPage();
    void pageChange();
    void keywords_data();
    void keywords();
    void saveRestoreAndVersion();
    void withoutALinkTheCommandsSayTheLinkIsClosed();
    void closingHidesAndKeepsTheState();
    void theWindowEchoesAndTakesTheRefreshTime();
    void theTextEchoShowsEveryByte_data();
    void theTextEchoShowsEveryByte();
    void theVersionShowsBesideItsButton_data();
    void theVersionShowsBesideItsButton();
    void theLogOfOutcomesShowsItsNewestLine();
    void thePlotModeKeySaysWhyItDoesNothing();

private:
    QStringList tabTitles() const;
    QPlainTextEdit* outcomes() const { return child<QPlainTextEdit>("textBrowser_outcomes"); }
    // The log of outcomes shows its last line at the bottom of its view.
    bool outcomesShowTheirNewestLine() const;
    // Opens or leaves plot mode the way a user does, through the window system; pageChange()
    // clicks the button instead.
    void pressThePlotModeKey();
    void setTargetTime(int value, const QString& unit);
};

// Goes through the tabs from left to right. A comparison with this list therefore checks the order
// of the pages too, and shows a page that was added twice.
QStringList tst_parm_dialog::tabTitles() const {
    auto* tabs = child<QTabWidget>("tabWidget");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

void tst_parm_dialog::setTargetTime(int value, const QString& unit) {
    child<QSpinBox>("spinBox_tarTime")->setValue(value);
    child<QComboBox>("comboBox_timeTarUnit")->setCurrentText(unit);
}

void tst_parm_dialog::startsInTheNormalState() {
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("雷达参数设置"));
    QCOMPARE(tabTitles(), (QStringList{"绘制区域", "上报时间", " 雷达参数"}));
    // isHidden() asks whether the button itself is hidden. isVisible() would also be false merely
    // because the button stands on a page that is not in front.
    QVERIFY(child<QPushButton>("pushButton_resetRf")->isHidden());
    QCOMPARE(dialog->log()->maximumBlockCount(), 1000);
    QVERIFY(!dialog->isSettingMode());
    // isEnabled() is false as well when a parent is disabled. The names go into QVERIFY2 so that a
    // failure tells which widget it was.
    for (const char* disabled : {"plotTab", "pushButton_readParm", "pushButton_setFac",
                                 "pushButton_saveFac", "pushButton_restoreFac", "lineEdit"})
        QVERIFY2(!child<QWidget>(disabled)->isEnabled(), disabled);
    for (const char* enabled : {"tabWidget", "pushButton_enterSettingMode", "pushButton_getVersion",
                                "pushButton_Clear", "radioButton_hex", "radioButton_str"})
        QVERIFY2(child<QWidget>(enabled)->isEnabled(), enabled);
    QVERIFY(queued().isEmpty());
}

// Walks through both directions, each first refused and then confirmed. isSettingMode() changes
// with the click, but the button text and the enabled widgets change only with the confirmation,
// so the two disagree while a request is open.
void tst_parm_dialog::settingModeFollowsTheRadar() {
    auto* button = child<QPushButton>("pushButton_enterSettingMode");
    auto* readButton = child<QPushButton>("pushButton_readParm");

    // Entering: the request goes out, nothing changes until the radar confirms.
    click("pushButton_enterSettingMode");
    QVERIFY(dialog->isSettingMode());
    QCOMPARE(sendQueued(false), QStringList{"0188 00"});
    QCOMPARE(button->text(), QStringLiteral("进入设置模式"));
    QVERIFY(!readButton->isEnabled());

    // Still Entering after the refusal: the next click asks again.
    click("pushButton_enterSettingMode");
    // The refused request above returned only itself; here the reads of the area page follow, so
    // they are queued by the confirmation and not by the click.
    QCOMPARE(sendQueued(), QStringList{"0188 00"} + kAreaPageRead);
    QCOMPARE(button->text(), QStringLiteral("退出设置模式"));
    QVERIFY(readButton->isEnabled());
    QVERIFY2(!child<QWidget>("pushButton_setFac")->isEnabled(), "not on the area page");

    // Leaving: refused, the dialog stays usable and the button still offers to leave.
    click("pushButton_enterSettingMode");
    QVERIFY(!dialog->isSettingMode());
    QCOMPARE(sendQueued(false), QStringList{"0188 01"});
    QCOMPARE(button->text(), QStringLiteral("退出设置模式"));
    QVERIFY(readButton->isEnabled());

    // The repeated click sends 0188 01 again and not 0188 00: after a refused exit the dialog
    // still takes the next click as a wish to leave.
    click("pushButton_enterSettingMode");
    QCOMPARE(sendQueued(), QStringList{"0188 01"});
    QCOMPARE(button->text(), QStringLiteral("进入设置模式"));
    QVERIFY(!readButton->isEnabled());
    QVERIFY(!child<QWidget>("plotTab")->isEnabled());
}

void tst_parm_dialog::readAndWriteEachPage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("writes");

    // The codes stand low byte first: 12 is 0c00, and 4937 is 0x1349, hence 4913. The zero minutes
    // give code 0 and not 2000, which already means 1000 s.
    QTest::newRow("report times: each row with its own code")
        << "replyTab" << QStringList{"8000", "8200", "8400"}
        << QStringList{"8100 0c00", "8300 0000", "8500 4913"};
    QTest::newRow("sensitivity") << "annTab" << QStringList{"1402"} << QStringList{"1502 0300"};
}

void tst_parm_dialog::readAndWriteEachPage() {
    QFETCH(QString, page);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, writes);
    // This also sends the reads of the area page, so the lists compared below hold only the frames
    // of the page under test.
    enterSettingMode();
    // Target 12 ms (code 12), statistics 0 min (code 0), heartbeat 937 days (code 4937).
    setTargetTime(12, "ms");
    child<QSpinBox>("spinBox_staTime")->setValue(0);
    child<QComboBox>("comboBox_timeStaUnit")->setCurrentText("min");
    child<QSpinBox>("spinBox_breathTime")->setValue(937);
    child<QComboBox>("comboBox_timeBreathUnit")->setCurrentText("day");
    child<QSpinBox>("spinBox_sense")->setValue(3);

    // Showing the page reads it without a click, and the read button then repeats the same
    // requests. The values were set before these reads, and the writes at the end must still carry
    // them.
    showPage(qPrintable(page));
    QCOMPARE(sendQueued(), reads);
    click("pushButton_readParm");
    QCOMPARE(sendQueued(), reads);
    click("pushButton_setFac");
    QCOMPARE(sendQueued(), writes);
}

// Each unit has a band of 1000 codes that starts one above the band before it: ms up to 1000, s
// from 1001 to 2000, min to 3000, hour to 4000, day to 5000. So 500 min is 2000 + 500 = 2500. The
// rows sit mostly on the band edges, where an error of one would change the unit: 1000 ms is 1000
// and 1 s is 1001.
void tst_parm_dialog::reportTimeCodes_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<quint16>("code");
    QTest::addColumn<int>("shownValue");
    QTest::addColumn<QString>("shownUnit");

    // Zero has one code whatever the unit, so the unit is lost on the way and the answer comes
    // back as ms.
    QTest::newRow("0 day is code 0, shown as 0 ms") << 0 << "day" << quint16(0) << 0 << "ms";
    QTest::newRow("1000 ms") << 1000 << "ms" << quint16(1000) << 1000 << "ms";
    QTest::newRow("1 s") << 1 << "s" << quint16(1001) << 1 << "s";
    QTest::newRow("1000 s") << 1000 << "s" << quint16(2000) << 1000 << "s";
    QTest::newRow("500 min") << 500 << "min" << quint16(2500) << 500 << "min";
    QTest::newRow("1 hour") << 1 << "hour" << quint16(3001) << 1 << "hour";
    QTest::newRow("1000 day") << 1000 << "day" << quint16(5000) << 1000 << "day";
}

// Checks both directions with the same code: from the controls into the write frame, then from an
// answer back into the controls.
void tst_parm_dialog::reportTimeCodes() {
    QFETCH(int, value);
    QFETCH(QString, unit);
    QFETCH(quint16, code);
    QFETCH(int, shownValue);
    QFETCH(QString, shownUnit);
    enterSettingMode();
    showPage("replyTab");
    sendQueued();
    setTargetTime(value, unit);
    click("pushButton_setFac");
    // The target row is the first of the three writes of this page. value(0) gives an empty string
    // for an empty list, so a missing frame fails the comparison instead of stopping the program.
    QCOMPARE(sendQueued().value(0),
             QStringLiteral("8100 ") + QString::fromLatin1(code16(code).toHex()));

    // Puts something else into the row first; otherwise the controls would still show what was set
    // above and the answer could be ignored unnoticed. No row of the data expects 7 s.
    setTargetTime(7, "s");
    radarAnswers(QByteArray::fromHex("8000") + code16(code));
    QCOMPARE(child<QSpinBox>("spinBox_tarTime")->value(), shownValue);
    QCOMPARE(child<QComboBox>("comboBox_timeTarUnit")->currentText(), shownUnit);
}

void tst_parm_dialog::answersFillTheirControlsOnAnyPage() {
    // Outside setting mode, on the area page.
    radarAnswers(QByteArray::fromHex("8200") + code16(2500));
    QCOMPARE(child<QSpinBox>("spinBox_staTime")->value(), 500);
    QCOMPARE(child<QComboBox>("comboBox_timeStaUnit")->currentText(), QStringLiteral("min"));

    radarAnswers(QByteArray::fromHex("1402") + code16(9));
    // A sensitivity of 9 ends as 4 in the control, so what is shown can differ from what the radar
    // sent.
    QCOMPARE(child<QSpinBox>("spinBox_sense")->value(), 4);

    // The line width answer: number 3 (not the current number), width 12 dm.
    radarAnswers(QByteArray::fromHex("1602030c00"));
    QCOMPARE(child<QSpinBox>("spinBox_width")->value(), 12);

    // A code beyond the day band fits no unit: the row keeps what it shows.
    radarAnswers(QByteArray::fromHex("8400") + code16(5001));
    // 5001 is one past the last day code, 5000. The expected 0 ms is what the row showed before
    // the answer.
    QCOMPARE(child<QSpinBox>("spinBox_breathTime")->value(), 0);
    QCOMPARE(child<QComboBox>("comboBox_timeBreathUnit")->currentText(), QStringLiteral("ms"));

    QVERIFY2(queued().isEmpty(), "answers never queue anything");
}

// A page change has three outcomes, depending on the mode: nothing outside setting mode, the reads
// of the new page in setting mode, and only the exit from plot mode when that was on.
void tst_parm_dialog::pageChange() {
    showPage("replyTab");
    QVERIFY2(queued().isEmpty(), "outside setting mode a page change reads nothing");
    // Back to the area page before setting mode is entered, since that page is the one in front
    // for the steps that follow.
    showPage("plotTab");

    enterSettingMode();
    showPage("annTab");
    QVERIFY(child<QWidget>("pushButton_setFac")->isEnabled());
    QCOMPARE(sendQueued(), QStringList{"1402"});
    showPage("plotTab");
    QVERIFY(!child<QWidget>("pushButton_setFac")->isEnabled());
    QCOMPARE(sendQueued(), kAreaPageRead);

    // In plot mode a page change only leaves plot mode; the window then reads the radar again.
    click("pushButton_PlotMode");
    QVERIFY(dialog->isPlotMode());
    showPage("replyTab");
    QVERIFY(!dialog->isPlotMode());
    // The queue is inspected, not sent. The list has no 8200 and no 8400, which shows that the
    // report-time page did not read itself.
    QCOMPARE(queued(), kRadarInformation);
}

void tst_parm_dialog::keywords_data() {
    QTest::addColumn<bool>("inSettingMode");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<bool>("resetButtonShown");
    QTest::addColumn<QString>("lastLogLine");

    // The blank at the start of the third title belongs to it; the comparison is exact.
    const QStringList basic{"绘制区域", "上报时间", " 雷达参数"};
    const QStringList withRf = basic + QStringList{"Rf_Profile", "Rf_Cfar", "Rf_Frame"};
    QTest::newRow("ka vu shows the RF pages")
        << true << QStringList{"ka vu"} << withRf << true << "";
    QTest::newRow("ka vu twice shows them once")
        << true << QStringList{"ka vu", "ka vu"} << withRf << true << "";
    QTest::newRow("ka vu outside setting mode")
        << false << QStringList{"ka vu"} << basic << false << "";
    // Keywords must match to the letter: neither blanks nor case are forgiven.
    QTest::newRow("a leading blank") << true << QStringList{" ka vu"} << basic << false << "";
    QTest::newRow("another case") << true << QStringList{"Ka vu"} << basic << false << "";
    QTest::newRow("off rf while absent") << true << QStringList{"off rf"} << basic << false << "";
    QTest::newRow("off rf takes them away")
        << true << QStringList{"ka vu", "off rf"} << basic << false << "";
    // Each "+" adds 100 ms and each "-" takes 100 ms away, so two of the first give 200 ms and the
    // third text brings it back to 100 ms.
    QTest::newRow("+ lengthens the display delay")
        << true << QStringList{"+", "+"} << basic << false << "延迟时间为：200 ms";
    QTest::newRow("- shortens it")
        << true << QStringList{"+", "+", "-"} << basic << false << "延迟时间为：100 ms";
}

void tst_parm_dialog::keywords() {
    QFETCH(bool, inSettingMode);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, tabs);
    QFETCH(bool, resetButtonShown);
    QFETCH(QString, lastLogLine);
    if (inSettingMode)
        enterSettingMode();
    // Entering setting mode writes its own lines into the log; without this they could be taken
    // for the answer to a keyword.
    dialog->log()->clear();
    auto* line = child<QLineEdit>("lineEdit");
    for (const QString& text : texts) {
        line->setText(text);
        // The send button is disabled outside setting mode; its handler is what is at stake.
        QMetaObject::invokeMethod(dialog, "on_pushButton_send_clicked");
        // The text stays in the line after it was handled.
        QCOMPARE(line->text(), text);
    }
    QCOMPARE(tabTitles(), tabs);
    QCOMPARE(child<QPushButton>("pushButton_resetRf")->isVisible(), resetButtonShown);
    QCOMPARE(dialog->log()->toPlainText().section('\n', -1), lastLogLine);
    QVERIFY2(queued().isEmpty(), "a keyword never builds a frame");
}

void tst_parm_dialog::saveRestoreAndVersion() {
    click("pushButton_getVersion"); // outside setting mode too
    QCOMPARE(sendQueued(), QStringList{"0b00"});

    enterSettingMode();
    // A message box has to be announced before the step that raises it. This one comes with the
    // confirmation, during sendQueued(), not with the click.
    boxes->expect(Kind::Information, "完成", "参数已保存");
    click("pushButton_saveFac");
    QCOMPARE(sendQueued(), QStringList{"0288 00"});

    // The last argument is the answer given to the question. With no, nothing may be queued; with
    // yes, the request goes out, and the refusal then raises the second announced box.
    boxes->expect(Kind::Question, "恢复出厂值", "是否重置恢复出厂值", false);
    click("pushButton_restoreFac");
    QVERIFY(queued().isEmpty());
    boxes->expect(Kind::Question, "恢复出厂值", "是否重置恢复出厂值", true);
    boxes->expect(Kind::Critical, "失败", "恢复出厂值失败");
    click("pushButton_restoreFac");
    QCOMPARE(sendQueued(false), QStringList{"0288 fc"});
}

void tst_parm_dialog::withoutALinkTheCommandsSayTheLinkIsClosed() {
    // A dialog made before any link has opened has no protocol object to queue on.
    auto& registry = globalVarManeger::instance();
    // The registry must be reset before the window is made, as the window and its dialog are to
    // start with no protocol object in it. Replacing the window destroys the old one with its
    // dialog, so the dialog pointer is fetched anew below.
    registry._init();
    window = std::make_unique<TestWindow>();
    auto* action = window->findChild<QAction*>(QStringLiteral("act_SetParm"));
    // trigger() does nothing on a disabled action, so it is enabled by hand here.
    action->setEnabled(true);
    action->trigger();
    dialog = window->findChild<QmyParmDialog*>();

    boxes->expect(Kind::Critical, "操作错误", "通讯口未打开");
    click("pushButton_enterSettingMode");
    QVERIFY(!dialog->isSettingMode());
    boxes->expect(Kind::Critical, "操作错误", "通讯口未打开");
    click("pushButton_getVersion");
}

void tst_parm_dialog::closingHidesAndKeepsTheState() {
    enterSettingMode();
    // The dialog pointer is used again after this, which works only because closing hides the
    // dialog and does not delete it.
    dialog->close();
    QVERIFY(!dialog->isVisible());
    QVERIFY(queued().isEmpty());
    window->findChild<QAction*>(QStringLiteral("act_SetParm"))->trigger();
    // The same action brings back the existing dialog; a second one would start outside setting
    // mode and disagree with the radar.
    QCOMPARE(window->findChildren<QmyParmDialog*>().size(), 1);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isSettingMode());
    QCOMPARE(child<QPushButton>("pushButton_enterSettingMode")->text(),
             QStringLiteral("退出设置模式"));
}

void tst_parm_dialog::theWindowEchoesAndTakesTheRefreshTime() {
    // The literal is split because A and B are hex digits: written in one piece they would become
    // part of the escape \xFF. The four bytes are FF, 41, 42 and C3.
    const QByteArray frame("\xFF"
                           "AB\xC3",
                           4);
    dialog->log()->clear();
    protocol->replaceFrameToShow(frame);
    // The timer's slot is called directly, so the test does not wait for the timer. The same frame
    // is put in twice, once for each display form.
    window->do_timer2_out();
    child<QRadioButton>("radioButton_str")->setChecked(true);
    protocol->replaceFrameToShow(frame);
    window->do_timer2_out();
    QCOMPARE(dialog->log()->toPlainText(), QStringLiteral("FF 41 42 C3 \n\\xFFAB\\xC3"));

    enterSettingMode();
    showPage("replyTab");
    // Gets the reads of the page out of the way, so that the next send deals with the writes
    // alone.
    sendQueued();
    setTargetTime(2, "s");
    click("pushButton_setFac");
    sendQueued();
    // The refresh time is in milliseconds, while the control holds 2 s, which goes to the radar as
    // code 1002.
    QCOMPARE(window->view().refreshTime(), qint64(2000));
    QVERIFY(dialog->log()->toPlainText().contains("目标上报时间设置成功"));
}

void tst_parm_dialog::theTextEchoShowsEveryByte_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("shown");
    QTest::newRow("printable") << QByteArray("fw 3.2 (a~)") << QStringLiteral("fw 3.2 (a~)");
    // The length is given because the frame contains a zero byte, at which a plain literal would
    // end. 5A is printable and therefore appears as Z between the escapes.
    QTest::newRow("header and zeros")
        << QByteArray("\xFF\xFF\x5A\xA5\x01\x00", 6) << QStringLiteral(R"(\xFF\xFFZ\xA5\x01\x00)");
    QTest::newRow("line ends and tab") << QByteArray("a\r\nb\tc") << QStringLiteral(R"(a\r\nb\tc)");
    // Without the doubling, the four characters \x41 sent as text would look the same as an
    // escaped byte 41.
    QTest::newRow("a backslash is doubled")
        << QByteArray(R"(C:\x41)") << QStringLiteral(R"(C:\\x41)");
    // 7F is below 80 but not printable, so it is escaped. C3 A9 would be one letter in UTF-8; the
    // echo treats them as two bytes.
    QTest::newRow("delete and high bytes")
        << QByteArray("\x7F\x80\xC3\xA9") << QStringLiteral(R"(\x7F\x80\xC3\xA9)");
}

void tst_parm_dialog::theTextEchoShowsEveryByte() {
    QFETCH(QByteArray, frame);
    QFETCH(QString, shown);
    child<QRadioButton>("radioButton_str")->setChecked(true);
    dialog->log()->clear();
    protocol->replaceFrameToShow(frame);
    window->do_timer2_out();
    QCOMPARE(dialog->log()->toPlainText(), shown);
    QVERIFY2(outcomes()->toPlainText().isEmpty(), "an echo is no outcome");
}

// A version of printable text is shown as it is, any other as hex bytes: the FF in the second row
// is not printable.
void tst_parm_dialog::theVersionShowsBesideItsButton_data() {
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text") << QByteArray("fw 3.2.7") << QStringLiteral("固件版本：fw 3.2.7");
    QTest::newRow("bytes") << QByteArray("\x03\x02\xFF", 3) << QStringLiteral("固件版本：03 02 FF");
}

void tst_parm_dialog::theVersionShowsBesideItsButton() {
    QFETCH(QByteArray, version);
    QFETCH(QString, shown);
    // This has to come before the frames are emitted, as they would otherwise reach no one. What
    // it queues is of no interest here and is dropped.
    window->do_portTypeChange(); // the window hears the frames of the test's link
    protocol->dropQueued();
    auto* label = child<QLabel>("label_version");
    QVERIFY(label);
    QVERIFY(!label->isVisible());

    // The same signal carries all answers, so the label must depend on the command 0b00 and not on
    // the arrival of a frame.
    emit protocol->frame_get(radarFrame(1, QByteArray::fromHex("8000 c800")));
    QVERIFY2(!label->isVisible(), "another answer shows no version");
    emit protocol->frame_get(radarFrame(1, QByteArray::fromHex("0b00") + version));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), shown);

    // A new link's radar may be another one.
    window->do_portTypeChange();
    QVERIFY(!label->isVisible());
}

// Takes the text block under a point two pixels above the lower edge of the view and compares it
// with the last block of the document. This tests what can be seen and does not rely on the scroll
// bar's value.
bool tst_parm_dialog::outcomesShowTheirNewestLine() const {
    QPlainTextEdit* log = outcomes();
    const QPoint bottom(log->viewport()->width() / 2, log->viewport()->height() - 2);
    return log->cursorForPosition(bottom).block() == log->document()->lastBlock();
}

void tst_parm_dialog::theLogOfOutcomesShowsItsNewestLine() {
    // The view needs its real size before positions in it mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    for (int line = 0; line < 30; ++line)
        window->do_upgradeDeltaTime(line % 2); // an outcome of the command window's "+" or "-"
    // Makes sure that the lines overflow the view; if they all fitted, the newest would be in
    // sight without any scrolling.
    QVERIFY(outcomes()->verticalScrollBar()->maximum() > 0);
    QVERIFY(outcomesShowTheirNewestLine());

    // The engineer has scrolled back; the echo of frames does not reach this log, the outcome
    // of the next command is shown at once.
    outcomes()->verticalScrollBar()->setValue(0);
    for (int frame = 0; frame < 30; ++frame) {
        protocol->replaceFrameToShow(QByteArray("\x01\x02"));
        window->do_timer2_out();
    }
    QVERIFY(!outcomesShowTheirNewestLine());
    enterSettingMode(); // the area page is read, the line width last
    const QString widthRead = QStringLiteral("模糊宽度读取成功");
    QVERIFY(outcomes()->document()->lastBlock().text().endsWith(widthRead));
    QVERIFY(outcomesShowTheirNewestLine());
    QVERIFY(!outcomes()->toPlainText().contains(QStringLiteral("01 02")));
    QVERIFY2(dialog->log()->toPlainText().contains(widthRead),
             "the received-data view keeps the outcomes too");

    // Outcomes that came while the dialog was closed are in view when it is shown again.
    dialog->close();
    for (int line = 0; line < 30; ++line)
        window->do_upgradeDeltaTime(true);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Scrolling may have to wait for the layout after show(), so the check is repeated for up to
    // ten seconds while events are handled.
    QTRY_VERIFY_WITH_TIMEOUT(outcomesShowTheirNewestLine(), 10000);
}

void tst_parm_dialog::pressThePlotModeKey() {
    // A shortcut reaches only the active window, so the dialog is activated and waited for before
    // the keys are sent.
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keySequence(dialog, QKeySequence(Qt::CTRL | Qt::Key_D));
}

// Goes through the states in which the key is refused, each with its own reason in the log of
// outcomes, and then the one in which it works. A refusal must queue no frame and leave plot mode
// off.
void tst_parm_dialog::thePlotModeKeySaysWhyItDoesNothing() {
    const auto lastOutcome = [this] {
        return outcomes()->document()->lastBlock().text();
    };
    pressThePlotModeKey();
    QVERIFY(lastOutcome().endsWith(
        QStringLiteral("绘图模式只能在设置模式中使用：请先点击“进入设置模式”")));
    QVERIFY(!dialog->isPlotMode());
    QVERIFY(queued().isEmpty());

    // Setting mode asked for and not yet confirmed: the pages are still disabled.
    click("pushButton_enterSettingMode");
    // The message expected next ends like the one already in the log, so the old line has to go or
    // it would pass for the new one.
    outcomes()->clear();
    pressThePlotModeKey();
    QVERIFY(lastOutcome().endsWith(QStringLiteral("请先点击“进入设置模式”")));
    // Only now does the radar confirm setting mode; until here the request was left in the queue
    // on purpose.
    sendQueued();

    showPage("replyTab");
    sendQueued();
    pressThePlotModeKey();
    QVERIFY(lastOutcome().endsWith(QStringLiteral("绘图模式在“绘制区域”页上")));
    QVERIFY(!dialog->isPlotMode());

    showPage("plotTab");
    sendQueued();
    pressThePlotModeKey();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isPlotMode(), 10000);
    // The same key pressed again leaves plot mode.
    pressThePlotModeKey();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isPlotMode(), 10000);
}

// The dialog consists of widgets, which need a QApplication; this macro creates one, unlike the
// variant without a GUI.
QTEST_MAIN(tst_parm_dialog)
#include "tst_parm_dialog.moc"
