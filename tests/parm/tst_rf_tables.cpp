// The RF tables of the parameter dialog on the real main window: reading a page, showing an
// answer, writing a table and leaving setting mode, writing back the radar's own floats bit for
// bit, refusing a bad field or one that is no number, and the RF reset.

#include "parmTestSupport.h"

#include <QDataStream>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <limits>

using Kind = MessageBoxes::Kind;

namespace {

// Each value becomes four bytes, lowest byte first, with no count in front, because the floats are
// streamed one by one and not as a vector. For example 10 becomes 00 00 20 41.
QByteArray floats(const QVector<float>& values) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // QDataStream writes floats in double precision by default, which would make every value eight
    // bytes long.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const float value : values)
        out << value;
    return bytes;
}

} // namespace

// QtTest runs init() and cleanup() around each test function and each data row, so a row starts
// from the state that init() leaves: setting mode entered.
class tst_rf_tables : public ParmFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { ParmFixture::cleanup(); }

    void switchingToAPageReadsIt();
    void answersAreShownByFieldKind_data();
    void answersAreShownByFieldKind();
    void writingATableLeavesSettingMode();
    void writingBackWhatTheRadarSent_data();
    void writingBackWhatTheRadarSent();
    void aFieldThatDoesNotParseWritesNothing();
    void resettingTheRfParameters_data();
    void resettingTheRfParameters();

private:
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
    QStringList texts(const QString& prefix, int count) const;
};

// The tests rely on starting in setting mode. The one that needs the opposite leaves it again with
// the enter button.
void tst_rf_tables::init() {
    ParmFixture::init();
    enterSettingMode();
    child<QLineEdit>("lineEdit")->setText("ka vu");
    click("pushButton_send");
}

// The outer loop over the index fixes the order of the result, whatever order findChildren()
// returns. Names are compared whole, so prefix plus 1 does not also match field 10. A missing
// field makes the list shorter, which fails the caller's comparison.
QStringList tst_rf_tables::texts(const QString& prefix, int count) const {
    QStringList shown;
    const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    for (int i = 0; i < count; ++i) {
        for (const QLineEdit* candidate : fields) {
            const QString name = candidate->objectName();
            if (name == prefix + QString::number(i) ||
                name == prefix + QString::number(i) + "Float")
                shown << candidate->text();
        }
    }
    return shown;
}

// Showing a page queues the read of its table without a click on the read button. The last check
// therefore expects 0004 twice: once from switching to rf1, once from the button.
void tst_rf_tables::switchingToAPageReadsIt() {
    QCOMPARE(child<QTabWidget>("tabWidget")->indexOf(child<QWidget>("rf2")), 4);
    QVERIFY(child<QPushButton>("pushButton_resetRf")->isVisible());
    showPage("rf2");
    QCOMPARE(sendQueued(), QStringList{"0204"});
    showPage("rf1");
    click("pushButton_readParm");
    QCOMPARE(sendQueued(), (QStringList{"0004", "0004"}));
}

void tst_rf_tables::answersAreShownByFieldKind_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QVector<float>>("values");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("shown");

    // Fields 4 and 6 are the ones with the Float suffix and keep at least one decimal, so 100
    // shows as 100.0. The count fields show 2 as plain 2.
    QTest::newRow("Rf_Frame: decimals in the Float fields")
        << QByteArray::fromHex("0404") << QVector<float>{0, 2, 16, 0, 100, 1, 0} << "lineEdit_Frame"
        << QStringList{"0", "2", "16", "0", "100.0", "1", "0.0"};
    // A count field rounds 2.9999 to 3, while a decimal field keeps 0.005 and 60.125 and pads 77
    // to 77.0.
    QTest::newRow("Rf_Profile: rounding of both kinds")
        << QByteArray::fromHex("0004")
        << QVector<float>{2.9999f, 77, 3.14159f, 0.005f, 1.5f, 256, 0, 60.125f, 1, 2, 3, 4, 5, 6}
        << "lineEdit_Profile"
        << QStringList{"3",      "77.0", "3.14159", "0.005", "1.5", "256", "0",
                       "60.125", "1.0",  "2",       "3",     "4",   "5",   "6"};
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Halves round away from zero in count fields: -2.5 gives -3 and 2.5 gives 3. -0.2 shows as 0
    // without a minus sign, and 1e-7 is written out without an exponent. nan appears in both kinds
    // of field.
    QTest::newRow("Rf_Profile: negatives, halves, tiny and big values, and what is no number")
        << QByteArray::fromHex("0004")
        << QVector<float>{-3,        -0.004f, nan, inf,      1e-7f, -2.5f, -0.2f,
                          -123.456f, -inf,    nan, 16777216, 2.5f,  0,     0}
        << "lineEdit_Profile"
        << QStringList{"-3",       "-0.004", "nan", "inf",      "0.0000001", "-3", "0",
                       "-123.456", "-inf",   "nan", "16777216", "3",         "0",  "0"};
}

