// A serial device that goes away under an open link, as a pulled USB adapter does, and comes
// back on the same path: the simulated radar on a pseudo-terminal, killed and started again.

#include "DialogSerial.h"
#include "SerialLink.h"
#include "anlyMorvikData.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "runTableRows.h"
#include "simWindowTest.h"
#include "statusWarnings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kRadarAddress = 1;
const QString kDeviceAway = QStringLiteral("串口已断开");

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The CPU time, in clock ticks, that the thread of this process with this name has used; -1
// when there is no such thread.
qint64 threadTicks(const QByteArray& name) {
    const QString tasks = QStringLiteral("/proc/self/task");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fileBytes(tasks + QLatin1Char('/') + task + QStringLiteral("/comm")).trimmed() != name)
            continue;
        // The fields after the parenthesised name, from the third on: user time is the 14th.
        const QByteArray stat =
            fileBytes(tasks + QLatin1Char('/') + task + QStringLiteral("/stat"));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }
    return -1;
}

} // namespace

class tst_e2e_serial_loss : public SimWindowTest {
    Q_OBJECT

private slots:
    void aDeviceThatGoesAwayIsShownAndOpenedAgainWhenBack();
    void theSerialThreadRestsWhileTheDeviceIsAway();

private:
    QString ptyPath() const { return workingDirectory->path() + QStringLiteral("/radar-pty"); }
    // Opens the serial link to a simulated radar, waits for the burst and kills the radar.
    bool openLinkAndPullTheDevice();
    QLabel* dialogsDeviceAwayLabel() const;
    bool deviceAwayIsShown() const;
};

bool tst_e2e_serial_loss::openLinkAndPullTheDevice() {
    if (!radar->start({QStringLiteral("--pty"), ptyPath()}) ||
        !openSerialLink(*window, ptyPath(), kRadarAddress))
        return false;
    if (!QTest::qWaitFor([this] { return radar->receivedCommands() == kInformationBurst; },
                         kTimeoutMs))
        return false;
    return radar->kill();
}

QLabel* tst_e2e_serial_loss::dialogsDeviceAwayLabel() const {
    return window->_SerialDialog->findChild<QLabel*>(QStringLiteral("label_deviceAway"));
}

bool tst_e2e_serial_loss::deviceAwayIsShown() const {
    const QLabel* label = dialogsDeviceAwayLabel();
    return window->warnings->text().contains(kDeviceAway) && label && !label->isHidden() &&
           label->text() == kDeviceAway;
}

void tst_e2e_serial_loss::aDeviceThatGoesAwayIsShownAndOpenedAgainWhenBack() {
    QVERIFY2(openLinkAndPullTheDevice(), qPrintable(radar->log()));

    QTRY_VERIFY_WITH_TIMEOUT(deviceAwayIsShown(), kTimeoutMs);
    // The link waits for its device; the button still closes it.
    QVERIFY(globalVarManeger::instance().isPortOpen);
    QCOMPARE(window->_SerialDialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->text(),
             QStringLiteral("关闭串口"));
    QCOMPARE(window->linkHealth->figures().reconnections, 0);

    SimProcess back;
    QVERIFY(back.start({QStringLiteral("--pty"), ptyPath()}));
    // The radar is read again as a new link is, once.
    QTRY_COMPARE_WITH_TIMEOUT(back.receivedCommands(), kInformationBurst, kTimeoutMs);
    QCOMPARE(window->linkHealth->figures().reconnections, 1);
    QVERIFY2(window->linkHealth->text().contains(QStringLiteral("重连:1")),
             qPrintable(window->linkHealth->text()));
    QVERIFY(!window->warnings->text().contains(kDeviceAway));
    QVERIFY(dialogsDeviceAwayLabel()->isHidden());
    const processMorvikData* decoder = window->anlyMorvikThread->worker();
    const qint64 targetsWhenBack = decoder->tarCnt.loadAcquire();
    QTRY_VERIFY_WITH_TIMEOUT(decoder->tarCnt.loadAcquire() > targetsWhenBack, kTimeoutMs);

    // The run keeps the reconnection in its link health.
    const QString file = window->dataBaseName();
    window.reset();
    const QStringList health = runTableRows::lastRow(file, QStringLiteral("LINK_HEALTH"));
    QCOMPARE(health.size(), 5);
    QCOMPARE(health[4], QStringLiteral("1"));
}

void tst_e2e_serial_loss::theSerialThreadRestsWhileTheDeviceIsAway() {
    QVERIFY2(openLinkAndPullTheDevice(), qPrintable(radar->log()));
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(ptyPath()), kTimeoutMs);

    // A thread that keeps taking the dead line's read notifications uses most of a core, even
    // on a loaded machine; one that waits for the next presence check uses next to nothing.
    const qint64 ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const qint64 before = threadTicks("serial");
    QVERIFY(before >= 0);
    QElapsedTimer measured;
    measured.start();
    QTest::qWait(1000);
    const qint64 used = threadTicks("serial") - before;
    const double share = double(used) / ticksPerSecond * 1000.0 / measured.elapsed();
    qInfo("the serial thread used %.0f %% of a core while its device was away", share * 100);
    QVERIFY2(share < 0.2, qPrintable(QStringLiteral("%1 %").arg(share * 100)));
}

QTEST_MAIN(tst_e2e_serial_loss)
#include "tst_e2e_serial_loss.moc"
