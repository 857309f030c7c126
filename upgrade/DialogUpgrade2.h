#pragma once

#include "UpgradeProgress.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class YmodemThread;
class morvik_Protocol;

namespace Ui {
class Upgrade_Dialog;
}

// The modal dialog in which the engineer chooses a firmware image and upgrades the radar of the
// open link with it. Upgrade mode begins with the radar's answer to the upgrade command, so that
// its requests are kept until the start. A start waits until the link's commands have been
// answered, then puts the link's protocol object into upgrade mode, if the answer has not, and
// runs the YMODEM sender on a new thread; the sender's lines and progress are shown as they come.
// Upgrade mode ends when the sender has finished or failed, when the link is lost or the dialog
// closes; closing also stops a sender that is still at work, and if the radar may already be taking
// the file, tells it to abort first. An upgrade that does not complete lets the radar go, so that
// it reports again; a new start after that asks it to wait for an image once more.
class QmyDialogUpgrade : public QDialog {
    Q_OBJECT
public:
    explicit QmyDialogUpgrade(QWidget* parent = nullptr);
    ~QmyDialogUpgrade() override;

    // The open link's protocol object. Changing it ends a transfer on the previous one at once.
    void setProtocol(morvik_Protocol* protocol);
    // Whether commands still wait to be sent or answered on the link; a start waits for them.
    void setCommandsPending(std::function<bool()> pending);
    // A new upgrade, as the upgrade action begins it after telling the radar to wait for an
    // image: an empty log, a reset progress bar, no file chosen and the file button enabled.
    // Begun while the last upgrade's abort still leaves, the radar has not been told: the file
    // button waits for the abort's end, and the start tells the radar.
    void startAfresh();
    // Stops a sender that is still at work, as closing the dialog does.
    void stopTransfer();
    // The link's connection is gone: a transfer under way fails at once.
    void linkLost();
    // Two CANs are on their way to the radar after a stop; upgrade mode ends once they left.
    bool isAborting() const;
    // A start waits for the link, or a transfer is under way and has not been stopped.
    bool isUpgrading() const;

    // Picks the image file; empty when the engineer cancels. A test may replace it.
    virtual QString chooseUpgradeFile();

signals:
    // On when a transfer starts, off when it has ended or the dialog closes.
    void upgradeMode(bool on);
    // An upgrade has ended without completing and upgrade mode is off: the radar, told to stop
    // its output and wait for an image, is to report again.
    void upgradeAbandoned();
    // A start after an abandoned upgrade: the radar is to be told again to stop its output and
    // wait for an image.
    void upgradeRequested();
    // The sender has queued a packet on the link's queue, to be sent at once.
    void packetQueued();

public slots:
    void showUpgradeInfo(const QString& text);
    void emitEndSingal();
    // Escape closes the dialog this way, without a close event.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_Btn_OpenUpgradeFile_clicked();
    void on_Btn_startUpgrade_clicked();
    void do_timerOut();
    void do_progress(qint64 acknowledgedBytes, qint64 sentBytes, qint64 totalBytes);
    void do_transferFailed();
    void do_abortWatch();

private:
    void startSender();
    void showProgress();
    void showShortcuts();
    // Ends a start still waiting for the link, or stops a sender at work, with this line; true
    // when a transfer was under way and is now to wind up.
    bool interruptTransfer(const QString& line);
    // Upgrade mode ends once what the sender left on the queue (an abort) has gone.
    void windUp();
    // Stops the transfer and switches upgrade mode off, once an abort has left.
    void endUpgrade();
    void finishAbort();
    void leaveUpgradeMode();
    // The radar, if it still waits for an image from this dialog, is let go.
    void releaseRadar();
    void setButtonsEnabled(bool enabled);

    Ui::Upgrade_Dialog* ui;
    QPointer<morvik_Protocol> protocol;
    std::function<bool()> commandsPending;
    QString fileName;
    std::unique_ptr<YmodemThread> ythread; // the sender of the latest start
    QTimer* timer;                         // starts the transfer once the link is ready
    QTimer* abortWatch;                    // waits for the abort to leave
    QDeadlineTimer abortDeadline;
    bool upgradeModeOn = false; // this dialog has switched upgrade mode on and not yet off
    // The radar was told to wait for an image and has been neither upgraded nor let go since.
    bool radarAwaitsImage = false;
    UpgradeProgress progress;
    QElapsedTimer clock;
};
