// The network dialog: how the main window makes and shows it, its fields as the user first sees
// them, the mode rules, the validators, and the checks that stop a click on the connect button.

#include "NetAssistant.h"
#include "NetHelper.h"
#include "globalVarManeger.h"
#include "myDialogNetPort.h"
#include "netTestSupport.h"
#include "ui_QW_DialogNetPort.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <memory>

// Qt Test runs the private slots as tests, except init(), which it calls before each test and each
// data row, and the slots ending in _data, which fill the table for the test of the same name.
class tst_net_dialog : public WindowTest {
    Q_OBJECT

private slots:
    void init();

    void networkActionShowsOneDialogModally();
    void fieldsAtFirstOpening();
    void modeRules();
    void validators_data();
    void validators();
    void clickWithFieldsFailingTheChecksDoesNothing_data();
    void clickWithFieldsFailingTheChecksDoesNothing();
    void portWithPlusSignOpens();

private:
};

void tst_net_dialog::init() {
    WindowTest::init();
}

// The timer has to be set before the action is triggered: a modal dialog holds up trigger() in its
// own event loop, and the timer fires inside that loop to note the dialog and close it. With no
// modal dialog a null pointer is noted, which fails the comparison below.
void tst_net_dialog::networkActionShowsOneDialogModally() {
    QList<QWidget*> shownModally;
    for (int use = 0; use < 2; ++use) {
        QTimer::singleShot(0, window.get(), [&shownModally] {
            QWidget* modal = QApplication::activeModalWidget();
            shownModally << modal;
            if (modal)
                modal->close();
        });
        window->action("act_Net")->trigger();
    }
    QDialog* dialog = window->_NetDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->parent(), window.get());
    // The same pointer twice shows that the second use brought back the first dialog instead of
    // making another.
    QCOMPARE(shownModally, (QList<QWidget*>{dialog, dialog}));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("网口"));

    // Wired once: a peer that makes itself known is listed once.
    Ui::Dialog* form = window->_NetDialog->form();
    const quint16 port = unusedUdpPort();
    form->cmb_local_IP->setEditText(QStringLiteral("127.0.0.1"));
    form->cmb_local_port->setEditText(QString::number(port));
    form->Btn_connect->click();
    DatagramRadar radar;
    // The datagram leaves from the radar's own bound port, which is how the dialog can show that
    // address and port. Arrival needs the event loop, hence the QTRY_COMPARE.
    radar.sendTo(port, QByteArray("hello"));
    QTRY_COMPARE(form->cmb_remote_IP->currentText(), radar.ipAndPort());
    QCOMPARE(form->cmb_remote_IP->count(), 1);
}

void tst_net_dialog::fieldsAtFirstOpening() {
    const Ui::Dialog* form = window->showNetDialog();
    QCOMPARE(form->cmb_net_type->currentText(), QStringLiteral("UDP"));
    // Compared with the list's own first entry, not a fixed address, because the entries may
    // differ between machines.
    QCOMPARE(form->cmb_local_IP->currentText(), form->cmb_local_IP->itemText(0));
    QVERIFY(form->cmb_local_IP->isEnabled());
    QCOMPARE(form->cmb_local_port->currentText(), QStringLiteral("502"));
    QVERIFY(form->cmb_local_port->isEnabled());
    for (const QComboBox* remote : {form->cmb_remote_IP, form->cmb_remote_port}) {
        QVERIFY(remote->currentText().isEmpty());
        QVERIFY(!remote->isEnabled());
    }
    QCOMPARE(form->spinBox_radarAddress->value(), 1);
    QCOMPARE(form->spinBox_radarAddress->maximum(), 99);
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("打开"));
    // Showing the dialog must not open a link by itself.
    QVERIFY(!globalVarManeger::instance().isPortOpen);
}

// Goes from UDP, the mode at first opening, to TCP Client and on to TCP Server, so that each step
// is a real change of the selection.
void tst_net_dialog::modeRules() {
    const Ui::Dialog* form = window->showNetDialog();
    form->cmb_net_type->setCurrentText(QStringLiteral("TCP Client"));
    for (const QComboBox* local : {form->cmb_local_IP, form->cmb_local_port}) {
        QVERIFY(local->currentText().isEmpty());
        QVERIFY(!local->isEnabled());
    }
    for (const QComboBox* remote : {form->cmb_remote_IP, form->cmb_remote_port}) {
        QVERIFY(remote->currentText().isEmpty());
        QVERIFY(remote->isEnabled());
    }
    // The entries stay to be picked again.
    QCOMPARE(form->cmb_remote_port->itemText(0), QStringLiteral("408"));

    // The field was empty up to here. Without an address typed in, the check that the next mode
    // change clears it would pass even if nothing were cleared.
    form->cmb_remote_IP->setEditText(QStringLiteral("127.0.0.1"));
    form->cmb_net_type->setCurrentText(QStringLiteral("TCP Server"));
    QVERIFY(form->cmb_remote_IP->currentText().isEmpty());
    QVERIFY(!form->cmb_remote_IP->isEnabled());
    QVERIFY(form->cmb_local_IP->isEnabled());
    QVERIFY(form->cmb_local_port->isEnabled());
}