void tst_rf_tables::answersAreShownByFieldKind() {
    QFETCH(QByteArray, code);
    QFETCH(QVector<float>, values);
    QFETCH(QString, prefix);
    QFETCH(QStringList, shown);
    showPage("plotTab"); // shown whatever page is current
    sendQueued();
    // An answer is the two bytes of the read code followed by the table's floats.
    radarAnswers(code + floats(values));
    QCOMPARE(texts(prefix, values.size()), shown);
}

// The adjacent string literals join into one expected frame of twelve floats. The comma after the
// last of them starts the second frame, the start output command that goes with leaving setting
// mode.
void tst_rf_tables::writingATableLeavesSettingMode() {
    showPage("rf2");
    sendQueued();
    for (int i = 0; i < 12; ++i)
        field(qPrintable(QStringLiteral("lineEdit_Cfar%1").arg(i)))
            ->setText(QString::number(i * 10));
    click("pushButton_setFac");
    QVERIFY(!dialog->isSettingMode());
    // 0, 10, 20 ... 110 as little-endian floats.
    QCOMPARE(queued(), (QStringList{"0304 00000000"
                                    "00002041"
                                    "0000a041"
                                    "0000f041"
                                    "00002042"
                                    "00004842"
                                    "00007042"
                                    "00008c42"
                                    "0000a042"
                                    "0000b442"
                                    "0000c842"
                                    "0000dc42",
                                    "0188 01"}));
}

void tst_rf_tables::writingBackWhatTheRadarSent_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("readCode");
    QTest::addColumn<QVector<float>>("answer");
    QTest::addColumn<QStringList>("edits");      // field name, then its new text
    QTest::addColumn<QVector<float>>("written"); // empty: nothing may be written

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Several values cannot be recovered from what the fields show: 2.5 at index 10 appears as 3
    // and -0.2 at index 11 as 0. The row still expects the original floats, so an untouched field
    // must be written from the received value and not from its text.
    const QVector<float> profile{-3,      0.004f, 123.456f, 1e-7f, 2.9999f, -3,       0.5f,
                                 60.125f, 1,      256,      2.5f,  -0.2f,   16777216, 30};
    QTest::newRow("Rf_Profile as the radar sent it")
        << "rf1" << QByteArray::fromHex("0004") << profile << QStringList{} << profile;
    const QVector<float> frame{0, 2, 16, 0, 33.333f, 1, 0.004f};
    // Editing field 2 may change that one value. 33.333 and 0.004 next to it must keep their exact
    // bits.
    QTest::newRow("Rf_Frame with one count changed")
        << "rf3" << QByteArray::fromHex("0404") << frame << QStringList{"lineEdit_Frame2", "32"}
        << QVector<float>{0, 2, 32, 0, 33.333f, 1, 0.004f};
    QTest::newRow("Rf_Frame with a period typed") << "rf3" << QByteArray::fromHex("0404") << frame
                                                  << QStringList{"lineEdit_Frame4Float", "-0.1"}
                                                  << QVector<float>{0, 2, 16, 0, -0.1f, 1, 0.004f};
    const QVector<float> cfar{1, 2, 3, 4, 5, 6, 7, 8, nan, 10, 11, 12};
    // The nan at index 8 came from the radar and nobody edited it, yet it blocks the write of the
    // whole table. The next row shows that typing 9 over it is enough to make the table writable.
    QTest::newRow("Rf_Cfar holding what is no number: not written")
        << "rf2" << QByteArray::fromHex("0204") << cfar << QStringList{} << QVector<float>{};
    QTest::newRow("Rf_Cfar with that field typed over")
        << "rf2" << QByteArray::fromHex("0204") << cfar << QStringList{"lineEdit_Cfar8", "9"}
        << QVector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // inf is the spelling that the dialog itself shows for infinity, but typed into a field it is
    // refused.
    QTest::newRow("Rf_Cfar with a field typed as no number: not written")
        << "rf2" << QByteArray::fromHex("0204") << QVector<float>(12, 1)
        << QStringList{"lineEdit_Cfar3", "inf"} << QVector<float>{};
}

