// morvik-ctl report: the commissioning report of a run database built row by row (exact figures)
// and of a run recorded against morvik-sim, rendered by headless Chromium with networking off;
// what it refuses; and the reduction of long count series.

#include "countSeries.h"
#include "ctlRun.h"
#include "headlessChromium.h"
#include "runFixtures.h"
#include "simProcess.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A file that cannot be opened reads as empty, the same as an empty file. A check that some text
// is absent would then pass, so callers also look for text that must be there or first check that
// the command succeeded.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixel coordinates of the points attribute of the first element that matches.
QVector<QPointF> svgPoints(const QByteArray& html, const QString& elementPattern) {
    // The [^>]* keeps the match inside one tag, so the points come from the very element the
    // pattern names and not from a later one. Without a match captured(1) is empty and so is the
    // result; callers compare its size before they index it.
    const QRegularExpressionMatch match =
        QRegularExpression(elementPattern + QStringLiteral("[^>]*points=\"([^\"]*)\""))
            .match(QString::fromUtf8(html));
    QVector<QPointF> points;
    for (const QString& pair : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        points << QPointF(pair.section(',', 0, 0).toDouble(), pair.section(',', 1, 1).toDouble());
    return points;
}

// How much of the image differs from its top-left pixel, the page's background.
double inkedShare(const QImage& image) {
    // The image must have at least one pixel. Callers compare its size first, which also catches a
    // screenshot that did not load.
    const QRgb background = image.pixel(0, 0);
    qint64 inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != background;
    // The multiplication is done in double, so width times height cannot overflow an int. For a
    // shot of 1000 by 2600 pixels a share of 0.02 is 52,000 pixels that differ from the
    // background.
    return double(inked) / (double(image.width()) * image.height());
}

// Whether some pixel is within a small distance of the colour.
bool showsColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The distance is the sum of the differences in red, green and blue and must be below
            // 24: 7 off in each channel (21) still matches, 8 off in each (24) does not. Alpha is
            // left out, so a colour may be given as plain 0xRRGGBB.
            const QRgb pixel = image.pixel(x, y);
            if (qAbs(qRed(pixel) - qRed(colour)) + qAbs(qGreen(pixel) - qGreen(colour)) +
                    qAbs(qBlue(pixel) - qBlue(colour)) <
                24)
                return true;
        }
    return false;
}

} // namespace

// Builds a run database, by SQL or by recording from a simulated radar, has the report command
// turn it into a page, and checks that page. Figures are looked for as exact HTML text, either in
// the file written or in the DOM Chromium makes of it; tests that need Chromium skip themselves
// where it is not installed. Qt Test calls init() and cleanup() around every data row, so each row
// starts in an empty directory and builds its own database. The tests share only that directory
// and the LC_ALL variable, which init() sets anew each time.
class tst_report : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exactRunShowsItsFigures_data();
    void exactRunShowsItsFigures();
    void pageLoadsNothingAndRendersOffline();
    void configFileTakesThePlaceOfTheRecordedOne();
    void partialConfigShowsWhatIsNotRead();
    void runRecordedAgainstTheSimulator();
    void longRunStaysSmall();
    void badInputIsRefused_data();
    void badInputIsRefused();
    void countSeriesReduction_data();
    void countSeriesReduction();
    void englishReportHasNoChineseTemplateText();
    void languageFollowsTheSystemUnlessTold_data();
    void languageFollowsTheSystemUnlessTold();
    void lineCrossingsAcrossARestartAndClearings();
    void siteCustomerAndEngineerShownAsText();
    void recordReadsEveryRadarOnTheLink();

private:
    // The report of the exact run, made once per test: its path.
    QString exactReport();
    // Names a file without creating it. Usable only between init() and cleanup(), while the
    // directory exists; the _data functions run outside that span.
    QString path(const QString& name) const { return directory->filePath(name); }

    // Held by pointer so that every test and every data row can have a new one; null between
    // tests.
    std::unique_ptr<QTemporaryDir> directory;
};

// LC_ALL has to be set before every test, not once for all, because
// languageFollowsTheSystemUnlessTold() changes it and leaves its value behind.
void tst_report::init() {
    // A report's language follows the system's unless told: Chinese for these tests.
    qputenv("LC_ALL", "C.UTF-8");
    directory = std::make_unique<QTemporaryDir>();
    // A failure here keeps Qt Test from running the test function, so the tests use path() without
    // checking the directory again.
    QVERIFY(directory->isValid());
}

// Destroying the QTemporaryDir removes the databases, pages and screenshots in it. Qt Test calls
// this after a failed or skipped test too, so nothing is left over for the next one.
void tst_report::cleanup() {
    directory.reset();
}

// Failure is told by an empty string, which callers check with QVERIFY. The macro cannot be used
// in here, since it returns without a value and this function has one to return. The database
// stays behind as exact.db, and configFileTakesThePlaceOfTheRecordedOne() uses it again.
QString tst_report::exactReport() {
    const QString database = path(QStringLiteral("exact.db"));
    const QString report = path(QStringLiteral("exact.html"));
    // The tables must be made before the rows that go into them. One operand has to be a
    // QByteArray because two plain char pointers cannot be added.
    if (!runSql(database, kRunSchema + QByteArray(kLaterTables) + exactRows()))
        return QString();
    const CtlRun run = runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), report});
    // On success the command prints the path of the report and a newline, and nothing else; any
    // other output counts as a failure even when the exit code is 0.
    if (run.exitCode != 0 || run.out != report.toUtf8() + '\n') {
        qWarning("report: %s", qPrintable(failureText(run)));
        return QString();
    }
    return report;
}

