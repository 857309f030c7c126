// The upgrade dialog with a radar session on a real protocol object, without a link: the
// session's scheduler sends, and the test plays the radar, answering the commands it is sent and
// putting its YMODEM bytes into the receive queue.

#include "../protocol/fake_link.h"
#include "DialogUpgrade2.h"
#include "UpgradeProgress.h"
#include "YModemMorvik.h"
#include "appTestSupport.h"
#include "commandLink.h"
#include "commandScheduler.h"
#include "morvik_protocol.h"
#include "radarSession.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;
using Kind = MessageBoxes::Kind;

const QByteArray CAN("\x18");

// The dialog with the file chooser answered by the test.
class ScriptedDialog : public QmyDialogUpgrade {
public:
    QString chooseUpgradeFile() override { return chosenFile; }
    QString chosenFile;
};

// An open link to radar 1 whose protocol object the test chooses.
class TestLink : public CommandLink {
public:
    morvik_Protocol* protocol() const override { return current; }
    bool isOpen() const override { return true; }
    int address() const override { return 1; }
    bool keepsOutputStopped() const override { return false; }
    morvik_Protocol* current = nullptr;
};

// What the scheduler sends: frames as their command code and first payload byte in hex
// ("0188ee"), each answered as the radar would unless it is refused; in upgrade mode the
// packets, which the test takes one by one.
class ScriptedRadar : public QObject {
public:
    ScriptedRadar(CommandScheduler& scheduler, const morvik_Protocol& protocol) {
        connect(&scheduler, &CommandScheduler::readySend, this,
                [this, &scheduler, &protocol](const QByteArray& frame) {
                    if (protocol.inUpgradeMode()) {
                        packets << frame;
                        return;
                    }
                    const QString command = QString::fromLatin1(frame.mid(8, 3).toHex());
                    commands << command;
                    const bool success = !refused.contains(command);
                    QTimer::singleShot(0, &scheduler, [&scheduler, success] {
                        scheduler.do_setReplyToF(success);
                    });
                });
    }
    QStringList commands;
    QStringList refused;
    QList<QByteArray> packets;
};

} // namespace

class tst_upgrade_dialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void choosingAFile_data();
    void choosingAFile();
    void aTypedMissingFileIsToldByTheConsolesOwnBox();
    void answeringNoStartsNothing();
    void aStartEmptiesTheReceiveQueueFirst();
    void closingDuringTheHandshakeLeavesUpgradeMode();
    void closingAfterBlockZeroAbortsInUpgradeMode();
    void aSecondStartRunsANewSender();
    void aLinkChangeEndsTheTransferAtOnce();
    void aFailedTransferGivesTheButtonsBackAndLetsTheRadarGo();
    void aLostConnectionFailsTheTransferAtOnce();
    void aRefusedUpgradeCommandEndsTheUpgrade();
    void startingAfreshForgetsTheLastRun();
    void keepsAThousandParagraphs();
    void progressText_data();
    void progressText();

private:
    QPushButton* button(const char* name) const;
    QStringList lines() const;
    // Chooses the file and confirms the start; true once the sender waits for the radar.
    bool start(const QString& path);
    // The next packet the scheduler forwarded in upgrade mode.
    std::optional<QByteArray> forward();
    // Plays a radar that asks for the file, takes block 0 and then acknowledges `dataBlocks`
    // data blocks as they are forwarded; true when they all came.
    bool takeBlocks(int dataBlocks);

    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<ExpectedBoxes> boxes;
    std::unique_ptr<morvik_Protocol> protocol;
    TestLink link;
    std::unique_ptr<RadarSession> session;
    std::unique_ptr<ScriptedRadar> radar;
    std::unique_ptr<ScriptedDialog> dialog;
    QString image;
};

void tst_upgrade_dialog::init() {
    directory = std::make_unique<QTemporaryDir>();
    image = directory->filePath(QStringLiteral("fw.bin"));
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'x'));
    boxes = std::make_unique<ExpectedBoxes>();
    protocol = std::make_unique<morvik_Protocol>();
    link.current = protocol.get();
    session = std::make_unique<RadarSession>(link);
    radar = std::make_unique<ScriptedRadar>(*session->scheduler(), *protocol);
    session->scheduler()->start();
    dialog = std::make_unique<ScriptedDialog>();
    dialog->setSession(session.get());
    dialog->show();
}

