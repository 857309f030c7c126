#include "DialogUpgrade2.h"

#include "MessageBoxes.h"
#include "YModemMorvik.h"
#include "morvik_protocol.h"
#include "shortcutHints.h"
#include "ui_QW_DialogUpgrade.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextDocument>
#include <QTimer>

namespace {

// A start runs this long after the confirmation at the earliest, and then as soon as the link's
// commands have been answered.
constexpr int kStartPollMs = 50;
constexpr int kMaxParagraphs = 1000;
constexpr int kAbortWatchMs = 10;
// The scheduler forwards the two CANs the sender left after a stop in two ticks of 100 ms (those
// of its own aborts as soon as it queues them); a link that stopped ticking (it closed) gets no
// more than this.
constexpr int kAbortDeliveryMs = 1000;

QString linkLostLine() {
    return QmyDialogUpgrade::tr("！！！升级失败：连接已断开！！！");
}

} // namespace

QmyDialogUpgrade::QmyDialogUpgrade(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::Upgrade_Dialog)
    , timer(new QTimer(this))
    , abortWatch(new QTimer(this)) {
    ui->setupUi(this);
    ui->textBrowser->document()->setMaximumBlockCount(kMaxParagraphs);
    connect(timer, &QTimer::timeout, this, &QmyDialogUpgrade::do_timerOut);
    abortWatch->setInterval(kAbortWatchMs);
    connect(abortWatch, &QTimer::timeout, this, &QmyDialogUpgrade::do_abortWatch);
    showShortcuts();
    showProgress();
}

void QmyDialogUpgrade::showShortcuts() {
    setShortcutShown(ui->Btn_OpenUpgradeFile, QKeySequence(QKeySequence::Open));
}

void QmyDialogUpgrade::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showShortcuts();
        showProgress();
    }
    QDialog::changeEvent(event);
}

QmyDialogUpgrade::~QmyDialogUpgrade() {
    ythread.reset(); // the sender uses the protocol object's queues: it ends first
    delete ui;
}

void QmyDialogUpgrade::setProtocol(morvik_Protocol* newProtocol) {
    if (newProtocol == protocol)
        return;
    // The previous link's radar is out of reach; link switching tells the new one to report.
    radarAwaitsImage = false;
    // Link switching empties the previous protocol object's queue: an abort waiting there
    // cannot leave any more.
    if (interruptTransfer(linkLostLine()) || isAborting())
        finishAbort();
    protocol = newProtocol;
}

void QmyDialogUpgrade::setCommandsPending(std::function<bool()> pending) {
    commandsPending = std::move(pending);
}

void QmyDialogUpgrade::startAfresh() {
    // Nothing the previous sender still had on its way reaches the new log or bar.
    ythread.reset();
    ui->textBrowser->clear();
    progress = UpgradeProgress();
    showProgress();
    fileName.clear();
    ui->Btn_startUpgrade->setEnabled(false);
    // An abort of the last upgrade still leaving has not asked the radar again (see the upgrade
    // action); its end gives the buttons back, and a start then asks the radar.
    ui->Btn_OpenUpgradeFile->setEnabled(!isAborting());
    if (!isAborting())
        radarAwaitsImage = true;
}

QString QmyDialogUpgrade::chooseUpgradeFile() {
    QFileDialog chooser(this, tr("选择升级文件"), QDir::currentPath(), tr("二进制文件(*.bin)"));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // Any typed name is taken, so that a missing file is told by the console's own box rather
    // than refused by the chooser in words of its own.
    chooser.setFileMode(QFileDialog::AnyFile);
    if (chooser.exec() != QDialog::Accepted)
        return QString();
    return chooser.selectedFiles().value(0);
}