// Each row holds one piece of HTML that must appear in the page exactly as written, with its tags
// and classes. A change of the report's markup therefore fails here even if the figures are right.
void tst_report::exactRunShowsItsFigures_data() {
    QTest::addColumn<QString>("shown");
    // The sections.
    for (const char* heading : {"调试报告", "运行", "雷达", "配置", "区域与触发线示意图",
                                "计数曲线", "计数验证", "链路状态"})
        QTest::newRow(heading) << QStringLiteral("%1</h").arg(QString::fromUtf8(heading));
    QTest::newRow("start: the first row") << "<td>2026-03-05 14:07:00.000</td>";
    QTest::newRow("end: the last row") << "<td>2026-03-05 14:07:05.500</td>";
    // The expected text is escaped because the DOM is written out as HTML again, where a < or &
    // inside text comes back as &lt; or &amp;.
    QTest::newRow("firmware of the last RADAR_CONFIG row, as text")
        << "<td>&lt;script&gt;alert(1)&lt;/script&gt; &amp; Co</td>";
    QTest::newRow("report time in ms") << "<td>100 ms</td>";
    QTest::newRow("report time in s") << "<td>5 s</td>";
    QTest::newRow("sensitivity") << "<th>灵敏度</th><td>2</td>";
    // The configuration gives the area by two opposite corners, (-1.5, 2.0) and (1.5, 4.0); the
    // table spells out all four, going round from the first.
    QTest::newRow("area with its points in metres")
        << "<td class=\"number\">0</td><td>区域</td>"
           "<td>(-1.5, 2.0) (1.5, 2.0) (1.5, 4.0) (-1.5, 4.0)</td>"
           "<td class=\"number\">5</td>";
    QTest::newRow("line")
        << "<td class=\"number\">1</td><td>触发线</td><td>(-2.0, 3.0) (2.0, 3.0)</td>"
           "<td class=\"number\">7</td>";
    // A number with neither area nor line is still listed, with 无 (none) and no points, so that
    // the reader can tell unused from forgotten.
    QTest::newRow("unused number") << "<td class=\"number\">2</td><td>无</td><td></td>";
    QTest::newRow("labels on the picture") << ">区域0</text>";
    QTest::newRow("line label on the picture") << ">线1</text>";
    QTest::newRow("area plot") << "<h3>雷达 1 · 区域0</h3>";
    QTest::newRow("area's last count") << "最终计数：3";
    // Anticlockwise (逆时针) comes before clockwise (顺时针). The crossings are the growth since the
    // line's first row, and the radar's own totals follow in brackets.
    QTest::newRow("line's crossings from its first value, totals beside")
        << "运行期间穿越：逆时针 5，顺时针 4（雷达累计：逆时针 5，顺时针 4）";
    QTest::newRow("time ticks at whole seconds") << ">14:07:03</text>";
    // By hand 30, by the radar 29: the difference is 29 - 30 = -1 and the rate 29 / 30 = 96.7%.
    QTest::newRow("walk test, one off")
        << "<td>线1</td><td>逆时针</td><td class=\"number\">30</td><td class=\"number\">29</td>"
           "<td class=\"number\">-1</td><td class=\"number\">96.7%</td>";
    QTest::newRow("walk test, exact")
        << "<td>顺时针</td><td class=\"number\">20</td><td class=\"number\">20</td>"
           "<td class=\"number\">0</td><td class=\"number\">100.0%</td>";
    // With nobody counted by hand the difference is still 2 - 0 = 2, but a rate would divide by
    // zero, so a dash stands in its place.
    QTest::newRow("walk test of an area, nobody by hand")
        << "<td>区域0</td><td>进入</td><td class=\"number\">0</td><td class=\"number\">2</td>"
           "<td class=\"number\">2</td><td class=\"number\">—</td>";
    QTest::newRow("reports") << "<th>上报包数</th><td class=\"number\">12345</td>";
    QTest::newRow("CRC failures") << "<th>CRC 校验失败</th><td class=\"number\">7</td>";
    QTest::newRow("reconnections") << "<th>重新连接</th><td class=\"number\">2</td>";
}

// What Chromium renders of the page holds every section and figure.
void tst_report::exactRunShowsItsFigures() {
    // Asked before the report is made, so that a machine without Chromium reports a skip and not a
    // failure.
    if (HeadlessChromium::executable().isEmpty())
        QSKIP("chromium is not installed");
    QFETCH(QString, shown);
    const QString report = exactReport();
    QVERIFY(!report.isEmpty());
    const QString dom = QString::fromUtf8(HeadlessChromium::renderedDom(report));
    // Without this check an empty DOM would fail below as if the figure were missing, and hide
    // that it was the browser that failed.
    QVERIFY2(!dom.isEmpty(), "chromium rendered nothing");
    QVERIFY2(dom.contains(shown), qPrintable(shown));
    // The firmware's markup stayed text: the page has no script at all, and the older
    // configuration of the run is not the one shown.
    QVERIFY(!dom.contains(QStringLiteral("<script")));
    // This is the firmware of an earlier RADAR_CONFIG row; finding it would mean that the report
    // did not take the last one.
    QVERIFY(!dom.contains(QStringLiteral("1.0 old")));
}

