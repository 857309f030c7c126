// How fast a firmware image reaches the radar. The scheduler forwards one queued packet per
// 100 ms tick while the link is in upgrade mode, so the console carries at most ten 1 KiB blocks
// a second: 10,240 file bytes per second. The first benchmark uploads an image to the simulated
// radar over TCP through the whole console and reports its rate as a fraction of that; the
// second has sb send the same image to rb, both from lrzsz, over a socat pseudo-terminal pair,
// to show what such a link itself carries.

#include "DialogUpgrade2.h"
#include "MessageBoxes.h"
#include "myMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kImageSize = 256 * 1024;
constexpr double kDesignRate = 10240.0; // file bytes per second at one block per tick
constexpr int kTimeoutMs = 300000;

QString writeImage(const QTemporaryDir& directory) {
    const QString path = directory.filePath(QStringLiteral("fw.bin"));
    QFile file(path);
    QByteArray image(kImageSize, Qt::Uninitialized);
    for (int i = 0; i < kImageSize; ++i)
        image[i] = char((i * 131 + i / 1024) & 0xFF);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return QString();
    return path;
}

// Runs the event loop until `done` holds; false after the time-out.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = kTimeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Runs `operate` on the modal dialog of type T that `open` shows, then closes it.
template <typename T>
void onModalDialog(const std::function<void()>& open, const std::function<void(T*)>& operate) {
    QTimer::singleShot(0, [operate] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            operate(dialog);
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    open();
}

template <typename T> T* child(QObject* parent, const char* name) {
    return parent->findChild<T*>(QLatin1String(name));
}

void report(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    const double rate = kImageSize / seconds;
    state.counters["file_bytes_per_s"] = rate;
    state.counters["fraction_of_10240"] = rate / kDesignRate;
}

// The console connected to the simulated radar as a TCP client, every box answered Yes.
struct ConsoleAndRadar {
    QProcess radar;
    quint16 port = 0;
    QByteArray radarLog;
    myMainWindow window;

    bool start() {
        MessageBoxes::setPresenter(
            [](QWidget*, MessageBoxes::Kind, const QString&, const QString&) { return true; });
        radar.start(QStringLiteral(MORVIK_SIM_EXECUTABLE),
                    {QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")});
        if (!radar.waitForReadyRead(kTimeoutMs))
            return false;
        static const QRegularExpression where(QStringLiteral(R"(127\.0\.0\.1:(\d+))"));
        port = quint16(where.match(QString::fromUtf8(radar.readLine())).captured(1).toUInt());
        onModalDialog<QDialog>(
            [this] { child<QAction>(&window, "act_Net")->trigger(); },
            [this](QDialog* dialog) {
                child<QComboBox>(dialog, "cmb_net_type")
                    ->setCurrentText(QStringLiteral("TCP Client"));
                child<QComboBox>(dialog, "cmb_remote_IP")->setEditText(QStringLiteral("127.0.0.1"));
                child<QComboBox>(dialog, "cmb_remote_port")->setEditText(QString::number(port));
                child<QSpinBox>(dialog, "spinBox_radarAddress")->setValue(1);
                child<QPushButton>(dialog, "Btn_connect")->click();
            });
        // The information burst ends with the start of output.
        return spinUntil([this] {
            radarLog += radar.readAllStandardError();
            return radarLog.contains("<- 0188 01");
        });
    }

    ~ConsoleAndRadar() {
        radar.terminate();
        radar.waitForFinished(kTimeoutMs);
        MessageBoxes::setPresenter({});
    }
};

QString lastLine(QmyDialogUpgrade* dialog) {
    const QString text = child<QTextBrowser>(dialog, "textBrowser")->toPlainText();
    return text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1);
}

void BM_ConsoleUploadToSimulatedRadar(benchmark::State& state) {
    QTemporaryDir directory;
    const QString image = writeImage(directory);
    for (auto _ : state) {
        ConsoleAndRadar console;
        if (!console.start()) {
            state.SkipWithError("the simulated radar did not start");
            return;
        }
        onModalDialog<QmyDialogUpgrade>(
            [&] { child<QAction>(&console.window, "act_Upgrade")->trigger(); },
            // Ends the modal loop without closing the dialog, which would call the upgrade off.
            [](QmyDialogUpgrade* dialog) { dialog->hide(); });
        auto* dialog = console.window.findChild<QmyDialogUpgrade*>();
        dialog->show();
        onModalDialog<QFileDialog>(
            [&] { child<QPushButton>(dialog, "Btn_OpenUpgradeFile")->click(); },
            [&image](QFileDialog* chooser) {
                chooser->selectFile(image);
                static_cast<QDialog*>(chooser)->accept();
            });
        child<QPushButton>(dialog, "Btn_startUpgrade")->click();

        // From the first data block queued to the radar's last acknowledgement.
        QElapsedTimer clock;
        const bool sending =
            spinUntil([&] { return lastLine(dialog).startsWith(QStringLiteral("Packet  -- ")); });
        clock.start();
        const bool done = sending && spinUntil([&] {
                              return lastLine(dialog) ==
                                     QStringLiteral("！！！设备烧录程序中，雷达请勿断电！！！");
                          });
        if (!done) {
            state.SkipWithError("the upload did not end");
            return;
        }
        report(state, clock.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_ConsoleUploadToSimulatedRadar)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_SbToRbOverPseudoTerminals(benchmark::State& state) {
    QTemporaryDir directory;
    const QString image = writeImage(directory);
    const QString received = directory.filePath(QStringLiteral("received"));
    QDir().mkpath(received);
    const QString one = directory.filePath(QStringLiteral("one"));
    const QString other = directory.filePath(QStringLiteral("other"));
    for (auto _ : state) {
        QProcess pair;
        pair.start(QStringLiteral("socat"), {QStringLiteral("PTY,link=%1,raw,echo=0").arg(one),
                                             QStringLiteral("PTY,link=%1,raw,echo=0").arg(other)});
        if (!spinUntil([&] { return QFile::exists(one) && QFile::exists(other); })) {
            state.SkipWithError("socat made no pseudo-terminals");
            return;
        }
        // Both programs talk through socat: on a terminal of their own, rb would flush its last
        // ACK away as it exits.
        QProcess receiver;
        receiver.setWorkingDirectory(received);
        receiver.start(QStringLiteral("socat"), {QStringLiteral("FILE:%1,raw,echo=0").arg(other),
                                                 QStringLiteral("SYSTEM:rb")});
        QProcess sender;
        QElapsedTimer clock;
        clock.start();
        sender.start(QStringLiteral("socat"), {QStringLiteral("FILE:%1,raw,echo=0").arg(one),
                                               QStringLiteral("SYSTEM:sb '%1'").arg(image)});
        const bool done = spinUntil([&] { return receiver.state() == QProcess::NotRunning; });
        const double seconds = clock.nsecsElapsed() / 1e9;
        sender.waitForFinished(kTimeoutMs);
        pair.terminate();
        pair.waitForFinished(kTimeoutMs);
        if (!done || QFileInfo(received + QStringLiteral("/fw.bin")).size() != kImageSize) {
            state.SkipWithError("rb did not receive the image");
            return;
        }
        report(state, seconds);
    }
}
BENCHMARK(BM_SbToRbOverPseudoTerminals)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
