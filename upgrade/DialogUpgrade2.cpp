/*
 * Lets the engineer pick a firmware image, confirm and watch the upgrade, while a FirmwareUpgrade
 * object does the work and reports back by signals. Each start deletes the previous object and
 * connects a new one before running it. The session and the upgrade are held in QPointer, so
 * either may be gone and is tested before use. Closing the dialog or losing the link is only
 * passed on to the upgrade; the buttons come back when it signals its end, not when the stop is
 * requested.
 */
#include "DialogUpgrade2.h"

#include "MessageBoxes.h"
#include "commandLink.h"
#include "radarSession.h"
#include "shortcutHints.h"
#include "ui_QW_DialogUpgrade.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextDocument>

namespace {

constexpr int kMaxParagraphs = 1000;

QString linkLostLine() {
    return QmyDialogUpgrade::tr("！！！升级失败：连接已断开！！！");
}

} // namespace

QmyDialogUpgrade::QmyDialogUpgrade(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::Upgrade_Dialog) {
    ui->setupUi(this);
    // Beyond this many paragraphs the document drops its oldest ones, so a long log stays bounded.
    ui->textBrowser->document()->setMaximumBlockCount(kMaxParagraphs);
    showShortcuts();
    showProgress(progress);
}

void QmyDialogUpgrade::showShortcuts() {
    setShortcutShown(ui->Btn_OpenUpgradeFile, QKeySequence(QKeySequence::Open));
}

void QmyDialogUpgrade::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // This sets the form's own texts again, so the shortcuts and the progress text, which are
        // set in code, have to be shown anew after it.
        ui->retranslateUi(this);
        showShortcuts();
        showProgress(progress);
    }
    QDialog::changeEvent(event);
}

QmyDialogUpgrade::~QmyDialogUpgrade() {
    delete upgrade; // its sender uses the link's queues, which the form does not: it ends first
    delete ui;
}

void QmyDialogUpgrade::setSession(RadarSession* radarSession) {
    session = radarSession;
}

void QmyDialogUpgrade::startAfresh() {
    if (isUpgrading())
        return;
    // Nothing an upgrade that has ended still has to say reaches the new log; one whose abort
    // still leaves says only when it has, by giving the buttons back.
    if (upgrade && !upgrade->isAborting())
        delete upgrade;
    ui->textBrowser->clear();
    showProgress(UpgradeProgress());
    fileName.clear();
    ui->Btn_startUpgrade->setEnabled(false);
    // While an abort is still leaving, the file button stays off; showEnding() turns it on when
    // that upgrade finishes.
    ui->Btn_OpenUpgradeFile->setEnabled(!isAborting());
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
    // Opened only to check that it can be read and to log its size; the upgrade is later given the
    // path, not this handle. Each early return leaves an earlier choice of file and the start
    // button as they were.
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
    // Off before the start, because a second click would delete the running upgrade. showEnding()
    // gives them back, or startUpgrade() itself when there is no link.
    setButtonsEnabled(false);
    startUpgrade();
}

void QmyDialogUpgrade::startUpgrade() {
    morvik_Protocol* protocol = session ? session->commandLink().protocol() : nullptr;
    if (!protocol) {
        // No upgrade object exists on this path, so no finished signal will come to restore the
        // buttons.
        showFailure(FirmwareUpgrade::Ending::NoLink);
        setButtonsEnabled(true);
        return;
    }
    delete upgrade; // the last one has ended: its buttons came back
    upgrade = new FirmwareUpgrade(*session, *protocol, session->commandLink().address(), this);
    connect(upgrade, &FirmwareUpgrade::upgradeCommandAccepted, this,
            [this] { MessageBoxes::information(this, tr("成功"), tr("升级指令已发送")); });
    connect(upgrade, &FirmwareUpgrade::handshakeStarted, this,
            [this] { showUpgradeInfo(tr("与雷达握手中，请等待...")); });
    connect(upgrade, &FirmwareUpgrade::line, this, &QmyDialogUpgrade::showUpgradeInfo);
    connect(upgrade, &FirmwareUpgrade::progressed, this, &QmyDialogUpgrade::showProgress);
    connect(upgrade, &FirmwareUpgrade::failing, this, &QmyDialogUpgrade::showFailure);
    connect(upgrade, &FirmwareUpgrade::finished, this, &QmyDialogUpgrade::showEnding);
    connect(upgrade, &FirmwareUpgrade::newFirmwareRunning, this,
            [this] { showUpgradeInfo(tr("！！！升级结束！！！")); });
    // Last, so that signals sent from within start() already reach the dialog.
    upgrade->start(fileName);
}

void QmyDialogUpgrade::showUpgradeInfo(const QString& text) {
    // Brings the view back to the end, so that new lines are followed even after the engineer has
    // scrolled up.
    ui->textBrowser->moveCursor(QTextCursor::End);
    ui->textBrowser->append(text);
}

void QmyDialogUpgrade::showProgress(const UpgradeProgress& shown) {
    // Kept so that changeEvent() can show the same progress again in the new language.
    progress = shown;
    ui->progressBar_upgrade->setValue(progress.percent());
    ui->progressBar_upgrade->setFormat(progress.text());
}

// Only tells the reason in the log; the buttons are left to showEnding(), since a failing upgrade
// may still have its abort to send.
void QmyDialogUpgrade::showFailure(FirmwareUpgrade::Ending ending) {
    using Ending = FirmwareUpgrade::Ending;
    switch (ending) {
    case Ending::Interrupted:
        showUpgradeInfo(tr("！！！升级已取消！！！"));
        return;
    case Ending::Refused:
        showUpgradeInfo(tr("！！！升级失败：雷达拒绝了升级指令！！！"));
        return;
    case Ending::NoLink:
    case Ending::LinkLost:
        showUpgradeInfo(linkLostLine());
        return;
    default:
        return; // the sender has told why
    }
}

void QmyDialogUpgrade::showEnding(FirmwareUpgrade::Ending ending) {
    // After a completed upgrade the radar restarts: both buttons stay off until the next one.
    if (ending != FirmwareUpgrade::Ending::Completed)
        setButtonsEnabled(true);
}

void QmyDialogUpgrade::stopTransfer() {
    if (upgrade)
        upgrade->interrupt();
}

void QmyDialogUpgrade::linkLost() {
    if (upgrade)
        upgrade->linkLost();
}

bool QmyDialogUpgrade::isAborting() const {
    return upgrade && upgrade->isAborting();
}

bool QmyDialogUpgrade::isUpgrading() const {
    return upgrade && upgrade->isUnderWay();
}

void QmyDialogUpgrade::setButtonsEnabled(bool enabled) {
    ui->Btn_OpenUpgradeFile->setEnabled(enabled);
    // Start also needs a chosen file: if startAfresh() cleared the name while an abort was
    // leaving, only the file button comes back.
    ui->Btn_startUpgrade->setEnabled(enabled && !fileName.isEmpty());
}

void QmyDialogUpgrade::closeEvent(QCloseEvent* event) {
    // QDialog::closeEvent() calls reject() on a visible dialog, so one close can ask for the
    // interruption twice.
    stopTransfer();
    QDialog::closeEvent(event);
}

void QmyDialogUpgrade::reject() {
    stopTransfer();
    QDialog::reject();
}