// Nothing is loaded from elsewhere, and the page renders whole with networking off: every
// plot and the picture drawn, at scale.
void tst_report::pageLoadsNothingAndRendersOffline() {
    if (HeadlessChromium::executable().isEmpty())
        QSKIP("chromium is not installed");
    const QString report = exactReport();
    QVERIFY(!report.isEmpty());
    // References are looked for in the file as written and not in the DOM, so nothing the browser
    // does while loading can hide one.
    const QByteArray html = fileBytes(report);
    // The first alternative takes src and href attributes, quoted or not, the second url(...) in
    // styles. Each match fills only one of the two groups.
    const QRegularExpression reference(
        QStringLiteral("(?:src|href)\\s*=\\s*[\"']?([^\"'\\s>]*)|url\\(\\s*[\"']?([^\"')]*)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = reference.globalMatch(QString::fromUtf8(html)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The group that took no part is empty, so joining both gives the target of either form:
        // href="#clip" gives "#clip". An empty target fails the check below, being neither a data:
        // URL nor a place in the page itself.
        const QString target = match.captured(1) + match.captured(2);
        QVERIFY2(target.startsWith(QStringLiteral("data:")) || target.startsWith('#'),
                 qPrintable(match.captured(0)));
    }
    QVERIFY(!html.contains("<script"));
    // A style sheet can also be imported by a quoted name without url(...), which the pattern
    // above would not find.
    QVERIFY(!html.contains("@import"));

    // The area is 3.0 m wide and 2.0 m deep: one scale on both axes, Y away from the radar.
    const QVector<QPointF> area = svgPoints(html, QStringLiteral("<polygon class=\"shape\""));
    // A failed QCOMPARE leaves the test, so the indexes 0 to 2 used below are in range.
    QCOMPARE(area.size(), 4);
    // The corners come in the table's order, (-1.5, 2.0) (1.5, 2.0) (1.5, 4.0) (-1.5, 4.0): the
    // first two lie 3.0 m apart across, the second and third 2.0 m apart in depth.
    const double width = area[1].x() - area[0].x();
    // In SVG y grows downwards, so the farther edge has the smaller y and this difference is
    // positive only if the picture has the radar's side at the bottom.
    const double depth = area[1].y() - area[2].y(); // 4.0 m lies above 2.0 m
    // With one scale on both axes the ratio is 3.0 / 2.0 = 1.5; the tolerance leaves room for
    // coordinates rounded in the file.
    QVERIFY2(depth > 0 && qAbs(width / depth - 1.5) < 0.02,
             qPrintable(QStringLiteral("%1 x %2 px").arg(width).arg(depth)));

    const QString png = path(QStringLiteral("exact.png"));
    // The shot has to reach far enough down the page to include the plots and the picture, because
    // the colours below are looked for only in what was captured.
    const QSize size(1000, 2600);
    QVERIFY(HeadlessChromium::screenshot(report, png, size));
    QImage shot(png);
    // An image that failed to load has size 0 x 0 and stops the test here, before inkedShare()
    // reads its first pixel.
    QCOMPARE(shot.size(), size);
    QVERIFY2(inkedShare(shot) > 0.02, "the screenshot is blank");
    // The line's two counts and the area's outline in their colours.
    for (const QRgb colour : {QRgb(0x00597d), QRgb(0xf56200), QRgb(0x504537)})
        QVERIFY2(showsColour(shot, colour), qPrintable(QString::number(colour, 16)));
}

// Reports the same run twice, first with its recorded configuration and then with a file, and
// checks that the file's settings replace the recorded ones and are not added beside them.
void tst_report::configFileTakesThePlaceOfTheRecordedOne() {
    if (HeadlessChromium::executable().isEmpty())
        QSKIP("chromium is not installed");
    // Called for the database it leaves behind; its own report is not looked at again.
    QVERIFY(!exactReport().isEmpty());
    // A file's name is text from outside too.
    const QString config = path(QStringLiteral("site<b>&.json"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Firmware, target period and sensitivity all differ from those of the run (100 ms and 2
    // there, 200 ms and 4 here), so every value shown tells where it came from.
    file.write(configText("file firmware", "{\"value\": 200, \"unit\": \"ms\"}", 4));
    // Closing writes out what QFile still buffers; the command must find the whole file when it
    // reads it.
    file.close();
    const QString report = path(QStringLiteral("with-config.html"));
    const CtlRun run = runCtl({QStringLiteral("report"), path(QStringLiteral("exact.db")),
                               QStringLiteral("-o"), report, QStringLiteral("--config"), config});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    const QString dom = QString::fromUtf8(HeadlessChromium::renderedDom(report));
    QVERIFY(dom.contains(QStringLiteral("<h3>配置文件 site&lt;b&gt;&amp;.json</h3>")));
    QVERIFY(dom.contains(QStringLiteral("<td>200 ms</td>")));
    QVERIFY(dom.contains(QStringLiteral("<th>灵敏度</th><td>4</td>")));
    // The recorded target period must be gone: both tables on one page would leave open which one
    // holds.
    QVERIFY(!dom.contains(QStringLiteral("<td>100 ms</td>")));
    // The firmware is the run's radar's, not the file's.
    QVERIFY(dom.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; &amp; Co")));
    QVERIFY(!dom.contains(QStringLiteral("file firmware")));
}

// A configuration recorded before every field was read shows each unknown field as 未读取 rather
// than its placeholder, says it is partial, and leaves the unknown number out of the picture; a
// file given with --config in its place is shown whole.
void tst_report::partialConfigShowsWhatIsNotRead() {
    if (HeadlessChromium::executable().isEmpty())
        QSKIP("chromium is not installed");
    const QString database = path(QStringLiteral("partial.db"));
    // The rows hold placeholders in every unknown field, so the report can tell unknown from known
    // only by the configuration's own list.
    QVERIFY(runSql(database, kRunSchema + QByteArray(kLaterTables) + partialConfigRows()));
    const QString recorded = path(QStringLiteral("partial.html"));
    const CtlRun run = runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), recorded});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    const QString dom = QString::fromUtf8(HeadlessChromium::renderedDom(recorded));
    QVERIFY2(!dom.isEmpty(), "chromium rendered nothing");
    const QString notRead = QStringLiteral("未读取");
    // The radar's address and its firmware cell. It is filled in for both reports, since a file
    // given with --config does not make the firmware known.
    const QString firmware = QStringLiteral("<td class=\"number\">1</td><td>%1</td>");
    // Number 2 and number 3 must look different: 2 is unknown and says 未读取 (not read) in every
    // cell, 3 is known to be unused and says 无 (none) with empty cells.
    const QStringList shown{
        firmware.arg(notRead),
        QStringLiteral("<p class=\"note\">部分参数未读取"),
        QStringLiteral("<th>目标上报时间</th><td>100 ms</td>"),
        QStringLiteral("<th>统计上报时间</th><td>未读取</td>"),
        QStringLiteral("<th>雷达心跳时间</th><td>5 s</td>"),
        QStringLiteral("<th>灵敏度</th><td>未读取</td>"),
        QStringLiteral("<td class=\"number\">0</td><td>区域</td>"
                       "<td>(-1.5, 2.0) (1.5, 2.0) (1.5, 4.0) (-1.5, 4.0)</td>"
                       "<td class=\"number\">未读取</td>"),
        QStringLiteral("<td class=\"number\">1</td><td>触发线</td><td>(-2.0, 3.0) (2.0, 3.0)</td>"
                       "<td class=\"number\">7</td>"),
        QStringLiteral("<td class=\"number\">2</td><td>未读取</td><td>未读取</td>"
                       "<td class=\"number\">未读取</td>"),
        QStringLiteral("<td class=\"number\">3</td><td>无</td><td></td><td class=\"number\"></td>"),
        QStringLiteral(">区域0</text>"),
        QStringLiteral(">线1</text>")};
    for (const QString& text : shown)
        QVERIFY2(dom.contains(text), qPrintable(text));
    // What would appear if a placeholder were taken for a value: a period of 0 ms, sensitivity 0,
    // width 0, an unknown number shown as unused, or the coordinates and label of number 2's line.
    // The last entry, 未记录 (not recorded), would be wrong as well, since a configuration was
    // recorded, only not all of it.
    for (const char* placeholder :
         {"<td>0 ms</td>", "<th>灵敏度</th><td>0</td>", "<td class=\"number\">0</td></tr>",
          "<td>无</td><td></td><td class=\"number\">未读取</td>", "(0.0, 1.0) (1.0, 1.0)",
          ">线2</text>", "未记录</td>"})
        QVERIFY2(!dom.contains(QString::fromUtf8(placeholder)), placeholder);
    // The known area and line are drawn, and nothing of number 2.
    QCOMPARE(svgPoints(fileBytes(recorded), QStringLiteral("<polygon class=\"shape\"")).size(), 4);
    QCOMPARE(dom.count(QStringLiteral("class=\"shape\"")), 2);

    // A file given for the report knows every field; the firmware is still the run's.
    const QString config = path(QStringLiteral("site.json"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(configText("file firmware", "{\"value\": 200, \"unit\": \"ms\"}", 4));
    file.close();
    const QString given = path(QStringLiteral("given.html"));
    const CtlRun withFile = runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), given,
                                    QStringLiteral("--config"), config});
    QVERIFY2(withFile.exitCode == 0, qPrintable(failureText(withFile)));
    const QString fileDom = QString::fromUtf8(HeadlessChromium::renderedDom(given));
    // Statistics period, sensitivity and the width of area 0 were the unknown settings above; with
    // the file each shows its value.
    for (const QString& text :
         {firmware.arg(notRead), QStringLiteral("<th>统计上报时间</th><td>1 s</td>"),
          QStringLiteral("<th>灵敏度</th><td>4</td>"),
          QStringLiteral("<td>(-1.5, 2.0) (1.5, 2.0) (1.5, 4.0) (-1.5, 4.0)</td>"
                         "<td class=\"number\">5</td>")})
        QVERIFY2(fileDom.contains(text), qPrintable(text));
    QVERIFY(!fileDom.contains(QStringLiteral("部分参数未读取")));
    // Counting finds a field still marked as not read that the list above does not name.
    QCOMPARE(fileDom.count(notRead), 1); // the firmware alone
}

// A run recorded against the simulated radar: every area and line that reported has its plot
// with its last counts, the run's span is that of its rows, the firmware, configuration and link
// health are those the run recorded, and the run without a walk test says so.
void tst_report::runRecordedAgainstTheSimulator() {
    if (HeadlessChromium::executable().isEmpty())
        QSKIP("chromium is not installed");
    SimProcess radar;
    // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
    // port is known only once the simulator has started, so start() must come before radar.port().
    QVERIFY(radar.start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")}));
    const QString database = path(QStringLiteral("sim.db"));
    const CtlRun recorded =
        runCtl({QStringLiteral("--connect"), QStringLiteral("tcp://127.0.0.1:%1").arg(radar.port()),
                QStringLiteral("record"), QStringLiteral("--seconds"), QStringLiteral("4"),
                QStringLiteral("--db"), database});
    QVERIFY2(recorded.exitCode == 0, qPrintable(failureText(recorded)));
    const QString report = path(QStringLiteral("sim.html"));
    const CtlRun run = runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), report});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    const QString dom = QString::fromUtf8(HeadlessChromium::renderedDom(report));

    // What the simulator sends is not fixed in advance, so SQL builds the expected headings from
    // the recorded rows: one for each address and number that reported, in the very form the page
    // uses.
    const QStringList areas = queryColumn(
        database, "SELECT '雷达 ' || ADDRESS || ' · 区域' || ID || '</h3>' FROM STATISTICS_AREA "
                  "GROUP BY ADDRESS, ID");
    const QStringList lines = queryColumn(
        database, "SELECT '雷达 ' || ADDRESS || ' · 线' || ID || '</h3>' FROM STATISTICS_LINE "
                  "GROUP BY ADDRESS, ID");
    // Without rows the loop below would check nothing and pass. With both lists filled, the list
    // of last counts further down cannot be empty either.
    QVERIFY(!areas.isEmpty() && !lines.isEmpty());
    for (const QString& heading : areas + lines)
        QVERIFY2(dom.contains(heading), qPrintable(heading));
    // A simulated radar's counters only grow over a short run: a line's crossings are its last
    // totals less its first.
    const QStringList lastCounts = queryColumn(
        database, "SELECT '最终计数：' || COUNT FROM STATISTICS_AREA WHERE rowid IN "
                  "(SELECT MAX(rowid) FROM STATISTICS_AREA GROUP BY ADDRESS, ID) UNION ALL "
                  "SELECT '运行期间穿越：逆时针 ' || (l.ANTICLOCKWISE - f.ANTICLOCKWISE) || "
                  "'，顺时针 ' || (l.CLOCKWISE - f.CLOCKWISE) || '（雷达累计：逆时针 ' || "
                  "l.ANTICLOCKWISE || '，顺时针 ' || l.CLOCKWISE || '）' FROM STATISTICS_LINE l "
                  "JOIN STATISTICS_LINE f ON f.ADDRESS = l.ADDRESS AND f.ID = l.ID WHERE "
                  "l.rowid IN (SELECT MAX(rowid) FROM STATISTICS_LINE GROUP BY ADDRESS, ID) AND "
                  "f.rowid IN (SELECT MIN(rowid) FROM STATISTICS_LINE GROUP BY ADDRESS, ID)");
    for (const QString& counts : lastCounts)
        QVERIFY2(dom.contains(counts), qPrintable(counts));
    // The run's span covers every table's rows, the recorded configuration and health included.
    const char* const everyTime =
        "(SELECT TIME FROM TARGET UNION ALL SELECT TIME FROM STATISTICS_AREA UNION ALL SELECT TIME "
        "FROM STATISTICS_LINE UNION ALL SELECT TIME FROM BREATH UNION ALL SELECT TIME FROM "
        "RADAR_CONFIG UNION ALL SELECT TIME FROM LINK_HEALTH)";
    // The start comes from the first SELECT and the end from the second, and span[0] and span[1]
    // rely on that. UNION ALL keeps both rows even when they are equal.
    const QByteArray spanSql = QByteArray("SELECT MIN(TIME) FROM ") + everyTime +
                               " UNION ALL SELECT MAX(TIME) FROM " + everyTime;
    const QStringList span = queryColumn(database, spanSql.constData());
    QCOMPARE(span.size(), 2);
    QVERIFY2(dom.contains(QStringLiteral("<th>开始</th><td>%1</td>").arg(span[0])),
             qPrintable(span[0]));
    QVERIFY2(dom.contains(QStringLiteral("<th>结束</th><td>%1</td>").arg(span[1])),
             qPrintable(span[1]));

    // The radar's firmware and configuration as the run's last RADAR_CONFIG row holds them (read
    // whole at the start of record), and the figures of its last LINK_HEALTH row.
    const auto lastRow = [&database](const char* table, const QByteArray& shown,
                                     const QByteArray& condition = "1") {
        // The last row is picked first and the condition applied to it afterwards. With the
        // condition inside, an earlier row that meets it would be taken and a bad last row would
        // go unnoticed.
        const QByteArray sql = "SELECT " + shown + " FROM (SELECT * FROM " + table +
                               " ORDER BY rowid DESC LIMIT 1) WHERE " + condition;
        const QStringList row = queryColumn(database, sql.constData());
        // When the row is missing or fails the condition, the text returned is one no page
        // contains, so the check below fails and prints the query that found nothing.
        return row.value(0, QStringLiteral("no row: ") + QString::fromUtf8(sql));
    };
    // The first entry carries the condition that the configuration lists nothing as unknown, so it
    // also checks that the recording ended with a complete one.
    const QStringList shown{
        lastRow("RADAR_CONFIG",
                "'<td class=\"number\">' || ADDRESS || '</td><td>' || "
                "json_extract(CONFIG, '$.radar.firmware') || '</td>'",
                "json_extract(CONFIG, '$.radar.unknown') IS NULL"),
        lastRow("RADAR_CONFIG", "'<h3>雷达 ' || ADDRESS || ' 于 ' || TIME || ' 读取的配置</h3>'"),
        lastRow("RADAR_CONFIG",
                "'<th>灵敏度</th><td>' || json_extract(CONFIG, '$.sensitivity') || '</td>'"),
        lastRow("LINK_HEALTH", "'<th>上报包数</th><td class=\"number\">' || REPORTS || '</td>'"),
        lastRow("LINK_HEALTH",
                "'<th>CRC 校验失败</th><td class=\"number\">' || CRC_FAILURES || '</td>'"),
        lastRow("LINK_HEALTH",
                "'<th>重新连接</th><td class=\"number\">' || RECONNECTIONS || '</td>'")};
    for (const QString& text : shown)
        QVERIFY2(dom.contains(text), qPrintable(text));
    // No table cell may say 未记录 (not recorded), since firmware and link health were recorded. The
    // walk test section says it in a paragraph of its own, which the next check requires.
    QVERIFY(!dom.contains(QStringLiteral("未记录</td>")));
    QVERIFY(dom.contains(QRegularExpression(QStringLiteral("计数验证</h2>\\s*<p>未记录</p>"))));

    const QString png = path(QStringLiteral("sim.png"));
    QVERIFY(HeadlessChromium::screenshot(report, png, QSize(900, 1600)));
    const QImage shot(png);
    QCOMPARE(shot.size(), QSize(900, 1600));
    QVERIFY2(inkedShare(shot) > 0.02, "the screenshot is blank");
}

