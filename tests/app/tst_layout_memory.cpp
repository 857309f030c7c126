// The console's layout kept between runs: the window's size and place, the counts panel and the
// plot options come back as they were left, and a first start (or one after forgetting) fills a
// laptop's screen.

#include "appTestSupport.h"
#include "countsPanel.h"
#include "layoutMemory.h"
#include "myOption.h"
#include "plotOptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>
#include <QTest>
#include <QValueAxis>

class tst_layout_memory : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void aFirstStartIsMaximizedOnALaptopScreen();
    void theLayoutAndThePlotOptionsComeBack();
    void forgettingGivesAFirstStartAgain();

private:
    // Opens the next run's window in place of the closed one.
    void startAgain();
    // A size the window can take, other than any it takes by itself.
    QSize chosenSize() const {
        return window->minimumSize().expandedTo(window->minimumSizeHint()) + QSize(37, 23);
    }
    static PlotOptions changedOptions();

    QTemporaryDir settingsDirectory;
};

void tst_layout_memory::initTestCase() {
    WindowTest::initTestCase();
    QVERIFY(settingsDirectory.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("morvik"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDirectory.path());
}

void tst_layout_memory::init() {
    LayoutMemory::forget();
    WindowTest::init();
}

void tst_layout_memory::startAgain() {
    window = std::make_unique<TestWindow>();
    (new LayoutMemory(*window))->restoreAndShow();
}

PlotOptions tst_layout_memory::changedOptions() {
    PlotOptions options;
    options.xRange = 12;
    options.yRange = 15;
    options.xMirrored = true;
    options.showAreaNumbers = false;
    options.showMoreInfo = true;
    return options;
}

void tst_layout_memory::aFirstStartIsMaximizedOnALaptopScreen() {
    (new LayoutMemory(*window))->restoreAndShow();
    QVERIFY(window->isMaximized());
    // Nothing was remembered: the options window is still made on first use.
    QVERIFY(!window->_optionDialog);
}

void tst_layout_memory::theLayoutAndThePlotOptionsComeBack() {
    (new LayoutMemory(*window))->restoreAndShow();
    window->showNormal();
    window->action("act_CountsPanel")->trigger();
    window->setGeometry(QRect(QPoint(40, 30), chosenSize()));
    const QSize size = window->geometry().size();
    window->openOptions()->apply(changedOptions());
    const QSize panelSize = window->findChild<CountsPanel*>()->size();

    window->close();
    startAgain();
    QVERIFY(!window->isMaximized());
    QCOMPARE(window->geometry().size(), size);
    const auto* panel = window->findChild<CountsPanel*>();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->height(), panelSize.height());
    QVERIFY(window->action("act_CountsPanel")->isChecked());
    QVERIFY(window->_optionDialog);
    QVERIFY(window->_optionDialog->options() == changedOptions());
    // The chart follows the options before their window is ever shown.
    QVERIFY(!window->_optionDialog->widget()->isVisible());
    QCOMPARE(window->view().xAxis()->max(), 12.0);
    QCOMPARE(window->view().yAxis()->max(), 15.0);
    QVERIFY(window->view().xAxis()->isReverse());
}

void tst_layout_memory::forgettingGivesAFirstStartAgain() {
    (new LayoutMemory(*window))->restoreAndShow();
    window->showNormal();
    window->setGeometry(QRect(QPoint(40, 30), chosenSize()));
    window->close();
    QVERIFY(QSettings().contains(QStringLiteral("window/geometry")));

    LayoutMemory::forget();
    startAgain();
    QVERIFY(window->isMaximized());
    QVERIFY(!window->_optionDialog);
}

QTEST_MAIN(tst_layout_memory)
#include "tst_layout_memory.moc"
