// Configuration files in the console end to end: the real main window and parameter dialog,
// offscreen, against the simulated radar over TCP. The engineer saves the radar's configuration,
// the radar is changed behind the console's back with morvik-ctl, and loading the file shows
// exactly the changed fields in "配置差异", with the file's shapes dashed on the chart until the
// dialog closes; writing them sends only those writes and every one is verified. A bad file is
// named in a box and the radar is left alone; the start-up option opens the review by itself.

#include "configReview.h"
#include "linkUrl.h"
#include "myDialogConfigDiff.h"
#include "myDialogParm.h"
#include "radarConfig.h"
#include "shapePreview.h"
#include "simWindowTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr quint16 kRadarAddress = 1;
using Kind = MessageBoxes::Kind;

// The commands that change what the radar holds: report times, sensitivity, shapes, widths, RF
// tables and saving or resetting the parameters.
bool isWrite(const QString& command) {
    static const QStringList writeCodes{"8100", "8300", "8500", "1502", "1702",
                                        "3101", "0104", "0304", "0504", "0288"};
    return writeCodes.contains(command.left(4));
}

QStringList writesAmong(const QStringList& commands) {
    QStringList writes;
    for (const QString& command : commands) {
        if (isWrite(command))
            writes.append(command);
    }
    return writes;
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class tst_e2e_config_review : public SimWindowTest {
    Q_OBJECT

private slots:
    void init();
    void aFileIsComparedAndOnlyTheChangedFieldsAreWritten();
    void aFieldTheRadarRefusesIsToldAndNotSaved();
    void aBadFileIsNamedAndTheRadarLeftAlone();
    void theStartUpOptionOpensTheReview();
    void theConsoleRefusesABadStartUpFile();

private:
    bool connectToTheRadar(const QStringList& faults = {});
    // Saves the radar's configuration through the parameter dialog and returns it as saved.
    RadarConfig saveTheRadarsConfig(const QString& path);
    // Loads the file through the parameter dialog and waits for "配置差异".
    void loadAndAwaitTheDifferences(const QString& path);
    void openTheDialog();
    // Answers the next file chooser with `path`, as if typed and accepted.
    void chooseFileWhenAsked(const QString& path);
    void runCtl(const QStringList& command);
    ConfigReview* review() const { return window->findChild<ConfigReview*>(); }
    template <class T> T* diffControl(const char* name) const {
        return review()->diffDialog()->findChild<T*>(QLatin1String(name));
    }
    QList<QLineSeries*> dashedSeries() const;

    std::unique_ptr<QTemporaryDir> directory;
    QmyParmDialog* dialog = nullptr;
    QTimer chooserAnswerer;
};

void tst_e2e_config_review::init() {
    SimWindowTest::init();
    directory = std::make_unique<QTemporaryDir>();
    dialog = nullptr;
}

bool tst_e2e_config_review::connectToTheRadar(const QStringList& faults) {
    const QString loopback = QStringLiteral("127.0.0.1");
    if (!radar->start(QStringList{QStringLiteral("--tcp-listen"), loopback + ":0"} + faults))
        return false;
    return openTcpClientLink(*window, radar->port(), kRadarAddress);
}

RadarConfig tst_e2e_config_review::saveTheRadarsConfig(const QString& path) {
    chooseFileWhenAsked(path);
    boxes->expect(Kind::Information, QStringLiteral("完成"), QStringLiteral("配置已保存"));
    dialog->findChild<QAbstractButton*>(QStringLiteral("pushButton_saveConfig"))->click();
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), kTimeoutMs);
    }();
    const ConfigLoad saved = loadConfigFile(path);
    [&] {
        QVERIFY2(saved.error.isEmpty(), qPrintable(saved.error));
    }();
    return saved.config;
}

