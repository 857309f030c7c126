/*
 * Opens the console's links by filling in its own dialogs and clicking their connect buttons, then
 * reports whether the link came up.
 */
#include "simWindowLinks.h"

#include "DialogSerial.h"
#include "NetMode.h"
#include "SerialLink.h"
#include "appTestSupport.h"
#include "ui_QW_DialogNetPort.h"

#include <QPushButton>

bool openTcpClientLink(TestWindow& window, quint16 port, int radarAddress) {
    Ui::Dialog* form = window.showNetDialog();
    form->cmb_net_type->setCurrentText(netModeText(NetMode::TcpClient));
    form->cmb_remote_IP->setEditText(QStringLiteral("127.0.0.1"));
    form->cmb_remote_port->setEditText(QString::number(port));
    form->spinBox_radarAddress->setValue(radarAddress);
    form->Btn_connect->click();
    // The button's caption serves as the link state: it reads "关闭" (close) once there is a link to
    // close.
    return form->Btn_connect->text() == QStringLiteral("关闭");
}

bool openSerialLink(TestWindow& window, const QString& path, int radarAddress) {
    useSerialDialog(window.action("act_Serial"), [&path, radarAddress](QmyDialogSerial* dialog) {
        // The list of ports is replaced by this one path, before the click that connects.
        dialog->get_com_name({path});
        dialog->spinBox_radarAddress()->setValue(radarAddress);
        dialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->click();
    });
    return window.serialLink->isOpen();
}
