/*
 * Lets the user choose a serial port, its line settings and the radar address, and keeps the
 * controls in step with the link. A click only passes the chosen settings to the link object; the
 * button text, the locked fields and the published link change when that object signals that it
 * opened or closed. A lost device only shows a red label, since the link still counts as open.
 * setSerial must run before the button has any effect.
 */
#include "DialogSerial.h"

#include "MessageBoxes.h"
#include "SerialLink.h"
#include "appResources.h"
#include "diagnostic.h"
#include "globalVarManeger.h"
#include "shortcutHints.h"
#include "ui_QW_DialogSerial.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QScreen>
#include <QSerialPortInfo>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

constexpr int kPortNameMargin = 8; // the line edit's own margins around its text

} // namespace

QmyDialogSerial::QmyDialogSerial(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DialogSerial) {
    initAppResources();
    ui->setupUi(this);
    deviceAwayLabel = new QLabel(this);
    deviceAwayLabel->setObjectName(QStringLiteral("label_deviceAway"));
    deviceAwayLabel->setStyleSheet(QStringLiteral("color: red"));
    deviceAwayLabel->setFont(ui->Btn_Connect->font());
    deviceAwayLabel->hide();
    // Under the button, in its column.
    ui->formLayout->setWidget(ui->formLayout->rowCount(), QFormLayout::FieldRole, deviceAwayLabel);
    connect(ui->comb_SerialPort, &QComboBox::editTextChanged, this, &QmyDialogSerial::fitPortName);
    // Comes last because it writes to the label created above.
    setCodeTexts();
}

void QmyDialogSerial::fitPortName(const QString& name) {
    // A device path such as /dev/serial/by-id/usb-… is shown whole, the dialog widening for it
    // up to three quarters of the screen; a longer one is told whole in the tool tip.
    QComboBox* port = ui->comb_SerialPort;
    // The style is asked how wide an editable box must be for this text, so that frame and arrow
    // are counted in.
    QStyleOptionComboBox option;
    option.initFrom(port);
    option.editable = true;
    const QSize text(port->fontMetrics().horizontalAdvance(name) + kPortNameMargin,
                     port->fontMetrics().height());
    const int wanted =
        port->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, port).width();
    const QScreen* screen = this->screen();
    // With 1920 pixels available the limit is 1440: a wanted width of 1600 is cut to 1440 and gets
    // the tool tip, one of 300 is kept without it. With no screen there is no limit.
    const int widest = screen ? screen->availableGeometry().width() * 3 / 4 : wanted;
    port->setMinimumWidth(std::min(wanted, widest));
    port->setToolTip(wanted > widest ? name : QString());
    if (minimumSizeHint().width() > width())
        resize(minimumSizeHint().width(), height());
}

void QmyDialogSerial::setCodeTexts() {
    showLinkButton(ui->Btn_Connect, linkOpen, linkOpen ? tr("关闭串口") : tr("打开串口"));
    deviceAwayLabel->setText(tr("串口已断开"));
}

void QmyDialogSerial::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Must follow retranslateUi, which would otherwise leave the form's own text on the button
        // whatever the link state.
        setCodeTexts();
    }
    QDialog::changeEvent(event);
}

QmyDialogSerial::~QmyDialogSerial() {
    delete ui;
}

void QmyDialogSerial::get_com_name(const QStringList& names) {
    ui->comb_SerialPort->clear();
    ui->comb_SerialPort->addItems(names);
}

void QmyDialogSerial::listAvailablePorts() {
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.portName();
    get_com_name(names);
}

// The order is port, baud rate, parity, data bits, stop bits, as open_com receives it.
QStringList QmyDialogSerial::get_parm() const {
    return {ui->comb_SerialPort->currentText(), ui->comb_BraudRate->currentText(),
            ui->combParityBits->currentText(), ui->comb_DataBits->currentText(),
            ui->comb_StopBits->currentText()};
}

void QmyDialogSerial::selectPort(const QString& name) {
    ui->comb_SerialPort->setCurrentText(name);
}

// All or nothing: every value is looked up before one is set. A known baud rate with an unknown
// parity returns false and leaves the baud rate as it was.
bool QmyDialogSerial::selectLineSettings(const QString& baudRate, const QString& parity,
                                         const QString& dataBits, const QString& stopBits) {
    const QList<QPair<QComboBox*, QString>> choices{{ui->comb_BraudRate, baudRate},
                                                    {ui->combParityBits, parity},
                                                    {ui->comb_DataBits, dataBits},
                                                    {ui->comb_StopBits, stopBits}};
    for (const auto& choice : choices) {
        if (choice.first->findText(choice.second) < 0)
            return false;
    }
    for (const auto& choice : choices)
        choice.first->setCurrentText(choice.second);
    return true;
}

// The settings are locked while the link is open, the radar address included; the connect button
// is not, as it also closes the link.
void QmyDialogSerial::setLinkOpen(bool open) {
    linkOpen = open;
    setCodeTexts();
    const QList<QWidget*> settings{ui->comb_SerialPort, ui->comb_BraudRate,
                                   ui->combParityBits,  ui->comb_DataBits,
                                   ui->comb_StopBits,   ui->spinBox_radarAddress};
    for (QWidget* setting : settings)
        setting->setEnabled(!open);
}

QSpinBox* QmyDialogSerial::spinBox_radarAddress() const {
    return ui->spinBox_radarAddress;
}

void QmyDialogSerial::pressConnect() {
    ui->Btn_Connect->click();
}

// Call it once per link, since a repeated call would connect the handlers again and run each twice
// per signal.
void QmyDialogSerial::setSerial(SerialLink* link) {
    serial = link;
    connect(link, &SerialLink::opened, this, &QmyDialogSerial::showOpened);
    connect(link, &SerialLink::openFailed, this, &QmyDialogSerial::showOpenFailure);
    connect(link, &SerialLink::closed, this, &QmyDialogSerial::showClosed);
    connect(link, &SerialLink::connectionLost, this, [this] { showDeviceAway(true); });
    connect(link, &SerialLink::reconnected, this, [this] { showDeviceAway(false); });
}

// The same call is made whether the link is open or closed; the answer comes back through the
// signals connected in setSerial.
void QmyDialogSerial::on_Btn_Connect_clicked() {
    if (serial)
        serial->open_com(get_parm());
}

// The address spin box itself is published rather than its present value.
void QmyDialogSerial::showOpened() {
    setLinkOpen(true);
    globalVarManeger::instance().publishLink(
        {serial->protocol(), ui->spinBox_radarAddress, serial->sendFunction()});
}

// The detailed reason goes to the diagnostic output, while the user sees a general text. The link
// state is not touched, so the fields stay as they were for another try.
void QmyDialogSerial::showOpenFailure(const QString& reason) {
    morvik::printDiagnostic("serial port", qPrintable(reason));
    MessageBoxes::critical(this, tr("打开失败"),
                           tr("串口打开失败，请检查串口是否存在、是否被占用"));
}

void QmyDialogSerial::showClosed() {
    setLinkOpen(false);
    // A link closed while its device is away would otherwise keep the red label on show.
    showDeviceAway(false);
    globalVarManeger::instance().withdrawLink();
}

// The link stays open, waiting for its device; the button still closes it.
void QmyDialogSerial::showDeviceAway(bool away) {
    deviceAwayLabel->setVisible(away);
}
