// The console on a laptop's 1366 x 768 screen, in both languages: the status bar keeps the radar
// and the link health readable, the parameter dialog opens with its buttons in sight, and the
// counts panel opens high enough to read its plot while the target table keeps its rows.

#include "MessageBoxes.h"
#include "appTestSupport.h"
#include "counterLabel.h"
#include "countsChartView.h"
#include "countsPanel.h"
#include "language.h"
#include "linkHealth.h"
#include "morvik_protocol.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QDialog>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

constexpr QSize kLaptop(1366, 768);

// Whether the widget shows all of its text: as wide as the text at its font, with its margins.
bool showsWholeText(const QLabel* label) {
    return label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
}

QString widthsOf(const QLabel* label) {
    return QStringLiteral("\"%1\": %2 px for a text of %3 px")
        .arg(label->text())
        .arg(label->contentsRect().width())
        .arg(label->fontMetrics().horizontalAdvance(label->text()));
}

} // namespace

class tst_laptop_layout : public WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statusBarShowsRadarAndLinkHealth_data();
    void statusBarShowsRadarAndLinkHealth();
    void parameterDialogOpensWithItsButtonsInSight_data();
    void parameterDialogOpensWithItsButtonsInSight();
    void countsPanelOpensReadable_data();
    void countsPanelOpensReadable();
    void aQuestionIsWideEnoughForItsTitle();

private:
    void addLanguages();
    void showOnALaptop();
};

void tst_laptop_layout::init() {
    WindowTest::init();
}

void tst_laptop_layout::cleanup() {
    applyLanguage(Language::Chinese);
    WindowTest::cleanup();
}

void tst_laptop_layout::addLanguages() {
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << QStringLiteral("zh");
    QTest::newRow("English") << QStringLiteral("en");
}

void tst_laptop_layout::showOnALaptop() {
    QFETCH(QString, language);
    applyLanguage(*languageNamed(language));
    window->resize(kLaptop);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(window->size(), kLaptop);
}

void tst_laptop_layout::statusBarShowsRadarAndLinkHealth_data() {
    addLanguages();
}

void tst_laptop_layout::statusBarShowsRadarAndLinkHealth() {
    showOnALaptop();
    // A TCP client's figures after a day on site: six-digit counters, a radar on the site's
    // network, a few reconnections.
    morvik_Protocol protocol;
    window->linkHealth->watch(&protocol, true);
    for (int i = 0; i < 12; ++i)
        window->linkHealth->countReconnection(QDateTime::currentDateTime());
    auto* radar = window->findChild<QLabel*>(QStringLiteral("radarLabel"));
    radar->setText(QCoreApplication::translate("myMainWindow", "雷达%1 @ %2")
                       .arg(12)
                       .arg(QStringLiteral("192.168.1.100:50000")));
    window->deviceLabel->showText(QStringLiteral("TCP Client: 192.168.1.101:50000"));
    const QStringList counters{QCoreApplication::translate("myMainWindow", "目标包:"),
                               QCoreApplication::translate("myMainWindow", "统计包:"),
                               QCoreApplication::translate("myMainWindow", "心跳包:"),
                               QCoreApplication::translate("myMainWindow", "总包:")};
    for (int i = 0; i < counters.size(); ++i)
        window->statusLabel[size_t(i)]->showText(counters[i] + QStringLiteral("999999"));
    QCoreApplication::processEvents();
    window->statusBar()->layout()->activate();

    QVERIFY2(showsWholeText(radar), qPrintable(widthsOf(radar)));
    QVERIFY2(showsWholeText(window->linkHealth), qPrintable(widthsOf(window->linkHealth)));
    QCOMPARE(window->size(), kLaptop);
}

void tst_laptop_layout::parameterDialogOpensWithItsButtonsInSight_data() {
    addLanguages();
}