// A day of statistics at 10 Hz with a count that changes all the time: the page stays small,
// and says that the plot is reduced.
void tst_report::longRunStaysSmall() {
    const QString database = path(QStringLiteral("long.db"));
    // One transaction around all the inserts: SQLite would otherwise commit each of the 86,400
    // rows by itself, which is far slower.
    QByteArray rows = "BEGIN;";
    // One row a second from 00:00:00 to 23:59:59. The count runs from 0 to 96 and starts again, so
    // no two neighbouring rows are equal and dropping repeats alone cannot shorten the series.
    for (int second = 0; second < 86400; ++second) {
        const QTime time = QTime(0, 0).addSecs(second);
        rows += "INSERT INTO STATISTICS_AREA VALUES ('2026-03-05 " +
                time.toString(QStringLiteral("hh:mm:ss")).toLatin1() + ".000',1," +
                QByteArray::number(second) + ",2,0," + QByteArray::number(second % 97) + ");";
    }
    // Only the tables every run file has are made here, so the test also shows that a report needs
    // neither a recorded configuration nor link health.
    QVERIFY(runSql(database, kRunSchema + rows + "COMMIT;"));
    const QString report = path(QStringLiteral("long.html"));
    const CtlRun run = runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), report});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    const QByteArray html = fileBytes(report);
    // Less than five bytes for each of the 86,400 rows, so a plot that drew them all could not
    // stay below it.
    QVERIFY2(html.size() < 400000, QByteArray::number(html.size()));
    QVERIFY(html.contains("共 86400 个计数变化点"));
    // 86399 = 890 * 97 + 69, so the last count is 69; it must come from the last row, however the
    // plot was reduced.
    QVERIFY(html.contains("最终计数：" + QByteArray::number(86399 % 97)));
    // The whole range of the count is still drawn: its top tick is above 96.
    QVERIFY(html.contains(">100</text>"));
}

