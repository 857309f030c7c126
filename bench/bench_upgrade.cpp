// How fast a firmware image reaches a YMODEM receiver, side by side in one run: rb from lrzsz, on
// one end of a socat pseudo-terminal pair, takes the same 1 MiB image from sb (lrzsz's own
// sender: what such a link carries), from the console (its window, the upgrade dialog, the
// scheduler and the serial link) and from morvik-ctl upgrade. Each time runs from the start of
// rb to rb's exit with the whole image. sb runs first; the console's and morvik-ctl's rates are
// also given as fractions of its rate.

#include "DialogUpgrade2.h"
#include "MessageBoxes.h"
#include "globalVarManeger.h"
#include "linkUrl.h"
#include "morvik_protocol.h"
#include "myMainWindow.h"
#include "netTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace {

constexpr int kImageSize = 1024 * 1024;
constexpr int kTimeoutMs = 300000;
constexpr int kRadarAddress = 1;

double sbRate = 0; // file bytes per second from sb to rb in this run

QByteArray imageBytes() {
    QByteArray image(kImageSize, Qt::Uninitialized);
    for (int i = 0; i < kImageSize; ++i)
        image[i] = char((i * 131 + i / 1024) & 0xFF);
    return image;
}

// Runs the event loop until `done` holds; false after the time-out. It waits in the event loop,
// never in a sleep: the console works on this thread, and a sleep would hold its answers up.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = kTimeoutMs) {
    constexpr int kLookMs = 10;
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(kLookMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The image to send and the folder rb writes into.
struct Files {
    QTemporaryDir directory;
    const QByteArray image = imageBytes();
    const QString imagePath = directory.filePath(QStringLiteral("fw.bin"));
    const QString received = directory.filePath(QStringLiteral("received"));

    bool write() {
        QFile file(imagePath);
        return QDir().mkpath(received) && file.open(QIODevice::WriteOnly) &&
               file.write(image) == image.size();
    }
    bool receivedWhole() const {
        QFile file(received + QStringLiteral("/fw.bin"));
        return file.open(QIODevice::ReadOnly) && file.readAll() == image;
    }
};

// A pair of connected pseudo-terminals made by socat. The radar's end is held open throughout,
// since socat ends when the last holder of a pseudo-terminal lets go of it; until a receiver
// runs, the holder answers the frames the sender's side sends there, as a radar would.
class PtyPair {
public:
    explicit PtyPair(const QTemporaryDir& directory)
        : senderEnd(directory.filePath(QStringLiteral("sender")))
        , radarEnd(directory.filePath(QStringLiteral("radar"))) {
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("PTY,link=%1,raw,echo=0").arg(senderEnd),
                     QStringLiteral("PTY,link=%1,raw,echo=0").arg(radarEnd)});
    }
    ~PtyPair() {
        if (holder >= 0)
            ::close(holder);
        socat.terminate();
        socat.waitForFinished(kTimeoutMs);
    }
    bool open() {
        if (!spinUntil([this] { return QFile::exists(senderEnd) && QFile::exists(radarEnd); }))
            return false;
        holder = ::open(QFile::encodeName(radarEnd).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        return holder >= 0;
    }
    // Acknowledges every whole frame that has reached the radar's end; true once the start of
    // the radar's output has come.
    bool acknowledgeFrames() {
        char buffer[4096];
        for (ssize_t count; (count = ::read(holder, buffer, sizeof buffer)) > 0;)
            pending.append(buffer, int(count));
        const QByteArray acknowledgement = frames::acknowledgement();
        for (QByteArray frame = takeFrame(pending); !frame.isEmpty(); frame = takeFrame(pending)) {
            outputStarted = outputStarted || frame == frames::startOutput;
            if (::write(holder, acknowledgement.constData(), size_t(acknowledgement.size())) !=
                acknowledgement.size())
                return false;
        }
        return outputStarted;
    }
    QString senderUrl() const { return QStringLiteral("serial:") + senderEnd; }

    const QString senderEnd;
    const QString radarEnd;

private:
    QProcess socat;
    int holder = -1;
    QByteArray pending;
    bool outputStarted = false;
};

// rb on the radar's end. It talks through a socat of its own: on a terminal of its own it would
// flush the terminal as it exits and so drop its last ACK. A radar announces its receiver with
// three Cs, which the console's upgrade filter waits for; sb gets the same pause without them.
class Receiver {
public:
    Receiver(const PtyPair& pair, const QString& directory, bool announced) {
        rb.setWorkingDirectory(directory);
        const QString announcement = announced ? QStringLiteral("printf CCC; ") : QString();
        rb.start(QStringLiteral("socat"),
                 {QStringLiteral("FILE:%1,raw,echo=0").arg(pair.radarEnd),
                  QStringLiteral("SYSTEM:%1sleep 0.2; exec rb --ymodem").arg(announcement)});
        clock.start();
    }
    ~Receiver() {
        rb.kill();
        rb.waitForFinished(kTimeoutMs);
    }
    // Seconds from the start of rb to its exit; none when it did not end in time.
    std::optional<double> secondsToEnd() {
        if (!spinUntil([this] { return rb.state() == QProcess::NotRunning; }))
            return std::nullopt;
        return clock.nsecsElapsed() / 1e9;
    }

private:
    QProcess rb;
    QElapsedTimer clock;
};

// Writes the image and opens the pseudo-terminals; false, with the benchmark skipped, when either
// fails.
bool readyToSend(benchmark::State& state, Files& files, PtyPair& pair) {
    if (files.write() && pair.open())
        return true;
    state.SkipWithError("no image or no pseudo-terminals");
    return false;
}

