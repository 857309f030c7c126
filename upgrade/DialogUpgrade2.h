#pragma once

#include "UpgradeProgress.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class QTimer;
class YmodemThread;
class morvik_Protocol;

namespace Ui {
class Upgrade_Dialog;
}

// The modal dialog in which the engineer chooses a firmware image and upgrades the radar of the
// open link with it. A start puts the link's protocol object into upgrade mode and runs the
// YMODEM sender on a new thread; the sender's lines and progress are shown as they come. Upgrade
// mode ends when the sender has finished or the dialog closes; closing also stops a sender that
// is still at work, and if the radar may already be taking the file, tells it to abort first.
class QmyDialogUpgrade : public QDialog {
    Q_OBJECT
public:
    explicit QmyDialogUpgrade(QWidget* parent = nullptr);
    ~QmyDialogUpgrade() override;

    // The open link's protocol object. Changing it ends a transfer on the previous one at once.
    void setProtocol(morvik_Protocol* protocol);
    void enableFileButton();
    // Stops a sender that is still at work, as closing the dialog does.
    void stopTransfer();
    // Two CANs are on their way to the radar after a stop; upgrade mode ends once they left.
    bool isAborting() const;

    // Picks the image file; empty when the engineer cancels. A test may replace it.
    virtual QString chooseUpgradeFile();

signals:
    // On when a transfer starts, off when it has ended or the dialog closes.
    void upgradeMode(bool on);

public slots:
    void showUpgradeInfo(const QString& text);
    void emitEndSingal();
    // Escape closes the dialog this way, without a close event.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_Btn_OpenUpgradeFile_clicked();
    void on_Btn_startUpgrade_clicked();
    void do_timerOut();
    void do_progress(qint64 acknowledgedBytes, qint64 sentBytes, qint64 totalBytes);
    void do_abortWatch();

private:
    void startSender();
    void showProgress();
    // Stops the transfer and switches upgrade mode off, once an abort has left.
    void endUpgrade();
    void finishAbort();
    void leaveUpgradeMode();

    Ui::Upgrade_Dialog* ui;
    QPointer<morvik_Protocol> protocol;
    QString fileName;
    std::unique_ptr<YmodemThread> ythread; // the sender of the latest start
    QTimer* timer;                         // starts the transfer 50 ms after the confirmation
    QTimer* abortWatch;                    // waits for the abort to leave
    QDeadlineTimer abortDeadline;
    bool upgradeModeOn = false; // this dialog has switched upgrade mode on and not yet off
    UpgradeProgress progress;
    QElapsedTimer clock;
};