void tst_upgrade_dialog::cleanup() {
    QVERIFY2(boxes->allShown(), qPrintable(boxes->describePending()));
    dialog.reset();
    radar.reset();
    session.reset();
    protocol.reset();
    boxes.reset();
}

QPushButton* tst_upgrade_dialog::button(const char* name) const {
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

QStringList tst_upgrade_dialog::lines() const {
    const QString text =
        dialog->findChild<QTextBrowser*>(QStringLiteral("textBrowser"))->toPlainText();
    return text.split(QLatin1Char('\n'));
}

bool tst_upgrade_dialog::start(const QString& path) {
    dialog->chosenFile = path;
    button("Btn_OpenUpgradeFile")->click();
    boxes->expect(Kind::Question, QStringLiteral("升级"), QStringLiteral("是否确定升级"), true);
    if (!radar->refused.contains(QStringLiteral("0188ee")))
        boxes->expect(Kind::Information, QStringLiteral("成功"), QStringLiteral("升级指令已发送"));
    button("Btn_startUpgrade")->click();
    return QTest::qWaitFor([this] { return protocol->inUpgradeMode(); }, kTimeoutMs);
}

std::optional<QByteArray> tst_upgrade_dialog::forward() {
    if (QTest::qWaitFor([this] { return !radar->packets.isEmpty(); }, kTimeoutMs))
        return radar->packets.takeFirst();
    return std::nullopt;
}

bool tst_upgrade_dialog::takeBlocks(int dataBlocks) {
    protocol->upgradeQueues().controlBytes.put('C');
    if (!forward()) // block 0
        return false;
    protocol->upgradeQueues().controlBytes.put(Ymodem::ACK);
    protocol->upgradeQueues().controlBytes.put('C');
    for (int block = 1; block <= dataBlocks; ++block) {
        if (!forward())
            return false;
        protocol->upgradeQueues().controlBytes.put(Ymodem::ACK);
    }
    return true;
}

void tst_upgrade_dialog::choosingAFile_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<bool>("startEnabled");
    QTest::newRow("cancelled") << QString() << QString() << false;
    QTest::newRow("missing") << QStringLiteral("none.bin") << QStringLiteral("文件不存在") << false;
    QTest::newRow("not readable: a directory")
        << QString() << QStringLiteral("文件打开失败") << false;
    QTest::newRow("an image") << QStringLiteral("fw.bin") << QString() << true;
}

void tst_upgrade_dialog::choosingAFile() {
    QFETCH(QString, chosen);
    QFETCH(QString, boxText);
    QFETCH(bool, startEnabled);
    const QString path = boxText == QStringLiteral("文件打开失败") ? directory->path()
                         : chosen.isEmpty()                        ? QString()
                                                                   : directory->filePath(chosen);
    if (!boxText.isEmpty())
        boxes->expect(Kind::Critical, QStringLiteral("错误"), boxText);
    dialog->chosenFile = path;
    button("Btn_OpenUpgradeFile")->click();

    QCOMPARE(button("Btn_startUpgrade")->isEnabled(), startEnabled);
    QCOMPARE(button("Btn_OpenUpgradeFile")->isEnabled(), true);
    if (startEnabled)
        QCOMPARE(lines(), (QStringList{"file name:" + image, "file size:5000"}));
    else
        QCOMPARE(lines(), QStringList{QString()});
}

