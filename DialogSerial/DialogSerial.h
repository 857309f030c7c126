#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QSpinBox;
class SerialLink;

namespace Ui {
class DialogSerial;
}

// The modal dialog in which the user picks the port, the line settings and the radar address
// and opens or closes the serial link with one button.
class QmyDialogSerial : public QDialog {
    Q_OBJECT
public:
    explicit QmyDialogSerial(QWidget* parent = nullptr);
    ~QmyDialogSerial() override;

    // Replaces the port list by these names, in this order.
    void get_com_name(const QStringList& names);
    // Replaces the port list by the serial ports the system offers now.
    void listAvailablePorts();
    // Port name, baud rate, parity, data bits and stop bits, as the combo boxes show them.
    QStringList get_parm() const;
    // Shows the port by name; a name the list lacks (a typed device path) becomes the box's text.
    void selectPort(const QString& name);
    // Chooses baud rate, parity, data bits and stop bits among the boxes' entries; false, with
    // nothing changed, when a box offers no such entry.
    bool selectLineSettings(const QString& baudRate, const QString& parity, const QString& dataBits,
                            const QString& stopBits);
    // Locks the settings while the link is open and names what the button does next.
    void setLinkOpen(bool open);
    QSpinBox* spinBox_radarAddress() const;
    // Presses the open (or close) button, as the user does.
    void pressConnect();

    // The link the button opens and closes; the dialog shows its state and, when it opens,
    // makes it the current link.
    void setSerial(SerialLink* link);
    SerialLink* serial = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_Btn_Connect_clicked();
    void showOpened();
    void showOpenFailure(const QString& reason);
    void showClosed();
    void showDeviceAway(bool away);

private:
    // The texts set in code, in the current language: at construction and on every change of
    // language, after the form's own texts.
    void setCodeTexts();
    // Widens the port box for the whole of a long device path.
    void fitPortName(const QString& name);

    Ui::DialogSerial* ui;
    QLabel* deviceAwayLabel; // below the button, while the open link's device is away
    bool linkOpen = false;   // as the button shows it
};