// Exit code 2 stands for arguments or input that are refused, 1 for a report that could not be
// written. The patterns start at ^ so that the line must begin with the program and the command.
void tst_report::badInputIsRefused_data() {
    QTest::addColumn<QStringList>("arguments"); // DIR stands for the test's directory
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // a regular expression
    QTest::newRow("missing database")
        << QStringList{"report", "DIR/none.db", "-o", "DIR/r.html"} << 2
        << "^morvik-ctl: report: .*none\\.db: unable to open database file$";
    QTest::newRow("not a run database")
        << QStringList{"report", "DIR/other.db", "-o", "DIR/r.html"} << 2
        << "^morvik-ctl: report: .*other\\.db: not a run database \\(no table TARGET\\)$";
    // bad.json is well-formed JSON with one value out of range, and the message must name that
    // field and not just the file.
    QTest::newRow("bad configuration file")
        << QStringList{"report", "DIR/run.db", "-o", "DIR/r.html", "--config", "DIR/bad.json"} << 2
        << "^morvik-ctl: report: .*bad\\.json: sensitivity: .*";
    QTest::newRow("missing configuration file")
        << QStringList{"report", "DIR/run.db", "-o", "DIR/r.html", "--config", "DIR/no.json"} << 2
        << "^morvik-ctl: report: .*no\\.json: .*";
    QTest::newRow("no output") << QStringList{"report", "DIR/run.db"} << 2
                               << "^morvik-ctl: report: takes one run database and -o REPORT.html$";
    QTest::newRow("two databases")
        << QStringList{"report", "DIR/run.db", "DIR/run.db", "-o", "DIR/r.html"} << 2
        << "^morvik-ctl: report: takes one run database and -o REPORT.html$";
    // Here all the input is good and only the target directory does not exist, so the command gets
    // as far as writing.
    QTest::newRow("output that cannot be written")
        << QStringList{"report", "DIR/run.db", "-o", "DIR/missing/r.html"} << 1
        << "^morvik-ctl: report: .*missing/r\\.html: .*";
}

