#include "DialogUpgrade2.h"

#include "MessageBoxes.h"
#include "YModemMorvik.h"
#include "morvik_protocol.h"
#include "ui_QW_DialogUpgrade.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextDocument>
#include <QTimer>

namespace {

constexpr int kStartDelayMs = 50;
constexpr int kMaxParagraphs = 1000;
constexpr int kAbortWatchMs = 10;
// The scheduler forwards the two CANs in two ticks of 100 ms; a link that stopped ticking (it
// closed) gets no more than this.
constexpr int kAbortDeliveryMs = 1000;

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
    showProgress();
}

QmyDialogUpgrade::~QmyDialogUpgrade() {
    ythread.reset(); // the sender uses the protocol object's queues: it ends first
    delete ui;
}

void QmyDialogUpgrade::setProtocol(morvik_Protocol* newProtocol) {
    if (newProtocol == protocol)
        return;
    if (upgradeModeOn) {
        // Link switching empties the previous protocol object's queue: an abort waiting there
        // cannot leave any more.
        stopTransfer();
        finishAbort();
    }
    protocol = newProtocol;
}

void QmyDialogUpgrade::enableFileButton() {
    ui->Btn_OpenUpgradeFile->setEnabled(true);
}

QString QmyDialogUpgrade::chooseUpgradeFile() {
    return QFileDialog::getOpenFileName(this, QStringLiteral("选择升级文件"), QDir::currentPath(),
                                        QStringLiteral("二进制文件(*.bin)"));
}

void QmyDialogUpgrade::on_Btn_OpenUpgradeFile_clicked() {
    const QString path = chooseUpgradeFile();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.exists()) {
        MessageBoxes::critical(this, QStringLiteral("错误"), QStringLiteral("文件不存在"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        MessageBoxes::critical(this, QStringLiteral("错误"), QStringLiteral("文件打开失败"));
        return;
    }
    showUpgradeInfo(QStringLiteral("file name:%1").arg(QFileInfo(file).absoluteFilePath()));
    showUpgradeInfo(QStringLiteral("file size:%1").arg(file.size()));
    fileName = path;
    ui->Btn_startUpgrade->setEnabled(true);
}

void QmyDialogUpgrade::on_Btn_startUpgrade_clicked() {
    if (!MessageBoxes::question(this, QStringLiteral("升级"), QStringLiteral("是否确定升级")))
        return;
    ui->Btn_OpenUpgradeFile->setEnabled(false);
    ui->Btn_startUpgrade->setEnabled(false);
    timer->start(kStartDelayMs);
}

void QmyDialogUpgrade::do_timerOut() {
    timer->stop(); // each start runs once
    if (!protocol)
        return;
    emit upgradeMode(true);
    upgradeModeOn = true;
    showUpgradeInfo(QStringLiteral("与雷达握手中，请等待..."));
    startSender();
}

void QmyDialogUpgrade::startSender() {
    // A sender of an earlier start ends before the new one takes the queues.
    ythread.reset();
    ythread = std::make_unique<YmodemThread>(fileName, protocol->rcvBuf, protocol->frame_buf);
    connect(ythread.get(), &YmodemThread::showText, this, &QmyDialogUpgrade::showUpgradeInfo);
    connect(ythread.get(), &YmodemThread::UpgradeEnd, this, &QmyDialogUpgrade::emitEndSingal);
    connect(ythread.get(), &YmodemThread::progress, this, &QmyDialogUpgrade::do_progress);
    // Only what the radar sends from now on answers this sender.
    protocol->rcvBuf.clear();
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
    leaveUpgradeMode();
}

void QmyDialogUpgrade::stopTransfer() {
    timer->stop(); // a start confirmed a moment ago does not run any more
    if (!ythread || !upgradeModeOn || isAborting())
        return;
    const bool wasRunning = ythread->isRunning();
    ythread->stop();
    if (ythread->completed())
        return; // the transfer ended well just before the stop: nothing to cancel
    if (wasRunning)
        showUpgradeInfo(QStringLiteral("！！！升级已取消！！！"));
    // No end of this upgrade is to be reported when the radar answers next.
    if (protocol) {
        protocol->endFlag = false;
        protocol->startUpgrade = false;
    }
    // The radar is told to abort (by the sender, after too many NAKs, or in its place after the
    // stop) while the link is still in upgrade mode.
    if (protocol && !protocol->frame_buf.isEmpty()) {
        abortDeadline = QDeadlineTimer(kAbortDeliveryMs);
        abortWatch->start();
    }
}

bool QmyDialogUpgrade::isAborting() const {
    return abortWatch->isActive();
}

void QmyDialogUpgrade::do_abortWatch() {
    if (protocol && !protocol->frame_buf.isEmpty() && !abortDeadline.hasExpired())
        return;
    finishAbort();
}

void QmyDialogUpgrade::finishAbort() {
    abortWatch->stop();
    // CANs that did not leave in upgrade mode must not go out later as frames.
    if (protocol)
        protocol->frame_buf.clear();
    leaveUpgradeMode();
}

void QmyDialogUpgrade::leaveUpgradeMode() {
    upgradeModeOn = false;
    emit upgradeMode(false);
}

void QmyDialogUpgrade::endUpgrade() {
    stopTransfer();
    if (!isAborting())
        leaveUpgradeMode();
}

void QmyDialogUpgrade::closeEvent(QCloseEvent* event) {
    endUpgrade();
    QDialog::closeEvent(event);
}

void QmyDialogUpgrade::reject() {
    endUpgrade();
    QDialog::reject();
}