void tst_rf_tables::writingBackWhatTheRadarSent() {
    QFETCH(QString, page);
    QFETCH(QByteArray, readCode);
    QFETCH(QVector<float>, answer);
    QFETCH(QStringList, edits);
    QFETCH(QVector<float>, written);
    showPage(qPrintable(page));
    // Takes the read that showPage() queued out of the way, so that queued() below holds nothing
    // but the result of the write.
    sendQueued();
    radarAnswers(readCode + floats(answer));
    // The list holds name and text in pairs. The edits follow the answer because the answer fills
    // the fields and would overwrite them.
    for (int i = 0; i + 1 < edits.size(); i += 2)
        field(qPrintable(edits.at(i)))->setText(edits.at(i + 1));
    // Emptied so that the refusal message can be compared with the whole log.
    dialog->log()->clear();

    click("pushButton_setFac");

    // A refused write leaves three traces: the message, an empty queue and a dialog still in
    // setting mode, so the user can correct the field.
    if (written.isEmpty()) {
        QCOMPARE(dialog->log()->toPlainText(), QStringLiteral("参数有误请，重新设置"));
        QVERIFY(queued().isEmpty());
        QVERIFY(dialog->isSettingMode());
        return;
    }
    // The write command is the read command plus one, its bytes taken as little-endian.
    const QByteArray writeCode = char(readCode.at(0) + 1) + readCode.mid(1);
    // Comparing hex text checks the floats bit for bit, which a comparison of values with a
    // tolerance would not.
    QCOMPARE(queued(),
             (QStringList{QString::fromLatin1(writeCode.toHex() + ' ' + floats(written).toHex()),
                          "0188 01"}));
}

void tst_rf_tables::aFieldThatDoesNotParseWritesNothing() {
    showPage("rf1");
    sendQueued();
    // Filling the whole table with a valid number first leaves the cleared field 7 as the one
    // possible reason for the refusal.
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (edit->objectName().startsWith("lineEdit_Profile"))
            edit->setText("1");
    }
    field("lineEdit_Profile7Float")->clear();
    dialog->log()->clear();
    click("pushButton_setFac");
    QCOMPARE(dialog->log()->toPlainText(), QStringLiteral("参数有误请，重新设置"));
    QVERIFY(queued().isEmpty());
    QVERIFY(dialog->isSettingMode());
}

void tst_rf_tables::resettingTheRfParameters_data() {
    QTest::addColumn<bool>("fromSettingMode");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("frames");
    // Output is started, which ends setting mode, then stopped again before the reset command 0288
    // fd. Outside setting mode the first frame is not needed.
    QTest::newRow("from setting mode: leave it first")
        << true << true << QStringList{"0188 01", "0188 00", "0288 fd"};
    QTest::newRow("outside setting mode") << false << true << QStringList{"0188 00", "0288 fd"};
    QTest::newRow("answered No") << true << false << QStringList{};
}

void tst_rf_tables::resettingTheRfParameters() {
    QFETCH(bool, fromSettingMode);
    QFETCH(bool, yes);
    QFETCH(QStringList, frames);
    // Clicking the enter button while in setting mode leaves it. The frames this queues are sent
    // here so they do not mix with those of the reset.
    if (!fromSettingMode) {
        click("pushButton_enterSettingMode");
        sendQueued();
        QVERIFY(!child<QWidget>("rf1")->isEnabled());
    }
    // The answer has to be registered before the click, since the question comes up while the
    // click is being handled.
    boxes->expect(Kind::Question, "恢复出厂值", "是否重置恢复出厂值", yes);
    click("pushButton_resetRf");
    QCOMPARE(queued(), frames);
    // Setting mode survives only when the test began in it and the answer was No. With Yes the
    // reset has left it.
    QCOMPARE(dialog->isSettingMode(), fromSettingMode && !yes);
}

QTEST_MAIN(tst_rf_tables)
#include "tst_rf_tables.moc"