void tst_e2e_config_review::loadAndAwaitTheDifferences(const QString& path) {
    chooseFileWhenAsked(path);
    dialog->findChild<QAbstractButton*>(QStringLiteral("pushButton_loadConfig"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(review()->diffDialog(), kTimeoutMs);
}

void tst_e2e_config_review::openTheDialog() {
    window->action("act_SetParm")->trigger();
    dialog = window->findChild<QmyParmDialog*>();
}

void tst_e2e_config_review::chooseFileWhenAsked(const QString& path) {
    answerFileChooser(chooserAnswerer, path);
}

void tst_e2e_config_review::runCtl(const QStringList& command) {
    QProcess ctl;
    ctl.start(QStringLiteral(MORVIK_CTL_EXECUTABLE),
              QStringList{QStringLiteral("--connect"),
                          QStringLiteral("tcp://127.0.0.1:%1").arg(radar->port())} +
                  command);
    QVERIFY(ctl.waitForFinished(kTimeoutMs));
    QCOMPARE(ctl.exitCode(), 0);
}

QList<QLineSeries*> tst_e2e_config_review::dashedSeries() const {
    QList<QLineSeries*> dashed;
    for (QAbstractSeries* series : window->view().chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        if (line && line->pen().style() == Qt::DashLine)
            dashed.append(line);
    }
    return dashed;
}

void tst_e2e_config_review::aFileIsComparedAndOnlyTheChangedFieldsAreWritten() {
    QVERIFY(connectToTheRadar());
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);
    openTheDialog();
    QVERIFY(dialog);

    // Saved as the radar holds it.
    const QString path = directory->filePath(QStringLiteral("site.json"));
    const RadarConfig saved = saveTheRadarsConfig(path);
    QVERIFY(!QTest::currentTestFailed());

    // Changed behind the console's back.
    runCtl({QStringLiteral("sensitivity"), QString::number((saved.sensitivity + 1) % 5)});
    runCtl({QStringLiteral("report-time"), QStringLiteral("statistics"), QStringLiteral("7"),
            QStringLiteral("min")});
    // Its log has both writes before the console goes on.
    QTRY_COMPARE_WITH_TIMEOUT(writesAmong(radar->receivedCommands()).size(), 2, kTimeoutMs);
    const int commandsBefore = radar->receivedCommands().size();

    // Loading shows the two changed fields, every one to be written, and the file's shapes.
    loadAndAwaitTheDifferences(path);
    QCOMPARE(review()->diffDialog()->windowTitle(), QStringLiteral("配置差异"));
    QCOMPARE(
        review()->diffDialog()->checkedFields(),
        (QStringList{QStringLiteral("report_times.statistics"), QStringLiteral("sensitivity")}));
    auto* table = diffControl<QTableWidget>("tableWidget_diff");
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("7 min"));
    QCOMPARE(table->item(0, 2)->text(), saved.statistics.text());
    int shapesInFile = 0;
    for (const ConfigShape& shape : saved.shapes)
        shapesInFile += shape.kind != ConfigShape::Kind::None;
    QVERIFY(shapesInFile > 0);
    QCOMPARE(dashedSeries().size(), shapesInFile);

    // Written, and only those two fields reach the radar; each is verified.
    diffControl<QAbstractButton>("pushButton_apply")->click();
    QTRY_COMPARE_WITH_TIMEOUT(diffControl<QLabel>("label_summary")->text(),
                              QStringLiteral("已写入 2 项，已核对 2 项，被拒绝 0 项"), kTimeoutMs);
    const QStringList writes = writesAmong(radar->receivedCommands().mid(commandsBefore));
    QVERIFY2(writes.size() == 2, qPrintable(writes.join(", ")));
    QVERIFY2(writes[0].startsWith(QStringLiteral("8300 ")), qPrintable(writes.join(", ")));
    QCOMPARE(writes[1],
             QStringLiteral("1502 %1 00").arg(saved.sensitivity, 2, 10, QLatin1Char('0')));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("已核对"));
    QCOMPARE(table->item(1, 4)->text(), QStringLiteral("已核对"));

    // Kept in the radar on request.
    auto* saveToRadar = diffControl<QAbstractButton>("pushButton_saveToRadar");
    QVERIFY(saveToRadar->isEnabled());
    boxes->expect(Kind::Information, QStringLiteral("完成"), QStringLiteral("参数已保存"));
    saveToRadar->click();
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), kTimeoutMs);
    QVERIFY(radar->receivedCommands().contains(QStringLiteral("0288 00")));

    // The preview goes with the dialog.
    diffControl<QAbstractButton>("pushButton_close")->click();
    QTRY_VERIFY(!review()->diffDialog());
    QVERIFY(!review()->preview());
    QVERIFY(dashedSeries().isEmpty());
}