// One line on standard error, nothing on standard output, no file left.
void tst_report::badInputIsRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A run with its tables but no rows is accepted as input; the row about an output that cannot
    // be written depends on that.
    QVERIFY(runSql(path(QStringLiteral("run.db")), kRunSchema));
    // A proper SQLite file without the table TARGET, so it is refused for what it holds and not
    // because it cannot be opened.
    QVERIFY(runSql(path(QStringLiteral("other.db")), "CREATE TABLE X (A);"));
    QFile bad(path(QStringLiteral("bad.json")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Sensitivity 9 is the value that is refused.
    bad.write(configText("x", "{\"value\": 1, \"unit\": \"s\"}", 9));
    bad.close();
    // The data rows are built before init() makes the directory, so they can only carry the word
    // DIR; its path is put in here, in every argument that has it.
    arguments.replaceInStrings(QStringLiteral("DIR"), directory->path());
    const CtlRun run = runCtl(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    // Checked before errorLines[0] is read, which needs at least one line.
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(QRegularExpression(message).match(run.errorLines[0]).hasMatch(),
             qPrintable(run.errorLines[0]));
    QVERIFY(!QFile::exists(path(QStringLiteral("r.html"))));
}

void tst_report::countSeriesReduction_data() {
    QTest::addColumn<QVector<qint64>>("counts"); // one row a second
    QTest::addColumn<int>("limit");
    QTest::addColumn<QVector<qint64>>("kept"); // the counts drawn; empty: checked by rule only
    // The counts stand at seconds 0 to 6. Kept are 0 at 0 s, 1 at 2 s and 3 at 5 s, where they
    // change, and then 3 once more at 6 s, so that the curve reaches the end of the run.
    QTest::newRow("repeats dropped, the last row kept")
        << QVector<qint64>{0, 0, 1, 1, 1, 3, 3} << 100 << QVector<qint64>{0, 1, 3, 3};
    // First and last row remain, which draws a level line over the whole run and not a single dot.
    QTest::newRow("a count that never changes")
        << QVector<qint64>{5, 5, 5} << 100 << QVector<qint64>{5, 5};
    // 100,000 rows without equal neighbours: all are changes, so the limit of 4000 forces a real
    // reduction.
    QVector<qint64> sawTooth;
    for (int i = 0; i < 100000; ++i)
        sawTooth << i % 97;
    QTest::newRow("too many changes: reduced to the limit")
        << sawTooth << 4000 << QVector<qint64>{};
    QVector<qint64> spike;
    for (int i = 0; i < 50000; ++i)
        spike << i % 3;
    // One row far above the usual 0 to 2 and the next far below it. Taking every n-th point would
    // most likely lose both; with the first and last rows they need 4 of the 10 points allowed.
    spike[31234] = 1000;
    spike[31235] = -4;
    QTest::newRow("a single spike survives") << spike << 10 << QVector<qint64>{};
}

void tst_report::countSeriesReduction() {
    QFETCH(QVector<qint64>, counts);
    QFETCH(int, limit);
    QFETCH(QVector<qint64>, kept);
    CountSeriesBuilder builder;
    // One row a second in milliseconds, so a point's time divided by 1000 is its index in counts,
    // which the loop below relies on. The largest product, 99,999,000, fits an int.
    for (int i = 0; i < counts.size(); ++i)
        builder.add(i * 1000, counts[i]);
    // The two steps of the code under test: the builder drops repeats as the rows come in, then
    // reduceCountSeries() brings what is left down to the limit.
    const QVector<CountPoint> all = builder.points();
    const QVector<CountPoint> drawn = reduceCountSeries(all, limit);
    // The rows with an exact expectation stay far below their limit of 100, so they test the
    // builder's rule and show that a short series passes through the reduction unchanged.
    if (!kept.isEmpty()) {
        QVector<qint64> drawnCounts;
        for (const CountPoint& point : drawn)
            drawnCounts << point.count;
        QCOMPARE(drawnCounts, kept);
        QCOMPARE(drawn.constLast().timeMs, qint64(counts.size() - 1) * 1000);
        return;
    }
    QVERIFY2(drawn.size() <= limit, QByteArray::number(drawn.size()));
    // Both ends of the run must survive the reduction, or the curve would start late or stop
    // early.
    QCOMPARE(drawn.constFirst().timeMs, qint64(0));
    QCOMPARE(drawn.constLast().timeMs, qint64(counts.size() - 1) * 1000);
    // Taken from the raw rows and not from the builder's points, so an extreme lost in either step
    // is found.
    const auto [lowest, highest] = std::minmax_element(counts.cbegin(), counts.cend());
    qint64 drawnLowest = drawn[0].count;
    qint64 drawnHighest = drawn[0].count;
    for (int i = 0; i < drawn.size(); ++i) {
        // Every point drawn is a row of the run, in time order.
        QCOMPARE(drawn[i].count, counts[int(drawn[i].timeMs / 1000)]);
        // Strictly later, so no row is drawn twice. The test for i == 0 comes first and keeps
        // drawn[i - 1] from reaching before the start.
        QVERIFY(i == 0 || drawn[i].timeMs > drawn[i - 1].timeMs);
        drawnLowest = qMin(drawnLowest, drawn[i].count);
        drawnHighest = qMax(drawnHighest, drawn[i].count);
    }
    // The lowest and highest counts must both be drawn; otherwise a short peak would vanish from a
    // reduced plot and its axis would be too small.
    QCOMPARE(drawnLowest, *lowest);
    QCOMPARE(drawnHighest, *highest);
}

namespace {

// CJK punctuation, the common ideographs, and full-width forms such as the colon ： and the
// brackets （）. The middle dot in "Radar 1 · Area 0" and the dash for a missing rate lie outside
// these ranges, so English pages may use them.
const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-"
                                                 "\\x{ffef}]"));

// The <svg class="counts"> elements of a page, in order.
QStringList countPlots(const QString& html) {
    // The lazy .*? stops at the first </svg>, so neighbouring plots are not joined into one. The
    // dot does not match a newline, so a plot is found only if it stands on one line of the page.
    QStringList plots;
    auto matches =
        QRegularExpression(QStringLiteral("<svg class=\"counts\".*?</svg>")).globalMatch(html);
    while (matches.hasNext())
        plots << matches.next().captured(0);
    return plots;
}

// The texts of a plot's time ticks, in order.
QStringList timeTicks(const QString& plot) {
    // Only a text that is wholly hh:mm or hh:mm:ss counts, so the count axis (">100</text>") and
    // the marks for clearings and falls are left out.
    QStringList ticks;
    auto matches =
        QRegularExpression(QStringLiteral(">(\\d\\d:\\d\\d(?::\\d\\d)?)</text>")).globalMatch(plot);
    while (matches.hasNext())
        ticks << matches.next().captured(1);
    return ticks;
}

} // namespace