void QmyDialogUpgrade::on_Btn_OpenUpgradeFile_clicked() {
    const QString path = chooseUpgradeFile();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.exists()) {
        MessageBoxes::critical(this, tr("错误"), tr("文件不存在"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        MessageBoxes::critical(this, tr("错误"), tr("文件打开失败"));
        return;
    }
    showUpgradeInfo(QStringLiteral("file name:%1").arg(QFileInfo(file).absoluteFilePath()));
    showUpgradeInfo(QStringLiteral("file size:%1").arg(file.size()));
    fileName = path;
    ui->Btn_startUpgrade->setEnabled(true);
}

void QmyDialogUpgrade::on_Btn_startUpgrade_clicked() {
    if (!MessageBoxes::question(this, tr("升级"), tr("是否确定升级")))
        return;
    setButtonsEnabled(false);
    if (!radarAwaitsImage) {
        radarAwaitsImage = true;
        emit upgradeRequested();
    }
    timer->start(kStartPollMs);
}

void QmyDialogUpgrade::do_timerOut() {
    if (!protocol) {
        timer->stop();
        return;
    }
    // The radar's answers to what it was told before the upgrade must reach the scheduler as
    // answers: were upgrade mode on, they would reach the sender as YMODEM bytes.
    if (commandsPending && commandsPending())
        return;
    timer->stop(); // each start runs once
    emit upgradeMode(true);
    upgradeModeOn = true;
    showUpgradeInfo(tr("与雷达握手中，请等待..."));
    startSender();
}

void QmyDialogUpgrade::startSender() {
    // A sender of an earlier start ends before the new one takes the queues.
    ythread.reset();
    const morvik_Protocol::UpgradeQueues queues = protocol->upgradeQueues();
    ythread = std::make_unique<YmodemThread>(fileName, queues.controlBytes, queues.packets);
    connect(ythread.get(), &YmodemThread::showText, this, &QmyDialogUpgrade::showUpgradeInfo);
    connect(ythread.get(), &YmodemThread::UpgradeEnd, this, &QmyDialogUpgrade::emitEndSingal);
    connect(ythread.get(), &YmodemThread::UpgradeFailed, this,
            &QmyDialogUpgrade::do_transferFailed);
    connect(ythread.get(), &YmodemThread::progress, this, &QmyDialogUpgrade::do_progress);
    connect(ythread.get(), &YmodemThread::packetQueued, this, &QmyDialogUpgrade::packetQueued);
    // Upgrade mode may have begun with the radar's answer: what it sent since answers this sender.
    progress.start(QFileInfo(fileName).size());
    clock.start();
    showProgress();
    ythread->start();
}

void QmyDialogUpgrade::showUpgradeInfo(const QString& text) {
    ui->textBrowser->moveCursor(QTextCursor::End);
    ui->textBrowser->append(text);
}

void QmyDialogUpgrade::do_progress(qint64 acknowledgedBytes, qint64 sentBytes, qint64) {
    progress.update(acknowledgedBytes, sentBytes, clock.elapsed());
    showProgress();
}

void QmyDialogUpgrade::showProgress() {
    ui->progressBar_upgrade->setValue(progress.percent());
    ui->progressBar_upgrade->setFormat(progress.text());
}

void QmyDialogUpgrade::emitEndSingal() {
    progress.complete();
    showProgress();
    radarAwaitsImage = false; // it restarts with the new firmware
    leaveUpgradeMode();
}

void QmyDialogUpgrade::do_transferFailed() {
    // The sender has shown why; a stop may have wound the transfer up already.
    if (upgradeModeOn && !isAborting())
        windUp();
}

void QmyDialogUpgrade::stopTransfer() {
    if (interruptTransfer(tr("！！！升级已取消！！！")))
        windUp();
}

void QmyDialogUpgrade::linkLost() {
    if (interruptTransfer(linkLostLine()))
        windUp();
    else if (!upgradeModeOn)
        releaseRadar(); // a start asks it again, wherever the lost link left it
}

bool QmyDialogUpgrade::interruptTransfer(const QString& line) {
    if (timer->isActive()) {
        // A start still waiting for the link does not run any more.
        timer->stop();
        showUpgradeInfo(line);
        setButtonsEnabled(true);
        return false;
    }
    if (!ythread || !upgradeModeOn || isAborting())
        return false;
    const bool wasRunning = ythread->isRunning();
    ythread->stop();
    if (ythread->completed()) {
        radarAwaitsImage = false;
        return false; // the transfer ended well just before the stop: nothing to cancel
    }
    // A sender that ended by itself has told why.
    if (wasRunning)
        showUpgradeInfo(line);
    return true;
}

void QmyDialogUpgrade::windUp() {
    // No end of this upgrade is to be reported when the radar answers next.
    if (protocol) {
        protocol->forgetUpgradeEnd();
    }
    // The radar is told to abort (by the sender, after too many NAKs or no answer, or in its
    // place after a stop) while the link is still in upgrade mode.
    if (protocol && protocol->hasQueued()) {
        abortDeadline = QDeadlineTimer(kAbortDeliveryMs);
        abortWatch->start();
        return;
    }
    finishAbort();
}

bool QmyDialogUpgrade::isAborting() const {
    return abortWatch->isActive();
}

bool QmyDialogUpgrade::isUpgrading() const {
    return timer->isActive() || (upgradeModeOn && !isAborting());
}

void QmyDialogUpgrade::do_abortWatch() {
    if (protocol && protocol->hasQueued() && !abortDeadline.hasExpired())
        return;
    finishAbort();
}

void QmyDialogUpgrade::finishAbort() {
    abortWatch->stop();
    // Packets that did not leave in upgrade mode must not go out later as frames.
    if (protocol)
        protocol->dropQueued();
    leaveUpgradeMode();
    releaseRadar();
    setButtonsEnabled(true);
}

void QmyDialogUpgrade::leaveUpgradeMode() {
    upgradeModeOn = false;
    emit upgradeMode(false);
}

void QmyDialogUpgrade::releaseRadar() {
    if (!radarAwaitsImage)
        return;
    radarAwaitsImage = false;
    emit upgradeAbandoned();
}

void QmyDialogUpgrade::setButtonsEnabled(bool enabled) {
    ui->Btn_OpenUpgradeFile->setEnabled(enabled);
    ui->Btn_startUpgrade->setEnabled(enabled && !fileName.isEmpty());
}

void QmyDialogUpgrade::endUpgrade() {
    stopTransfer();
    if (isAborting())
        return;
    leaveUpgradeMode();
    releaseRadar();
}

void QmyDialogUpgrade::closeEvent(QCloseEvent* event) {
    endUpgrade();
    QDialog::closeEvent(event);
}

void QmyDialogUpgrade::reject() {
    endUpgrade();
    QDialog::reject();
}