void tst_e2e_config_review::aFieldTheRadarRefusesIsToldAndNotSaved() {
    QVERIFY(connectToTheRadar({QStringLiteral("--refuse"), QStringLiteral("1502")}));
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);
    openTheDialog();
    const QString path = directory->filePath(QStringLiteral("refused.json"));
    RadarConfig file = saveTheRadarsConfig(path);
    QVERIFY(!QTest::currentTestFailed());
    file.sensitivity = (file.sensitivity + 1) % 5;
    file.heartbeat = *ReportTime::fromValue(9, QStringLiteral("s"));
    QCOMPARE(saveConfigFile(path, file), QString());

    loadAndAwaitTheDifferences(path);
    QCOMPARE(
        review()->diffDialog()->checkedFields(),
        (QStringList{QStringLiteral("report_times.heartbeat"), QStringLiteral("sensitivity")}));
    diffControl<QAbstractButton>("pushButton_apply")->click();
    QTRY_COMPARE_WITH_TIMEOUT(diffControl<QLabel>("label_summary")->text(),
                              QStringLiteral("已写入 1 项，已核对 1 项，被拒绝 1 项"), kTimeoutMs);
    auto* table = diffControl<QTableWidget>("tableWidget_diff");
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("已核对"));
    QCOMPARE(table->item(1, 4)->text(), QStringLiteral("被拒绝"));
    QVERIFY(!diffControl<QAbstractButton>("pushButton_saveToRadar")->isEnabled());
}

void tst_e2e_config_review::aBadFileIsNamedAndTheRadarLeftAlone() {
    QVERIFY(connectToTheRadar());
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);
    openTheDialog();
    const QString path = directory->filePath(QStringLiteral("bad.json"));
    // A whole file but for one value out of range.
    QByteArray text = configJson(RadarConfig());
    QVERIFY(text.contains("\"sensitivity\": 0"));
    QVERIFY(writeFile(path, text.replace("\"sensitivity\": 0", "\"sensitivity\": 9")));
    const QString reason = loadConfigFile(path).error;
    QVERIFY2(reason.contains(QStringLiteral("sensitivity")), qPrintable(reason));

    chooseFileWhenAsked(path);
    boxes->expect(Kind::Critical, QStringLiteral("配置文件错误"), reason);
    dialog->findChild<QAbstractButton*>(QStringLiteral("pushButton_loadConfig"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), kTimeoutMs);
    QVERIFY(!review()->diffDialog());
    QCOMPARE(radar->receivedCommands(), kInformationBurst);
}

void tst_e2e_config_review::theStartUpOptionOpensTheReview() {
    QVERIFY(radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")}));
    RadarConfig file;
    file.sensitivity = 4;
    file.shapes[3].kind = ConfigShape::Kind::Line;
    file.shapes[3].pointsDm = {QPoint(-10, 30), QPoint(10, 30)};
    file.shapes[3].widthDm = 5;
    const QString path = directory->filePath(QStringLiteral("start.json"));
    QCOMPARE(saveConfigFile(path, file), QString());

    // As main() does with --connect, --address and --load-config.
    const ConfigLoad load = loadConfigFile(path);
    QVERIFY2(load.error.isEmpty(), qPrintable(load.error));
    window->reviewConfigWhenConnected(load.config, path);
    const LinkUrlReading url = readLinkUrl(QStringLiteral("tcp://127.0.0.1:%1").arg(radar->port()));
    QCOMPARE(window->openLinkAtStartup(url.url, kRadarAddress), QString());

    QTRY_VERIFY_WITH_TIMEOUT(review()->diffDialog(), kTimeoutMs);
    QVERIFY(review()->diffDialog()->checkedFields().contains(QStringLiteral("sensitivity")));
    QVERIFY(review()->diffDialog()->checkedFields().contains(QStringLiteral("shapes[3]")));
    QCOMPARE(dashedSeries().size(), 1);
    // Nothing is written before the engineer asks.
    QVERIFY(writesAmong(radar->receivedCommands()).isEmpty());
    review()->diffDialog()->close();
}

void tst_e2e_config_review::theConsoleRefusesABadStartUpFile() {
    const QString path = directory->filePath(QStringLiteral("bad.json"));
    QVERIFY(writeFile(path, "{ not json"));
    QProcess console;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    console.setProcessEnvironment(environment);
    console.start(QStringLiteral(MORVIK_CONSOLE_EXECUTABLE),
                  {QStringLiteral("--connect"), QStringLiteral("tcp://127.0.0.1:9"),
                   QStringLiteral("--load-config"), path});
    QVERIFY(console.waitForFinished(kTimeoutMs));
    QCOMPARE(console.exitStatus(), QProcess::NormalExit);
    QCOMPARE(console.exitCode(), 2);
    // Qt may add warnings of its own about the environment; the console says one line.
    const QStringList lines = QString::fromUtf8(console.readAllStandardError())
                                  .split(QLatin1Char('\n'))
                                  .filter(QRegularExpression(QStringLiteral("^morvik-console: ")));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("morvik-console: ") + path), qPrintable(lines[0]));
}

QTEST_MAIN(tst_e2e_config_review)
#include "tst_e2e_config_review.moc"
