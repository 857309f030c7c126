#pragma once

#include "UpgradeProgress.h"
#include "firmwareUpgrade.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class RadarSession;

namespace Ui {
class Upgrade_Dialog;
}

// The modal dialog in which the engineer chooses a firmware image and upgrades the radar of the
// session's link with it: a view of one `FirmwareUpgrade` per start, which does the work (the
// commands that prepare the radar, upgrade mode, the sender, the abort and the release of the
// radar). The dialog asks before it starts one, shows its lines and progress as they come and
// gives the buttons back when it has ended without completing. Closing the dialog interrupts an
// upgrade under way.
class QmyDialogUpgrade : public QDialog {
    Q_OBJECT
public:
    explicit QmyDialogUpgrade(QWidget* parent = nullptr);
    ~QmyDialogUpgrade() override;

    // The session whose radar a start upgrades.
    void setSession(RadarSession* session);
    // A new upgrade, as the upgrade action begins it: an empty log, a reset progress bar, no file
    // chosen and the file button enabled - once the abort of the last upgrade, if it still
    // leaves, has left. An upgrade still under way is shown as it is.
    void startAfresh();
    // Interrupts an upgrade under way, as closing the dialog does.
    void stopTransfer();
    // The link's connection is gone: an upgrade under way fails at once.
    void linkLost();
    // The last upgrade will not complete and waits for its abort to leave.
    bool isAborting() const;
    // An upgrade has started and neither ends nor has ended.
    bool isUpgrading() const;

    // Picks the image file; empty when the engineer cancels. A test may replace it.
    virtual QString chooseUpgradeFile();

public slots:
    void showUpgradeInfo(const QString& text);
    // Escape closes the dialog this way, without a close event.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_Btn_OpenUpgradeFile_clicked();
    void on_Btn_startUpgrade_clicked();

private:
    void startUpgrade();
    void showProgress(const UpgradeProgress& shown);
    void showShortcuts();
    void showFailure(FirmwareUpgrade::Ending ending);
    void showEnding(FirmwareUpgrade::Ending ending);
    void setButtonsEnabled(bool enabled);

    Ui::Upgrade_Dialog* ui;
    QPointer<RadarSession> session;
    QString fileName;
    QPointer<FirmwareUpgrade> upgrade; // that of the latest start
    UpgradeProgress progress;          // as shown
};