// Each row gives the keys typed and the text left over. A refused key is dropped and typing goes
// on, so later keys join what is already there.
void tst_net_dialog::validators_data() {
    QTest::addColumn<bool>("address");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("address") << true << "192.168.10.20"
                             << "192.168.10.20";
    // The last 6 would make 256, so it is refused and 25 remains.
    QTest::newRow("octet above 255") << true << "192.168.1.256"
                                     << "192.168.1.25";
    // The fourth dot is refused, and the 5 then extends the last octet from 1 to 15.
    QTest::newRow("fifth octet") << true << "10.0.0.1.5"
                                 << "10.0.0.15";
    QTest::newRow("letters") << true << "a1b.2"
                             << "1.2";
    QTest::newRow("port") << false << "7014"
                          << "7014";
    QTest::newRow("leading zero") << false << "0502"
                                  << "502";
    // The plus sign gets past the validator; portWithPlusSignOpens() covers what a click then does
    // with it.
    QTest::newRow("plus sign") << false << "+502"
                               << "+502";
    QTest::newRow("letters in a port") << false << "5x0"
                                       << "50";
}

// Keys are sent one by one because a validator only holds back typed input; text set from code
// would bypass it. TCP Client mode leaves both remote fields empty and enabled, ready for typing.
void tst_net_dialog::validators() {
    QFETCH(bool, address);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const Ui::Dialog* form = window->showNetDialog();
    form->cmb_net_type->setCurrentText(QStringLiteral("TCP Client"));
    QComboBox* field = address ? form->cmb_remote_IP : form->cmb_remote_port;
    QTest::keyClicks(field->lineEdit(), typed);
    QCOMPARE(field->currentText(), shown);
}

// In the port column, %1 stands for the port of the test's listening server, known only at run
// time. With a server on 41234, the first row becomes "041234". Apart from the field under test,
// the rows hold usable values.
void tst_net_dialog::clickWithFieldsFailingTheChecksDoesNothing_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::newRow("leading zero") << "UDP"
                                  << "127.0.0.1"
                                  << "0%1";
    // The first number that no longer fits into 16 bits; cut down to them it would be 0.
    QTest::newRow("port above 65535") << "TCP Server"
                                      << "127.0.0.1"
                                      << "65536";
    // Too large even for a 32-bit integer, so this row covers a number whose conversion can itself
    // fail.
    QTest::newRow("port far above 65535") << "UDP"
                                          << "127.0.0.1"
                                          << "99999999999";
    QTest::newRow("empty port") << "TCP Server"
                                << "127.0.0.1"
                                << "";
    QTest::newRow("port zero") << "UDP"
                               << "127.0.0.1"
                               << "0";
    QTest::newRow("empty address") << "UDP"
                                   << ""
                                   << "%1";
    QTest::newRow("three octets") << "TCP Client"
                                  << "127.0.0"
                                  << "%1";
}

// The fields are filled with setEditText(), which validators do not stop, so texts that could not
// be typed still reach the checks behind the button. arg() is applied only where %1 occurs, as Qt
// warns when there is no place to fill.
void tst_net_dialog::clickWithFieldsFailingTheChecksDoesNothing() {
    QFETCH(QString, mode);
    QFETCH(QString, address);
    QFETCH(QString, port);
    Ui::Dialog* form = window->showNetDialog();
    form->cmb_net_type->setCurrentText(mode);
    // Only the TCP client reads its target from the remote fields; the other two modes use the
    // local ones.
    const bool remote = mode == QLatin1String("TCP Client");
    // A radar would be there if the click went through; it must not even be tried.
    QTcpServer radar;
    QVERIFY(radar.listen(QHostAddress::LocalHost));
    (remote ? form->cmb_remote_IP : form->cmb_local_IP)->setEditText(address);
    (remote ? form->cmb_remote_port : form->cmb_local_port)
        ->setEditText(port.contains(QLatin1String("%1")) ? port.arg(radar.serverPort()) : port);
    const QString labelBefore = window->deviceLabel->text();

    form->Btn_connect->click();
    // No helper means that no link object was even made. The checks after it make sure that the
    // button, the field group, the serial action, the label and the global flag all stayed as they
    // were.
    QVERIFY(!window->netWorker()->helper());
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("打开"));
    QVERIFY(form->groupBox->isEnabled());
    QVERIFY(window->action("act_Serial")->isEnabled());
    QCOMPARE(window->deviceLabel->text(), labelBefore);
    QVERIFY(!globalVarManeger::instance().isPortOpen);
    QVERIFY(!radar.hasPendingConnections());
}

// For port 41234 the field holds "+41234", and the helper must end up with the plain number. The
// button text changes to the one for closing once the link is open.
void tst_net_dialog::portWithPlusSignOpens() {
    Ui::Dialog* form = window->showNetDialog();
    form->cmb_net_type->setCurrentText(QStringLiteral("TCP Server"));
    const quint16 port = unusedTcpPort();
    form->cmb_local_IP->setEditText(QStringLiteral("127.0.0.1"));
    form->cmb_local_port->setEditText(QStringLiteral("+%1").arg(port));
    form->Btn_connect->click();
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("关闭"));
    QCOMPARE(window->netWorker()->helper()->port, port);

    QTcpSocket radar;
    // A real connection to the bare port number proves that the server listens there; the peer
    // then appears as the one remote entry.
    radar.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(form->cmb_remote_IP->count(), 1);
}

// Supplies main() with an application object for the widgets. The moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_net_dialog)
#include "tst_net_dialog.moc"