void tst_upgrade_dialog::aTypedMissingFileIsToldByTheConsolesOwnBox() {
    QmyDialogUpgrade chooserDialog; // with the real file chooser
    chooserDialog.show();
    const QString missing = directory->filePath(QStringLiteral("none.bin"));
    bool chooserAccepted = false;
    QStringList foreignBoxes;
    // Types the missing name into the chooser and accepts it; a box of the chooser's own, which
    // the engineer would have to read instead of the console's, is closed and noted.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            foreignBoxes << box->text();
            box->reject();
        } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            if (chooserAccepted) {
                chooser->reject(); // it refused the name
                return;
            }
            chooserAccepted = true;
            // Typed, as the engineer does: the chooser does not select a file it cannot find.
            chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(missing);
            static_cast<QDialog*>(chooser)->accept();
        }
    });
    answerer.start(50);
    boxes->expect(Kind::Critical, QStringLiteral("错误"), QStringLiteral("文件不存在"));
    chooserDialog.findChild<QPushButton*>(QStringLiteral("Btn_OpenUpgradeFile"))->click();
    answerer.stop();
    QVERIFY(chooserAccepted);
    QCOMPARE(foreignBoxes, QStringList{});
    QVERIFY(
        !chooserDialog.findChild<QPushButton*>(QStringLiteral("Btn_startUpgrade"))->isEnabled());
}

void tst_upgrade_dialog::answeringNoStartsNothing() {
    dialog->chosenFile = image;
    button("Btn_OpenUpgradeFile")->click();
    boxes->expect(Kind::Question, QStringLiteral("升级"), QStringLiteral("是否确定升级"), false);
    button("Btn_startUpgrade")->click();
    // A confirmed start disables both buttons at once, before its delayed start.
    QVERIFY(button("Btn_startUpgrade")->isEnabled());
    QVERIFY(button("Btn_OpenUpgradeFile")->isEnabled());
    QVERIFY(!protocol->inUpgradeMode());
    QVERIFY(!protocol->hasQueued()); // the radar is not told to wait for an image
}

void tst_upgrade_dialog::aStartEmptiesTheReceiveQueueFirst() {
    protocol->upgradeQueues().controlBytes.put(
        'C'); // from before the start: not an answer to this sender
    QVERIFY(start(image));
    QVERIFY(!button("Btn_startUpgrade")->isEnabled());
    QVERIFY(!button("Btn_OpenUpgradeFile")->isEnabled());
    QCOMPARE(lines().last(), QStringLiteral("与雷达握手中，请等待..."));
    QVERIFY(protocol->upgradeQueues().controlBytes.isEmpty());
    // The start told the radar to stop its output and wait for an image, and had it answered.
    QCOMPARE(radar->commands, (QStringList{"018800", "0188ee"}));
    QVERIFY(radar->packets.isEmpty());

    protocol->upgradeQueues().controlBytes.put('C');
    const std::optional<QByteArray> blockZero = forward();
    QVERIFY(blockZero);
    QVERIFY(blockZero->startsWith(QByteArray::fromHex("0100FF") + "fw.bin"));
}

void tst_upgrade_dialog::closingDuringTheHandshakeLeavesUpgradeMode() {
    QVERIFY(start(image));
    FakeLink radarBytes(*protocol);
    radarBytes.deliver("CCC"); // the radar's announcement
    QVERIFY(protocol->upgradeEndPending());
    dialog->close();
    QVERIFY(!protocol->inUpgradeMode());
    QVERIFY(!dialog->isAborting());
    QCOMPARE(lines().last(), QStringLiteral("！！！升级已取消！！！"));
    // The radar's next answer is not taken for the end of an upgrade.
    QVERIFY(!protocol->upgradeEndPending());
    // Block 0 never went out: nothing to abort. The radar is let go.
    QTRY_COMPARE_WITH_TIMEOUT(radar->commands.last(), QStringLiteral("018801"), kTimeoutMs);
    QCOMPARE(radar->packets, QList<QByteArray>{});
}

void tst_upgrade_dialog::closingAfterBlockZeroAbortsInUpgradeMode() {
    QVERIFY(start(image));
    QVERIFY(takeBlocks(1));
    QVERIFY(forward()); // block 2, unanswered

    dialog->close();
    QVERIFY(dialog->isHidden());
    // Upgrade mode lasts until the scheduler has forwarded the two CANs of the abort.
    QVERIFY(dialog->isAborting());
    QVERIFY(protocol->inUpgradeMode());
    QCOMPARE(forward(), std::optional<QByteArray>(CAN));
    QCOMPARE(forward(), std::optional<QByteArray>(CAN));
    QTRY_VERIFY_WITH_TIMEOUT(!protocol->inUpgradeMode(), kTimeoutMs);
    QVERIFY(!dialog->isAborting());
    QCOMPARE(lines().last(), QStringLiteral("！！！升级已取消！！！"));
    QTRY_COMPARE_WITH_TIMEOUT(radar->commands.last(), QStringLiteral("018801"), kTimeoutMs);
}

