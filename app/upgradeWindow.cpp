/*
 * Forwards calls to the upgrade dialog and ties its mode signal to the protocol, keeping no state
 * but the pointer.
 */
#include "upgradeWindow.h"

#include "DialogUpgrade2.h"
#include "morvik_protocol.h"

// As the dialog's child the adapter is deleted with it, so the pointer stays valid.
UpgradeDialogWindow::UpgradeDialogWindow(QmyDialogUpgrade* dialog)
    : QObject(dialog)
    , dialog(dialog) {}

QWidget* UpgradeDialogWindow::widget() {
    return dialog;
}

void UpgradeDialogWindow::setProtocol(morvik_Protocol* protocol) {
    dialog->setProtocol(protocol);
}

// The connection is returned so that the caller can undo it for this protocol alone.
QMetaObject::Connection UpgradeDialogWindow::connectUpgradeMode(morvik_Protocol* protocol) {
    return connect(dialog, &QmyDialogUpgrade::upgradeMode, protocol,
                   &morvik_Protocol::setUpgradeFlag);
}

void UpgradeDialogWindow::appendText(const QString& line) {
    dialog->showUpgradeInfo(line);
}

void UpgradeDialogWindow::startAfresh() {
    dialog->startAfresh();
}

// Returns only when the dialog's modal loop ends.
void UpgradeDialogWindow::showModally() {
    dialog->exec();
}

void UpgradeDialogWindow::stopTransfer() {
    dialog->stopTransfer();
}

bool UpgradeDialogWindow::isAborting() const {
    return dialog->isAborting();
}

bool UpgradeDialogWindow::isUpgrading() const {
    return dialog->isUpgrading();
}

void UpgradeDialogWindow::linkLost() {
    dialog->linkLost();
}
