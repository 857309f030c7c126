/*
 * Drives the console window through its own widgets, found by object name, and reads the process's
 * memory from Linux's /proc. Opening a link queues the dialog's input first, then triggers the
 * action whose modal loop runs it.
 */
#include "consoleBench.h"

#include "NetMode.h"
#include "myMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace consoleBench {

namespace {

// Searches all descendants, not just direct children; null when none has both this name and type.
template <typename Widget> Widget* child(const QObject* parent, const char* name) {
    return parent->findChild<Widget*>(QLatin1String(name));
}

} // namespace

void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool openNetworkLink(myMainWindow& window, quint16 port) {
    // Queued before the trigger below, since a modal dialog holds that call until it is closed.
    QTimer::singleShot(0, &window, [port] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        child<QComboBox>(dialog, "cmb_net_type")->setCurrentText(netModeText(NetMode::TcpClient));
        child<QComboBox>(dialog, "cmb_remote_IP")->setEditText(QStringLiteral("127.0.0.1"));
        child<QComboBox>(dialog, "cmb_remote_port")->setEditText(QString::number(port));
        child<QSpinBox>(dialog, "spinBox_radarAddress")->setValue(kDialogAddress);
        child<QPushButton>(dialog, "Btn_connect")->click();
        dialog->accept();
    });
    child<QAction>(&window, "act_Net")->trigger();
    const auto* button = child<QPushButton>(&window, "Btn_connect");
    // The button's caption is the evidence of success, so a dialog that never appeared is not
    // reported by itself.
    return button && button->text() == QStringLiteral("关闭");
}

void closeNetworkLink(myMainWindow& window) {
    child<QPushButton>(&window, "Btn_connect")->click();
}

qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A blank line still holds its newline, so only the end of the file or a read error gives an
    // empty array.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        // For example, "VmRSS:   1234 kB" gives 1234.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace consoleBench
