#pragma once

#include "windowInterfaces.h"

#include <QObject>

class QmyDialogUpgrade;

// The upgrade dialog as the main window sees it. The dialog's library knows nothing of the main
// window, so this small adapter, a child of the dialog, stands between them.
class UpgradeDialogWindow : public QObject, public UpgradeWindow {
    Q_OBJECT
public:
    explicit UpgradeDialogWindow(QmyDialogUpgrade* dialog);

    QWidget* widget() override;
    void setProtocol(morvik_Protocol* protocol) override;
    QMetaObject::Connection connectUpgradeMode(morvik_Protocol* protocol) override;
    void appendText(const QString& line) override;
    void startAfresh() override;
    void showModally() override;
    void stopTransfer() override;
    bool isAborting() const override;
    bool isUpgrading() const override;
    void linkLost() override;

private:
    QmyDialogUpgrade* const dialog;
};