// In English every word of the report is English; the run's own texts (the firmware) stay as
// recorded.
void tst_report::englishReportHasNoChineseTemplateText() {
    if (HeadlessChromium::executable().isEmpty())
        QSKIP("chromium is not installed");
    const QString database = path(QStringLiteral("exact.db"));
    // The language option has to go on the command line, so the test makes the run itself and does
    // not use exactReport(). Nothing in these rows is Chinese, so any Chinese found comes from the
    // report.
    QVERIFY(runSql(database, kRunSchema + QByteArray(kLaterTables) + exactRows()));
    const QString report = path(QStringLiteral("english.html"));
    const CtlRun run = runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), report,
                               QStringLiteral("--language"), QStringLiteral("en")});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    const QString dom = QString::fromUtf8(HeadlessChromium::renderedDom(report));
    const QRegularExpressionMatch chinese = kChinese.match(dom);
    // On a failure the message shows up to 60 characters before the first Chinese one and what
    // follows, 120 in all; the maximum keeps the start from going below 0.
    QVERIFY2(!chinese.hasMatch(),
             qPrintable(dom.mid(std::max(0, int(chinese.capturedStart()) - 60), 120)));
    for (const char* shown :
         {"<html lang=\"en\">", "<h2>Configuration</h2>", "<h3>Radar 1 · Area 0</h3>",
          "Crossings during the run: anticlockwise 5, clockwise 4", "<td>Line 1</td>",
          "<th>Reports</th><td class=\"number\">12345</td>", ">Area 0</text>",
          "&lt;script&gt;alert(1)&lt;/script&gt; &amp; Co"})
        QVERIFY2(dom.contains(QString::fromUtf8(shown)), shown);
}

// Without an option an English locale gives English and the other two give Chinese; --language
// wins over the locale. The heading looked for is the link health section in the language
// expected.
void tst_report::languageFollowsTheSystemUnlessTold_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("heading"); // empty: refused
    QTest::newRow("English system") << QByteArray("en_US.UTF-8") << QStringList() << "Link health";
    QTest::newRow("Chinese system") << QByteArray("zh_CN.UTF-8") << QStringList() << "链路状态";
    QTest::newRow("German system: Chinese, as the console")
        << QByteArray("de_DE.UTF-8") << QStringList() << "链路状态";
    QTest::newRow("told Chinese on an English system")
        << QByteArray("en_US.UTF-8") << QStringList{"--language", "zh"} << "链路状态";
    QTest::newRow("unknown language")
        << QByteArray("en_US.UTF-8") << QStringList{"--language", "fr"} << QString();
}

void tst_report::languageFollowsTheSystemUnlessTold() {
    QFETCH(QByteArray, locale);
    QFETCH(QStringList, options);
    QFETCH(QString, heading);
    const QString database = path(QStringLiteral("exact.db"));
    QVERIFY(runSql(database, kRunSchema + QByteArray(kLaterTables) + exactRows()));
    const QString report = path(QStringLiteral("language.html"));
    // Replaces the value init() set. LC_ALL overrides the other locale variables, so the result
    // does not depend on the machine's own settings.
    qputenv("LC_ALL", locale);
    const CtlRun run = runCtl(
        QStringList{QStringLiteral("report"), database, QStringLiteral("-o"), report} + options);
    // A language that is not offered is refused before a page is written; it does not fall back to
    // the system's.
    if (heading.isEmpty()) {
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.errorLines.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("--language takes zh or en")));
        QVERIFY(!QFile::exists(report));
        return;
    }
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    // Read from the file and not through the browser, so this test also runs without Chromium.
    QVERIFY(
        QString::fromUtf8(fileBytes(report)).contains(QStringLiteral("<h2>%1</h2>").arg(heading)));
}

