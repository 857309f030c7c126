// What the main window shows of the open link: the device label in the status bar and the
// tool-bar actions that need a link. The links report; the window decides.

#include "myMainWindow.h"

#include "DialogSerial.h"
#include "linkHealth.h"
#include "ui_QW_Mainwindow.h"

#include <QLabel>
#include <QSpinBox>

void myMainWindow::showSerialLinkOpened(const QString& description) {
    ui->act_Net->setEnabled(false);
    setLinkActionsEnabled(true);
    deviceLabel->setText(description + QStringLiteral("  地址:") +
                         QString::number(_SerialDialog->spinBox_radarAddress()->value()));
}

void myMainWindow::showSerialLinkClosed() {
    ui->act_Net->setEnabled(true);
    setLinkActionsEnabled(false);
    linkHealth->unwatch();
    deviceLabel->setText(QStringLiteral("串口:   波特率:   地址:   "));
}

void myMainWindow::showNetLinkOpened(const QString& description) {
    // The actions that need a link follow the network dialog: at once for a TCP client, once a
    // client or peer is chosen otherwise.
    ui->act_Serial->setEnabled(false);
    deviceLabel->setText(description);
}

void myMainWindow::showNetLinkClosed() {
    ui->act_Serial->setEnabled(true);
    setLinkActionsEnabled(false);
    deviceLabel->clear();
    linkHealth->unwatch();
}

void myMainWindow::setLinkActionsEnabled(bool enabled) {
    for (QAction* action : {ui->act_Plot, ui->act_Upgrade, ui->act_SetParm})
        action->setEnabled(enabled);
}