void tst_laptop_layout::parameterDialogOpensWithItsButtonsInSight() {
    showOnALaptop();
    QAction* parameters = window->action("act_SetParm");
    parameters->setEnabled(true); // as an open link does
    parameters->trigger();
    QWidget* dialog = window->_paramDialog->widget();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // Every action button lies wholly inside what the dialog shows, without scrolling.
    const QRect shown = dialog->rect();
    for (const char* name :
         {"pushButton_readParm", "pushButton_setFac", "pushButton_getVersion", "pushButton_saveFac",
          "pushButton_restoreFac", "pushButton_enterSettingMode"}) {
        auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(button, name);
        const QRect inDialog(button->mapTo(dialog, QPoint(0, 0)), button->size());
        QVERIFY2(button->isVisible() && shown.contains(inDialog),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a dialog of %6x%7")
                                .arg(QLatin1String(name))
                                .arg(inDialog.x())
                                .arg(inDialog.y())
                                .arg(inDialog.width())
                                .arg(inDialog.height())
                                .arg(shown.width())
                                .arg(shown.height())));
        // Not scrolled away: no scroll area above it hides part of it.
        for (QWidget* above = button->parentWidget(); above != dialog;
             above = above->parentWidget()) {
            const QRect aboveInDialog(above->mapTo(dialog, QPoint(0, 0)), above->size());
            QVERIFY2(aboveInDialog.intersected(shown).contains(inDialog), name);
            if (auto* scrolled = qobject_cast<QAbstractScrollArea*>(above)) {
                const QRect viewport(scrolled->viewport()->mapTo(dialog, QPoint(0, 0)),
                                     scrolled->viewport()->size());
                QVERIFY2(viewport.contains(inDialog), name);
            }
        }
    }
}

void tst_laptop_layout::countsPanelOpensReadable_data() {
    addLanguages();
}

void tst_laptop_layout::countsPanelOpensReadable() {
    showOnALaptop();
    window->action("act_CountsPanel")->trigger();
    auto* panel = window->findChild<CountsPanel*>();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QCoreApplication::processEvents();

    // The plot is high enough to read: the axes name their ticks, not "…".
    QChart* chart = panel->chartView()->chart();
    const int labelHeight = panel->chartView()->fontMetrics().height();
    QVERIFY2(chart->plotArea().height() >= 6 * labelHeight,
             qPrintable(QStringLiteral("a plot %1 px high").arg(chart->plotArea().height())));
    QStringList labels;
    for (QGraphicsItem* item : panel->chartView()->scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            labels << text->toPlainText();
    }
    QVERIFY(labels.contains(QStringLiteral("0")));
    QVERIFY2(labels.filter(QStringLiteral("...")).isEmpty() &&
                 labels.filter(QChar(0x2026)).isEmpty(),
             qPrintable(labels.join(QLatin1Char('|'))));
    // The target table beside the chart keeps more than two rows in sight.
    auto* table = window->findChild<QTableView*>(QStringLiteral("tableView"));
    const int rowsShown =
        table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
    QVERIFY2(rowsShown >= 6, qPrintable(QStringLiteral("%1 rows in sight").arg(rowsShown)));

    // Made as high as it goes, the panel still leaves the table more than two rows.
    window->resizeDocks({panel}, {kLaptop.height()}, Qt::Vertical);
    QCoreApplication::processEvents();
    const int rowsLeft =
        table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
    QVERIFY2(rowsLeft > 2, qPrintable(QStringLiteral("%1 rows left in sight").arg(rowsLeft)));
}

void tst_laptop_layout::aQuestionIsWideEnoughForItsTitle() {
    MessageBoxes::setPresenter({}); // the real boxes
    const QString title = QStringLiteral("重启雷达");
    int boxWidth = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&boxWidth, &answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxWidth = box->width();
        answer.stop();
        box->done(QMessageBox::No);
    });
    answer.start(10);
    QVERIFY(!MessageBoxes::question(window.get(), title, QStringLiteral("是否重启雷达")));

    // Room for the title and, beside it, the title bar's icon and three buttons (some 150 px).
    const int titleWidth = window->fontMetrics().horizontalAdvance(title);
    QVERIFY2(
        boxWidth >= titleWidth + 150,
        qPrintable(
            QStringLiteral("a box %1 px wide for a title of %2 px").arg(boxWidth).arg(titleWidth)));
}

QTEST_MAIN(tst_laptop_layout)
#include "tst_laptop_layout.moc"