void tst_upgrade_dialog::aSecondStartRunsANewSender() {
    QVERIFY(start(image));
    dialog->close();
    dialog->startAfresh(); // what the upgrade action does when it shows the dialog again
    dialog->show();
    QVERIFY(start(image));
    protocol->upgradeQueues().controlBytes.put('C');
    const std::optional<QByteArray> blockZero = forward();
    QVERIFY(blockZero);
    QVERIFY(blockZero->startsWith(QByteArray::fromHex("0100FF")));
    QCOMPARE(radar->packets, QList<QByteArray>{}); // one sender answered, not two
    QCOMPARE(radar->commands.count(QStringLiteral("0188ee")), 2);
}

void tst_upgrade_dialog::aLinkChangeEndsTheTransferAtOnce() {
    QVERIFY(start(image));
    QVERIFY(takeBlocks(0));
    QVERIFY(forward()); // block 1, unanswered

    morvik_Protocol next;
    link.current = &next;
    session->switchLink(protocol.get(), &next);
    QVERIFY(!protocol->inUpgradeMode());
    QVERIFY(!protocol->hasQueued()); // link switching empties it anyway
    QVERIFY(!dialog->isAborting());
    QCOMPARE(lines().last(), QStringLiteral("！！！升级失败：连接已断开！！！"));
    QVERIFY(!next.hasQueued());
    QVERIFY(!next.inUpgradeMode());
    QVERIFY(button("Btn_startUpgrade")->isEnabled());
}

