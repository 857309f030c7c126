// Opens the console's main window, connects it to a simulated radar through the network dialog
// as an engineer would, lets the people walk for a while and saves a picture of the window.

#include "MessageBoxes.h"
#include "NetMode.h"
#include "language.h"
#include "myMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// The simulator's radar address, and the window as the README shows it: the chart zoomed on the
// simulated room, x from -6 to 6 m and y from 0 to 11 m.
constexpr int kRadarAddress = 1;
constexpr QSize kWindowSize(1280, 800);
constexpr int kChartHalfWidth = 6;
constexpr int kChartDepth = 11;

struct ScreenshotOptions {
    quint16 port = 0;
    int seconds = 0;
    Language language = Language::Chinese;
    QString output;
};

std::optional<ScreenshotOptions> readOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Connects the console to morvik-sim on 127.0.0.1 and saves a PNG of it."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("TCP port of the simulator on 127.0.0.1."),
                                  QStringLiteral("PORT"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Seconds of motion before the picture "
                                                    "(default 10)."),
                                     QStringLiteral("S"), QStringLiteral("10"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("The console's language: zh (default) or en."),
                                      QStringLiteral("LANG"), QStringLiteral("zh"));
    parser.addOptions({port, seconds, language});
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG to write."));
    parser.process(app);

    ScreenshotOptions options;
    bool portOk = false;
    bool secondsOk = false;
    options.port = parser.value(port).toUShort(&portOk);
    options.seconds = parser.value(seconds).toInt(&secondsOk);
    const QStringList positional = parser.positionalArguments();
    const std::optional<Language> chosen = languageNamed(parser.value(language));
    if (!portOk || options.port == 0 || !secondsOk || options.seconds < 0 ||
        positional.size() != 1 || !chosen)
        return std::nullopt;
    options.language = *chosen;
    options.output = positional.first();
    return options;
}

template <typename Widget> Widget* child(const QWidget* parent, const char* name) {
    return parent->findChild<Widget*>(QLatin1String(name));
}

// Fills in the network dialog the console shows modally and clicks its connect button.
void connectInDialog(const ScreenshotOptions& options) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    child<QComboBox>(dialog, "cmb_net_type")->setCurrentText(netModeText(NetMode::TcpClient));
    child<QComboBox>(dialog, "cmb_remote_IP")->setEditText(QStringLiteral("127.0.0.1"));
    child<QComboBox>(dialog, "cmb_remote_port")->setEditText(QString::number(options.port));
    child<QSpinBox>(dialog, "spinBox_radarAddress")->setValue(kRadarAddress);
    child<QPushButton>(dialog, "Btn_connect")->click();
    dialog->accept();
}

// Whether the network dialog's button now offers to close the link, that is the link is open.
bool linkIsOpen(const myMainWindow& window) {
    const auto* button = child<QPushButton>(&window, "Btn_connect");
    return button && button->text() == QCoreApplication::translate("QmyNetPortDialog", "关闭");
}

void openNetworkLink(myMainWindow& window, const ScreenshotOptions& options) {
    QTimer::singleShot(0, &window, [options] { connectInDialog(options); });
    child<QAction>(&window, "act_Net")->trigger();
}

// Sets the chart's ranges in the plot options window, as an engineer zooms on the room.
void zoomChart(myMainWindow& window) {
    child<QAction>(&window, "act_Plot")->trigger();
    auto* plotOptions = child<QDialog>(&window, "Plot_Option");
    child<QSpinBox>(plotOptions, "spinBox_X")->setValue(kChartHalfWidth);
    child<QSpinBox>(plotOptions, "spinBox_Y")->setValue(kChartDepth);
    plotOptions->close();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::optional<ScreenshotOptions> options = readOptions(app);
    if (!options) {
        std::fprintf(stderr,
                     "usage: morvik-screenshot --port PORT [--seconds S] [--language zh|en] "
                     "OUTPUT.png\n");
        return 2;
    }
    applyLanguage(options->language);
    // Nobody is there to click a box away: it is printed and answered No.
    MessageBoxes::setPresenter(
        [](QWidget*, MessageBoxes::Kind, const QString& title, const QString& text) {
            std::fprintf(stderr, "morvik-screenshot: the console says %s: %s\n", qPrintable(title),
                         qPrintable(text));
            return false;
        });

    myMainWindow window;
    window.resize(kWindowSize);
    window.show();
    openNetworkLink(window, *options);
    if (!linkIsOpen(window)) {
        std::fprintf(stderr, "morvik-screenshot: no connection to 127.0.0.1:%u\n",
                     unsigned(options->port));
        return 1;
    }
    zoomChart(window);

    int status = 0;
    QTimer::singleShot(options->seconds * 1000, &window, [&] {
        if (!window.grab().save(options->output, "PNG")) {
            std::fprintf(stderr, "morvik-screenshot: cannot write %s\n",
                         qPrintable(options->output));
            status = 1;
        }
        window.close();
    });
    app.exec();
    return status;
}