// Reports the rate of an upload that took `seconds`, and returns it.
double report(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    const double rate = kImageSize / seconds;
    state.counters["file_bytes_per_s"] = rate;
    if (sbRate > 0)
        state.counters["fraction_of_sb"] = rate / sbRate;
    return rate;
}

// Times rb until it has the whole image and reports the rate; 0 (with the reason given to the
// benchmark) when it did not get it.
double timeReceiver(benchmark::State& state, Receiver& receiver, const Files& files) {
    const std::optional<double> seconds = receiver.secondsToEnd();
    if (!seconds || !files.receivedWhole()) {
        state.SkipWithError("rb did not receive the image");
        return 0;
    }
    return report(state, *seconds);
}

void BM_SbToRb(benchmark::State& state) {
    for (auto _ : state) {
        Files files;
        PtyPair pair(files.directory);
        if (!readyToSend(state, files, pair))
            return;
        QProcess sender;
        sender.start(QStringLiteral("socat"),
                     {QStringLiteral("FILE:%1,raw,echo=0").arg(pair.senderEnd),
                      QStringLiteral("SYSTEM:exec sb --ymodem '%1'").arg(files.imagePath)});
        Receiver receiver(pair, files.received, false);
        sbRate = timeReceiver(state, receiver, files);
        sender.waitForFinished(kTimeoutMs);
    }
}
BENCHMARK(BM_SbToRb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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

QString lastLine(QmyDialogUpgrade* dialog) {
    const QString text = child<QTextBrowser>(dialog, "textBrowser")->toPlainText();
    return text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1);
}

// Opens the upgrade dialog with the 升级 action and starts the upgrade with the image; true once
// the link is in upgrade mode, with the sender waiting for the receiver.
bool startConsoleUpgrade(myMainWindow& window, PtyPair& pair, const QString& imagePath) {
    onModalDialog<QmyDialogUpgrade>(
        [&] { child<QAction>(&window, "act_Upgrade")->trigger(); },
        // Ends the modal loop without closing the dialog, which would call the upgrade off.
        [](QmyDialogUpgrade* dialog) { dialog->hide(); });
    auto* dialog = window.findChild<QmyDialogUpgrade*>();
    dialog->show();
    onModalDialog<QFileDialog>([&] { child<QPushButton>(dialog, "Btn_OpenUpgradeFile")->click(); },
                               [&imagePath](QFileDialog* chooser) {
                                   chooser->selectFile(imagePath);
                                   static_cast<QDialog*>(chooser)->accept();
                               });
    child<QPushButton>(dialog, "Btn_startUpgrade")->click();
    // The radar answers the upgrade's commands; then the transfer starts.
    return spinUntil([&pair] {
        pair.acknowledgeFrames();
        return globalVarManeger::instance().curProtocol->inUpgradeMode();
    });
}

void BM_ConsoleToRb(benchmark::State& state) {
    MessageBoxes::setPresenter(
        [](QWidget*, MessageBoxes::Kind, const QString&, const QString&) { return true; });
    for (auto _ : state) {
        Files files;
        PtyPair pair(files.directory);
        if (!readyToSend(state, files, pair))
            break;
        myMainWindow window;
        const LinkUrlReading link = readLinkUrl(pair.senderUrl());
        // The information burst ends with the start of output.
        if (!window.openLinkAtStartup(link.url, kRadarAddress).isEmpty() ||
            !spinUntil([&pair] { return pair.acknowledgeFrames(); }) ||
            !startConsoleUpgrade(window, pair, files.imagePath)) {
            state.SkipWithError("the console did not start the upgrade");
            break;
        }
        Receiver receiver(pair, files.received, true);
        if (timeReceiver(state, receiver, files) == 0)
            break;
        auto* dialog = window.findChild<QmyDialogUpgrade*>();
        if (!spinUntil([dialog] {
                return lastLine(dialog) ==
                       QStringLiteral("！！！设备烧录程序中，雷达请勿断电！！！");
            }))
            state.SkipWithError("the console did not see the upload end");
    }
    MessageBoxes::setPresenter({});
}
BENCHMARK(BM_ConsoleToRb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_CtlUpgradeToRb(benchmark::State& state) {
    for (auto _ : state) {
        Files files;
        PtyPair pair(files.directory);
        if (!readyToSend(state, files, pair))
            return;
        QProcess ctl;
        ctl.start(QStringLiteral(MORVIK_CTL_EXECUTABLE),
                  {QStringLiteral("--connect"), pair.senderUrl(), QStringLiteral("--address"),
                   QString::number(kRadarAddress), QStringLiteral("upgrade"), files.imagePath});
        QByteArray errors;
        // The radar answers the upgrade's commands; then the transfer starts.
        if (!spinUntil([&] {
                pair.acknowledgeFrames();
                errors += ctl.readAllStandardError();
                return errors.contains("waiting for the radar to ask for the image");
            })) {
            state.SkipWithError("morvik-ctl did not start the upgrade");
            return;
        }
        Receiver receiver(pair, files.received, true);
        if (timeReceiver(state, receiver, files) == 0)
            return;
        if (!spinUntil([&ctl] { return ctl.state() == QProcess::NotRunning; }) ||
            ctl.exitStatus() != QProcess::NormalExit || ctl.exitCode() != 0) {
            const QByteArray why = "morvik-ctl did not end with the upload done: " + errors +
                                   ctl.readAllStandardError();
            state.SkipWithError(why.constData());
        }
    }
}
BENCHMARK(BM_CtlUpgradeToRb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
