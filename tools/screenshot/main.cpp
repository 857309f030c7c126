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
constexpr QSize kReadmeWindowSize(1280, 800);
constexpr int kChartHalfWidth = 6;
constexpr int kChartDepth = 11;

struct ScreenshotOptions {
    quint16 port = 0;
    int seconds = 0;
    Language language = Language::Chinese;
    QSize windowSize = kReadmeWindowSize;
    bool countsPanel = false;
    QString parametersOutput; // also a picture of the parameter dialog as it opens
    QString output;
};

// "1366x768" as a size; an invalid size for any other text.
QSize sizeNamed(const QString& text) {
    const QStringList sides = text.split(QLatin1Char('x'));
    bool widthOk = false;
    bool heightOk = false;
    const QSize size =
        sides.size() == 2 ? QSize(sides[0].toInt(&widthOk), sides[1].toInt(&heightOk)) : QSize();
    return widthOk && heightOk ? size : QSize();
}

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
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("The window's size (default 1280x800)."),
                                  QStringLiteral("WxH"), QStringLiteral("1280x800"));
    const QCommandLineOption countsPanel(QStringLiteral("counts-panel"),
                                         QStringLiteral("Shows the counts panel as it opens."));
    const QCommandLineOption parameters(
        QStringLiteral("parameters"),
        QStringLiteral("Also saves the parameter dialog as it opens in this PNG."),
        QStringLiteral("PNG"));
    parser.addOptions({port, seconds, language, size, countsPanel, parameters});
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG to write."));
    parser.process(app);

    ScreenshotOptions options;
    bool portOk = false;
    bool secondsOk = false;
    options.port = parser.value(port).toUShort(&portOk);
    options.windowSize = sizeNamed(parser.value(size));
    options.countsPanel = parser.isSet(countsPanel);
    options.parametersOutput = parser.value(parameters);
    options.seconds = parser.value(seconds).toInt(&secondsOk);
    const QStringList positional = parser.positionalArguments();
    const std::optional<Language> chosen = languageNamed(parser.value(language));
    if (!portOk || options.port == 0 || !secondsOk || options.seconds < 0 ||
        positional.size() != 1 || !chosen || options.windowSize.isEmpty())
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

// The parameter dialog as the parameter action opens it.
QWidget* openParameterDialog(myMainWindow& window) {
    child<QAction>(&window, "act_SetParm")->trigger();
    return child<QDialog>(&window, "DialogParm");
}

bool savePicture(QWidget& widget, const QString& output) {
    if (widget.grab().save(output, "PNG"))
        return true;
    std::fprintf(stderr, "morvik-screenshot: cannot write %s\n", qPrintable(output));
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::optional<ScreenshotOptions> options = readOptions(app);
    if (!options) {
        std::fprintf(stderr,
                     "usage: morvik-screenshot --port PORT [--seconds S] [--language zh|en] "
                     "[--size WxH] [--counts-panel] [--parameters PNG] OUTPUT.png\n");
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
    window.resize(options->windowSize);
    window.show();
    openNetworkLink(window, *options);
    if (!linkIsOpen(window)) {
        std::fprintf(stderr, "morvik-screenshot: no connection to 127.0.0.1:%u\n",
                     unsigned(options->port));
        return 1;
    }
    zoomChart(window);
    if (options->countsPanel)
        child<QAction>(&window, "act_CountsPanel")->trigger();

    int status = 0;
    QTimer::singleShot(options->seconds * 1000, &window, [&] {
        if (!savePicture(window, options->output))
            status = 1;
        if (!options->parametersOutput.isEmpty() &&
            !savePicture(*openParameterDialog(window), options->parametersOutput))
            status = 1;
        window.close();
    });
    app.exec();
    return status;
}