// Line 1 counts 10 / 5 at the run's start, the radar restarts (3 / 1) and counts on, then line 1
// is cleared on command and later every count of the radar; area 0's rows span the whole run,
// the line's only part of it: both plots share one time axis.
void tst_report::lineCrossingsAcrossARestartAndClearings() {
    const QString database = path(QStringLiteral("restart.db"));
    QVERIFY(runSql(database, kRunSchema + QByteArray(R"(
CREATE TABLE COUNT_CLEAR (TIME TEXT, ADDRESS NUMERIC, NUMBER NUMERIC);
INSERT INTO STATISTICS_AREA VALUES ('2026-03-05 14:07:00.000',1,1,2,0,0),
    ('2026-03-05 14:07:30.000',1,2,2,0,3),('2026-03-05 14:07:40.000',1,3,2,0,2);
INSERT INTO STATISTICS_LINE VALUES ('2026-03-05 14:07:10.000',1,1,1,1,10,5),
    ('2026-03-05 14:07:15.000',1,2,1,1,12,6),('2026-03-05 14:07:20.000',1,3,1,1,3,1),
    ('2026-03-05 14:07:25.000',1,4,1,1,4,3),('2026-03-05 14:07:32.000',1,5,1,1,0,0),
    ('2026-03-05 14:07:38.000',1,6,1,1,2,1);
INSERT INTO COUNT_CLEAR VALUES ('2026-03-05 14:07:31.000',1,1),('2026-03-05 14:07:36.000',1,-1),
    ('2026-03-05 14:07:37.000',2,-1);
)")));
    const QString report = path(QStringLiteral("restart.html"));
    const CtlRun run = runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), report});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    const QString html = QString::fromUtf8(fileBytes(report));
    // 逆时针 +2, 3 since the restart, +1, 0 since the clearing, +2; 顺时针 +1, 1, +2, 0, +1.
    QVERIFY(html.contains(QStringLiteral(
        "运行期间穿越：逆时针 8，顺时针 5（雷达累计：逆时针 2，顺时针 1）；计数清空 2 次（图中竖线"
        "“清空”）；计数器另有 1 次归零")));
    // The area: only the clearing of every count (radar 2's is not its own).
    QVERIFY(html.contains(QStringLiteral("最终计数：2；计数清空 1 次")));
    const QStringList plots = countPlots(html);
    QCOMPARE(plots.size(), 2);
    QCOMPARE(plots[0].count(QStringLiteral("class=\"clear\"")), 1);
    // Area 0 falls from 3 to 2 between 14:07:30 and 14:07:40, but the clearing at 14:07:36 lies
    // between these rows and explains it.
    QCOMPARE(plots[0].count(QStringLiteral("class=\"reset\"")), 0);
    QCOMPARE(plots[1].count(QStringLiteral("class=\"clear\"")), 2);
    // The fall at the clearing is that clearing; only the restart is marked as a fall.
    QCOMPARE(plots[1].count(QStringLiteral("class=\"reset\"")), 1);
    QVERIFY(plots[1].contains(QStringLiteral(">归零</text>")));
    QVERIFY(plots[1].contains(QStringLiteral(">清空</text>")));
    // Two empty lists would be equal, so the comparison after this needs ticks to compare.
    QVERIFY(!timeTicks(plots[0]).isEmpty());
    QCOMPARE(timeTicks(plots[1]), timeTicks(plots[0]));
    QVERIFY(timeTicks(plots[1]).contains(QStringLiteral("14:07:00")));
}

void tst_report::siteCustomerAndEngineerShownAsText() {
    if (HeadlessChromium::executable().isEmpty())
        QSKIP("chromium is not installed");
    const QString database = path(QStringLiteral("exact.db"));
    QVERIFY(runSql(database, kRunSchema + QByteArray(kLaterTables) + exactRows()));
    const QString report = path(QStringLiteral("parties.html"));
    // The three values carry tags, an ampersand and quotes, so one put into the page unescaped
    // would change its markup.
    const CtlRun run =
        runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), report,
                QStringLiteral("--site-name"), QStringLiteral("北门 <b>Hall</b> & 2"),
                QStringLiteral("--customer"), QStringLiteral("\"Acme\" <i>Ltd</i>"),
                QStringLiteral("--engineer"), QStringLiteral("李工")});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    const QString dom = QString::fromUtf8(HeadlessChromium::renderedDom(report));
    QVERIFY(dom.contains(
        QStringLiteral("<tr><th>现场</th><td>北门 &lt;b&gt;Hall&lt;/b&gt; &amp; 2</td></tr>")));
    // The quotes are expected as they are: in text, unlike in an attribute, HTML written from a
    // DOM escapes only characters such as < > and &.
    QVERIFY(dom.contains(
        QStringLiteral("<tr><th>客户</th><td>\"Acme\" &lt;i&gt;Ltd&lt;/i&gt;</td></tr>")));
    QVERIFY(dom.contains(QStringLiteral("<tr><th>工程师</th><td>李工</td></tr>")));
    QVERIFY(!dom.contains(QStringLiteral("<b>Hall")) && !dom.contains(QStringLiteral("<i>Ltd")));
    // Without them, none of the three is named.
    const QString bare = path(QStringLiteral("bare.html"));
    // The same database without the options, to show that the rows come from the command line and
    // not from the run.
    const CtlRun without = runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), bare});
    QVERIFY2(without.exitCode == 0, qPrintable(failureText(without)));
    QVERIFY(!QString::fromUtf8(fileBytes(bare)).contains(QStringLiteral("<th>现场</th>")));
}

// Two simulated radars on one link: the run holds a complete configuration of each, and the
// report names both radars' configurations.
void tst_report::recordReadsEveryRadarOnTheLink() {
    SimProcess radar;
    // One simulator process answers for addresses 1 and 2 over a single connection.
    QVERIFY(radar.start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--address"), QStringLiteral("1-2")}));
    const QString database = path(QStringLiteral("two.db"));
    const CtlRun recorded =
        runCtl({QStringLiteral("--connect"), QStringLiteral("tcp://127.0.0.1:%1").arg(radar.port()),
                QStringLiteral("record"), QStringLiteral("--seconds"), QStringLiteral("6"),
                QStringLiteral("--db"), database});
    QVERIFY2(recorded.exitCode == 0, qPrintable(failureText(recorded)));
    // Compared as a whole list, so a radar that is missing and one that should not be there both
    // fail.
    QCOMPARE(queryColumn(database, "SELECT DISTINCT ADDRESS FROM RADAR_CONFIG ORDER BY ADDRESS"),
             (QStringList{"1", "2"}));
    // The last row of each knows every field.
    QCOMPARE(queryColumn(database,
                         "SELECT ADDRESS FROM RADAR_CONFIG WHERE rowid IN (SELECT MAX(rowid) FROM "
                         "RADAR_CONFIG GROUP BY ADDRESS) AND CONFIG NOT LIKE '%\"unknown\"%' "
                         "ORDER BY ADDRESS"),
             (QStringList{"1", "2"}));
    const QString report = path(QStringLiteral("two.html"));
    const CtlRun run = runCtl({QStringLiteral("report"), database, QStringLiteral("-o"), report});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    const QString html = QString::fromUtf8(fileBytes(report));
    // The heading of radar 2's configuration, up to the time it was read, which differs from run
    // to run.
    QVERIFY(html.contains(QStringLiteral("<h3>雷达 2 于 ")));
    QVERIFY(!html.contains(QStringLiteral("<td>未记录</td>")));
}

// No GUI application is needed: QImage works without one and the pages are drawn by Chromium, so
// the tests run on a machine without a display.
QTEST_GUILESS_MAIN(tst_report)
#include "tst_report.moc"