void tst_upgrade_dialog::aFailedTransferGivesTheButtonsBackAndLetsTheRadarGo() {
    dialog->startAfresh(); // as the upgrade action does
    QVERIFY(start(image));
    QVERIFY(takeBlocks(0));
    QVERIFY(forward()); // block 1
    protocol->upgradeQueues().controlBytes.put(Ymodem::CAN);
    protocol->upgradeQueues().controlBytes.put(Ymodem::CAN); // the radar cancels

    QTRY_VERIFY_WITH_TIMEOUT(!protocol->inUpgradeMode(), kTimeoutMs);
    QCOMPARE(lines().last(), QStringLiteral("！！！升级失败：雷达取消了升级！！！"));
    QVERIFY(button("Btn_startUpgrade")->isEnabled());
    QVERIFY(button("Btn_OpenUpgradeFile")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(radar->commands.last(), QStringLiteral("018801"), kTimeoutMs);
    QCOMPARE(radar->packets, QList<QByteArray>{});

    // The radar has been let go: a new start tells it again to wait for an image.
    boxes->expect(Kind::Question, QStringLiteral("升级"), QStringLiteral("是否确定升级"), true);
    boxes->expect(Kind::Information, QStringLiteral("成功"), QStringLiteral("升级指令已发送"));
    button("Btn_startUpgrade")->click();
    QTRY_VERIFY_WITH_TIMEOUT(protocol->inUpgradeMode(), kTimeoutMs);
    QCOMPARE(radar->commands.mid(radar->commands.size() - 2), (QStringList{"018800", "0188ee"}));
    dialog->close();
    QTRY_COMPARE_WITH_TIMEOUT(radar->commands.last(), QStringLiteral("018801"), kTimeoutMs);
}

void tst_upgrade_dialog::aLostConnectionFailsTheTransferAtOnce() {
    dialog->startAfresh();
    QVERIFY(start(image));
    QVERIFY(takeBlocks(0));
    QVERIFY(forward()); // block 1, unanswered

    dialog->linkLost();
    QCOMPARE(lines().last(), QStringLiteral("！！！升级失败：连接已断开！！！"));
    // The abort goes out as the link's own recovery allows; then upgrade mode ends.
    QCOMPARE(forward(), std::optional<QByteArray>(CAN));
    QCOMPARE(forward(), std::optional<QByteArray>(CAN));
    QTRY_VERIFY_WITH_TIMEOUT(!protocol->inUpgradeMode(), kTimeoutMs);
    QVERIFY(button("Btn_startUpgrade")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(radar->commands.last(), QStringLiteral("018801"), kTimeoutMs);
}

// As morvik-ctl upgrade ends: a line, both buttons back and the radar let go, without a transfer.
void tst_upgrade_dialog::aRefusedUpgradeCommandEndsTheUpgrade() {
    radar->refused << QStringLiteral("0188ee");
    dialog->chosenFile = image;
    button("Btn_OpenUpgradeFile")->click();
    boxes->expect(Kind::Question, QStringLiteral("升级"), QStringLiteral("是否确定升级"), true);
    button("Btn_startUpgrade")->click();

    QTRY_COMPARE_WITH_TIMEOUT(
        lines().last(), QStringLiteral("！！！升级失败：雷达拒绝了升级指令！！！"), kTimeoutMs);
    QVERIFY(button("Btn_startUpgrade")->isEnabled());
    QVERIFY(button("Btn_OpenUpgradeFile")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(radar->commands.last(), QStringLiteral("018801"), kTimeoutMs);
    QVERIFY(!protocol->inUpgradeMode());
    QVERIFY(!lines().contains(QStringLiteral("与雷达握手中，请等待...")));
}

void tst_upgrade_dialog::startingAfreshForgetsTheLastRun() {
    QVERIFY(start(image));
    QVERIFY(takeBlocks(1));
    auto* bar = dialog->findChild<QProgressBar*>();
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, kTimeoutMs);
    dialog->close();

    dialog->startAfresh();
    QCOMPARE(lines(), QStringList{QString()});
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->text(), UpgradeProgress().text());
    // The closed transfer's abort leaves first, at the scheduler's next tick.
    QVERIFY(dialog->isAborting());
    QVERIFY(!button("Btn_OpenUpgradeFile")->isEnabled());
    QTRY_VERIFY(button("Btn_OpenUpgradeFile")->isEnabled());
    QVERIFY(!button("Btn_startUpgrade")->isEnabled()); // no file chosen in this run yet
}

void tst_upgrade_dialog::keepsAThousandParagraphs() {
    for (int i = 0; i < 1005; ++i)
        dialog->showUpgradeInfo(QString::number(i));
    const QStringList shown = lines();
    QCOMPARE(shown.size(), 1000);
    QCOMPARE(shown.first(), QStringLiteral("5"));
    QCOMPARE(shown.last(), QStringLiteral("1004"));
}

void tst_upgrade_dialog::progressText_data() {
    QTest::addColumn<qint64>("acknowledged");
    QTest::addColumn<qint64>("sent");
    QTest::addColumn<qint64>("elapsedMs"); // since the first block was queued
    QTest::addColumn<QString>("expected");
    QTest::newRow("first block queued")
        << qint64(0) << qint64(1024) << qint64(0) << "0%  已发送 1024 / 10240 字节  剩余时间计算中";
    QTest::newRow("a quarter acknowledged in 1.5 s")
        << qint64(2560) << qint64(3584) << qint64(1500)
        << "25%  已发送 3584 / 10240 字节  剩余约 5 秒";
    QTest::newRow("the time left is rounded up") << qint64(3072) << qint64(4096) << qint64(1000)
                                                 << "30%  已发送 4096 / 10240 字节  剩余约 3 秒";
}

void tst_upgrade_dialog::progressText() {
    QFETCH(qint64, acknowledged);
    QFETCH(qint64, sent);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);
    UpgradeProgress progress;
    progress.start(10240);
    progress.update(0, 1024, 5000);
    progress.update(acknowledged, sent, 5000 + elapsedMs);
    QCOMPARE(progress.text(), expected);
    progress.complete();
    QCOMPARE(progress.percent(), 100);
    progress.start(0); // an empty file: complete without any block
    QCOMPARE(progress.percent(), 0);
    progress.complete();
    QCOMPARE(progress.percent(), 100);
}

QTEST_MAIN(tst_upgrade_dialog)
#include "tst_upgrade_dialog.moc"
