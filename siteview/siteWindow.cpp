/*
 * Ties the radars' links to the plan, the list and the side panel, with one index standing for the
 * same radar in all of them. A change of pose, dragged or typed, ends in setPose, and poses_ then
 * serves drawing and saving. A shape drawn on the plan is converted to the radar's coordinates,
 * checked, queued and shown as pending until an answer or a give-up settles it. Reports go from
 * the links to the radar's layer, and the list's people, areas and lines are read back from that
 * layer. finishRun ends the run's recording.
 */
#include "siteWindow.h"

#include "MessageBoxes.h"
#include "commandCatalogue.h"
#include "debugReporter.h"
#include "morvik_protocol.h"
#include "radarColors.h"
#include "radarLayer.h"
#include "repaintPacer.h"
#include "runFileName.h"
#include "shapeGeometry.h"
#include "shapeRules.h"
#include "siteConnections.h"
#include "siteLinks.h"
#include "sitePlanView.h"
#include "sitePoseWriter.h"
#include "siteRadarList.h"
#include "siteRunRecording.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace std::chrono_literals;

// The people move at up to twenty reports a second per radar; the plan is shown at 25 frames.
constexpr auto kRepaintInterval = 40ms;
constexpr auto kFiguresInterval = 1s;
constexpr double kSiteReach = 10000;
constexpr int kNumbers = 6;
constexpr int kMaxWidthDm = 30;
constexpr int kTypeLine = 1;
constexpr int kTypeArea = 2;
constexpr int kAreaVertices = 4;
constexpr int kLineVertices = 2;

QDoubleSpinBox* numberField(int decimals, double reach, double step) {
    auto* field = new QDoubleSpinBox;
    // Decimals come before the range, which the spin box rounds to the decimals it has.
    field->setDecimals(decimals);
    field->setRange(-reach, reach);
    field->setSingleStep(step);
    return field;
}

// A point of the radar's own coordinates as the radar stores it: to the decimetre.
QPointF toDecimetre(const QPointF& metres) {
    return {std::round(metres.x() * 10) / 10, std::round(metres.y() * 10) / 10};
}

} // namespace

SiteWindow::SiteWindow(const Site& site, SiteLinks* links, QWidget* parent)
    : QMainWindow(parent)
    , site_(site)
    , links_(links)
    , plan_(new SitePlanView)
    , list_(new SiteRadarList) {
    keepTranslated([this] { setWindowTitle(tr("站点视图")); });
    auto* split = new QSplitter;
    split->addWidget(plan_);
    // Built before the plan is loaded and a radar chosen: both write to widgets made here.
    split->addWidget(buildSidePanel());
    split->setStretchFactor(0, 1);
    setCentralWidget(split);
    QToolBar* tools = addToolBar(QString());
    tools->setObjectName(QStringLiteral("siteTools"));
    QAction* save = tools->addAction(QString(), this, [this] { saveSite(); });
    save->setObjectName(QStringLiteral("act_SaveSite"));
    // Written once the window records its run.
    report_ = tools->addAction(QString());
    report_->setObjectName(QStringLiteral("act_DebugReport"));
    report_->setEnabled(false);
    keepTranslated([this, tools, save] {
        tools->setWindowTitle(tr("站点视图"));
        save->setText(tr("保存站点"));
        report_->setText(tr("生成调试报告…"));
    });

    if (site_.plan) {
        // A plan that fails to load is only logged; the window opens with the radars alone.
        const QString error = plan_->setPlan(*site_.plan);
        if (!error.isEmpty())
            appendLog(error);
    }
    // Added in the site's order, which makes the index agree everywhere; colours repeat when
    // radars outnumber the families.
    for (int i = 0; i < site_.radars.size(); ++i) {
        const SiteRadar& radar = site_.radars.at(i);
        poses_.push_back(radar.pose);
        plan_->addRadar(radar.name, i % kRadarFamilies, radar.pose);
        list_->addRadar(radar.name);
    }
    reportsThisSecond_.fill(0, site_.radars.size());
    reportsPerSecond_.fill(0, site_.radars.size());
    new RepaintPacer(plan_, kRepaintInterval);

    connect(plan_, &SitePlanView::poseDragged, this, &SiteWindow::setPose);
    connect(plan_, &SitePlanView::radarPressed, this, &SiteWindow::chooseRadar);
    connect(plan_, &SitePlanView::shapeDrawn, this, [this](const QVector<QPointF>& vertices) {
        // Written while the kind is still as drawn; unticking the button then ends the drawing
        // through toggleDrawing, whether the shape went out or was refused.
        writeDrawnShape(vertices);
        drawButton_->setChecked(false);
    });
    connect(list_, &SiteRadarList::radarChosen, this, &SiteWindow::chooseRadar);
    connect(&secondTimer_, &QTimer::timeout, this, &SiteWindow::refreshFigures);
    secondTimer_.start(kFiguresInterval);

    connect(links_, &SiteLinks::onlineChanged, this, &SiteWindow::showOnline);
    connect(links_, &SiteLinks::targetsReported, this, &SiteWindow::showTargets);
    connect(links_, &SiteLinks::statisticsReported, this, &SiteWindow::showStatistics);
    connect(links_, &SiteLinks::shapeReported, this, &SiteWindow::showShape);
    connect(links_, &SiteLinks::commandAnswered, this, &SiteWindow::showAnswer);
    connect(links_, &SiteLinks::commandGivenUp, this, &SiteWindow::showGiveUp);
    connect(links_, &SiteLinks::logged, this, &SiteWindow::appendLog);

    resize(1280, 800);
    // Last, as it needs the fields, the list's rows and the plan's radars; -1 leaves the fields
    // disabled.
    chooseRadar(site_.radars.isEmpty() ? -1 : 0);
}

void SiteWindow::keepTranslated(std::function<void()> setTexts) {
    // Run once now for the first texts and kept for each language change. The widgets a function
    // captures must live as long as the window.
    setTexts();
    translatedTexts_.append(std::move(setTexts));
}

void SiteWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        for (const std::function<void()>& setTexts : std::as_const(translatedTexts_))
            setTexts();
    }
    QMainWindow::changeEvent(event);
}

SiteWindow::~SiteWindow() {
    finishRun();
    // The links may be the window's child and go after it: nothing they tell while they close
    // reaches a window already gone.
    disconnect(links_, nullptr, this, nullptr);
}

void SiteWindow::recordRun(const QString& runFile) {
    if (recording_)
        return;
    // Set before the reporter, whose function reads recording_ when called. Calling recordRun
    // again changes nothing.
    recording_ = new SiteRunRecording(site_, runFile, this);
    recording_->connectTo(*links_);
    reporter_ = new DebugReporter(this, report_, [this] { return recording_->committedRunFile(); });
    report_->setEnabled(true);
}

void SiteWindow::closeEvent(QCloseEvent* event) {
    finishRun();
    QMainWindow::closeEvent(event);
}

// Runs on closing and again on destruction, as recording_ stays set, so both finish calls must
// bear being repeated.
void SiteWindow::finishRun() {
    if (!recording_)
        return;
    // A report being written reads the file: it ends before the writer closes it.
    reporter_->finish();
    recording_->finish();
    report_->setEnabled(false);
}

// Returns null after showing the error when the site file does not load. The returned window
// deletes itself on closing, so a caller must not use the pointer beyond that.
SiteWindow* openSiteWindow(const QString& sitePath, QWidget* parent) {
    const SiteLoad load = loadSiteFile(sitePath);
    if (!load.error.isEmpty()) {
        MessageBoxes::critical(parent, SiteWindow::tr("站点视图"),
                               SiteWindow::tr("无法打开站点文件 %1：%2").arg(sitePath, load.error));
        return nullptr;
    }
    // The window connects to the links in its constructor, so they exist first and become its
    // child afterwards.
    auto* links = new SiteConnections(load.site);
    auto* window = new SiteWindow(load.site, links, parent);
    links->setParent(window);
    // Recording is set up before start(), so that it hears the links from the beginning.
    window->recordRun(newRunFilePath(QDir::current()));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // Fitting needs the viewport's real size, which it gets on being shown.
    window->planView()->fitToSite();
    links->start();
    return window;
}

namespace {

// The main window's action for the site window; it follows the language of the window it is in.
class SiteViewAction : public QAction {
public:
    explicit SiteViewAction(QWidget* window)
        : QAction(window) {
        setObjectName(QStringLiteral("act_SiteView"));
        // LanguageChange is sent to widgets and not to actions, so the action watches the window's
        // events; the filter lets them go on to the window.
        window->installEventFilter(this);
        retranslate();
        connect(this, &QAction::triggered, window, [window] {
            const QString path = QFileDialog::getOpenFileName(
                window, SiteWindow::tr("站点视图"), QString(), SiteWindow::tr("站点文件 (*.json)"));
            if (!path.isEmpty())
                openSiteWindow(path, window);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        return QAction::eventFilter(watched, event);
    }

private:
    void retranslate() { setText(SiteWindow::tr("站点视图")); }
};

} // namespace

QAction* addSiteViewAction(QToolBar* toolBar, QAction* before, QWidget* window) {
    auto* action = new SiteViewAction(window);
    toolBar->insertAction(before, action);
    return action;
}

QWidget* SiteWindow::buildSidePanel() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(list_);
    layout->addWidget(buildPoseFields());
    layout->addWidget(buildShapeControls());
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    // The oldest lines drop out beyond 1000, so a long run does not grow the log without end.
    log_->setMaximumBlockCount(1000);
    layout->addWidget(log_);
    return panel;
}

QWidget* SiteWindow::buildPoseFields() {
    auto* box = new QGroupBox;
    auto* form = new QFormLayout(box);
    poseX_ = numberField(2, kSiteReach, 0.1);
    poseY_ = numberField(2, kSiteReach, 0.1);
    heading_ = numberField(1, 180, 1);
    // A step up from 180 goes round to the negative end, so turning does not stop at a limit.
    heading_->setWrapping(true);
    mirror_ = new QCheckBox;
    poseX_->setObjectName(QStringLiteral("poseX"));
    poseY_->setObjectName(QStringLiteral("poseY"));
    heading_->setObjectName(QStringLiteral("poseHeading"));
    mirror_->setObjectName(QStringLiteral("poseMirror"));
    auto* xLabel = new QLabel;
    auto* yLabel = new QLabel;
    auto* headingLabel = new QLabel;
    keepTranslated([=] {
        box->setTitle(tr("雷达位置"));
        xLabel->setText(tr("x (米)："));
        yLabel->setText(tr("y (米)："));
        headingLabel->setText(tr("朝向 (度)："));
        mirror_->setText(tr("镜像安装"));
    });
    form->addRow(xLabel, poseX_);
    form->addRow(yLabel, poseY_);
    form->addRow(headingLabel, heading_);
    form->addRow(mirror_);
    // Whichever field changes, takePoseFields reads all four.
    for (QDoubleSpinBox* field : {poseX_, poseY_, heading_})
        connect(field, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &SiteWindow::takePoseFields);
    connect(mirror_, &QCheckBox::toggled, this, &SiteWindow::takePoseFields);
    return box;
}

QWidget* SiteWindow::buildShapeControls() {
    auto* box = new QGroupBox;
    auto* form = new QFormLayout(box);
    number_ = new QSpinBox;
    number_->setRange(0, kNumbers - 1);
    drawArea_ = new QRadioButton;
    drawLine_ = new QRadioButton;
    drawArea_->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(drawArea_);
    kinds->addWidget(drawLine_);
    width_ = new QSpinBox;
    width_->setRange(1, kMaxWidthDm);
    drawButton_ = new QPushButton;
    drawButton_->setCheckable(true);
    number_->setObjectName(QStringLiteral("shapeNumber"));
    drawArea_->setObjectName(QStringLiteral("drawArea"));
    drawLine_->setObjectName(QStringLiteral("drawLine"));
    width_->setObjectName(QStringLiteral("shapeWidth"));
    drawButton_->setObjectName(QStringLiteral("drawOnPlan"));
    auto* numberLabel = new QLabel;
    auto* widthLabel = new QLabel;
    keepTranslated([=] {
        box->setTitle(tr("区域与触发线"));
        drawArea_->setText(tr("绘制区域"));
        drawLine_->setText(tr("绘制触发线"));
        drawButton_->setText(tr("在平面图上绘制"));
        numberLabel->setText(tr("当前区域编号："));
        widthLabel->setText(tr("模糊宽度(dm)："));
    });
    form->addRow(numberLabel, number_);
    form->addRow(kinds);
    form->addRow(widthLabel, width_);
    form->addRow(drawButton_);
    connect(number_, qOverload<int>(&QSpinBox::valueChanged), this,
            &SiteWindow::applyNumberZeroRule);
    connect(drawButton_, &QPushButton::toggled, this, &SiteWindow::toggleDrawing);
    // A kind chosen halfway through a drawing starts it again.
    connect(drawArea_, &QRadioButton::toggled, this,
            [this] { toggleDrawing(drawButton_->isChecked()); });
    // The field starts at 0 without a valueChanged, so the rule is applied by hand.
    applyNumberZeroRule();
    return box;
}

// --- choosing and placing a radar -----------------------------------------------------------

void SiteWindow::chooseRadar(int radar) {
    // -1 passes and means no radar.
    if (radar >= site_.radars.size())
        return;
    chosen_ = radar;
    plan_->setChosen(radar);
    {
        // Without the blocker the list would emit radarChosen and call this method again.
        const QSignalBlocker blocker(list_);
        list_->setCurrentCell(radar, SiteRadarList::Name);
    }
    // A drawing half done is given up: its shape would otherwise go to the newly chosen radar.
    drawButton_->setChecked(false);
    for (QWidget* field : {static_cast<QWidget*>(poseX_), static_cast<QWidget*>(poseY_),
                           static_cast<QWidget*>(heading_), static_cast<QWidget*>(mirror_),
                           static_cast<QWidget*>(drawButton_)})
        field->setEnabled(radar >= 0);
    showPoseFields();
}

void SiteWindow::setPose(int radar, const SitePose& pose) {
    if (radar < 0 || radar >= site_.radars.size())
        return;
    // The window's copy is the one that writing shapes and saving read. The plan's setPose emits
    // no signal, so a drag does not loop.
    poses_[radar] = pose;
    plan_->setPose(radar, pose);
    if (radar == chosen_)
        showPoseFields();
}

void SiteWindow::showPoseFields() {
    if (chosen_ < 0)
        return;
    const SitePose& pose = poses_.at(chosen_);
    // Without the blockers the first setValue would call takePoseFields with the new x and the old
    // y, heading and mirror, and store that mixture in poses_, which pose refers to.
    const QSignalBlocker blockX(poseX_);
    const QSignalBlocker blockY(poseY_);
    const QSignalBlocker blockHeading(heading_);
    const QSignalBlocker blockMirror(mirror_);
    poseX_->setValue(pose.x);
    poseY_->setValue(pose.y);
    // The field runs from -180 to 180 degrees; 270 is shown as the -90 it equals.
    heading_->setValue(std::remainder(pose.headingDeg, 360.0));
    mirror_->setChecked(pose.mirror);
}

void SiteWindow::takePoseFields() {
    if (chosen_ < 0)
        return;
    setPose(chosen_,
            SitePose{poseX_->value(), poseY_->value(), heading_->value(), mirror_->isChecked()});
}

bool SiteWindow::saveSite() {
    // All poses go out together, in the order of the site's radars; on failure they stay in the
    // window and saving can be tried again.
    const QString error =
        saveSitePoses(site_.path, QVector<SitePose>(poses_.cbegin(), poses_.cend()));
    if (!error.isEmpty()) {
        MessageBoxes::critical(this, tr("保存站点"), tr("站点文件未保存：%1").arg(error));
        return false;
    }
    statusBar()->showMessage(tr("站点已保存：%1").arg(site_.path));
    return true;
}

// --- areas and lines drawn on the plan -------------------------------------------------------

void SiteWindow::applyNumberZeroRule() {
    // Number 0 is always an area, as in the parameter dialog.
    if (number_->value() == 0)
        drawArea_->setChecked(true);
    drawLine_->setEnabled(number_->value() != 0);
}

void SiteWindow::toggleDrawing(bool on) {
    // 4 points for an area, 2 for a line, 0 when off; each call drops points already placed.
    plan_->startDrawing(on ? (drawArea_->isChecked() ? kAreaVertices : kLineVertices) : 0);
}

// True means the write is queued, not that the radar took it: the answer comes later through
// settleWrite. Each check returns before anything is sent or marked pending.
bool SiteWindow::writeDrawnShape(const QVector<QPointF>& siteVertices) {
    if (chosen_ < 0)
        return false;
    const bool area = drawArea_->isChecked();
    if (siteVertices.size() != (area ? kAreaVertices : kLineVertices))
        return false;
    const SiteRadar& radar = site_.radars.at(chosen_);
    QVector<QPointF> radarPoints;
    // The current pose turns site points into the radar's own. Rounding comes before the checks,
    // so the shape tested is the shape sent: 3.47 m becomes 3.5, and so does 3.52, which can bring
    // two close corners onto one point.
    for (const QPointF& vertex : siteVertices)
        radarPoints.append(toDecimetre(poses_.at(chosen_).toRadar(vertex)));
    if (area && !shapeGeometry::isSimpleQuadrilateral(radarPoints.at(0), radarPoints.at(1),
                                                      radarPoints.at(2), radarPoints.at(3))) {
        shapeRules::refuse(this, shapeRules::selfCrossingText());
        return false;
    }
    QString refusal;
    const std::optional<QVector<QPoint>> decimetres =
        shapeRules::toDecimetres(radarPoints, &refusal);
    if (!decimetres) {
        shapeRules::refuse(this, refusal);
        return false;
    }
    const int number = number_->value();
    const int type = area ? kTypeArea : kTypeLine;
    // A shape that was not queued will get no answer to settle it, so it is not made pending.
    if (!links_->queue(chosen_,
                       morvik_Protocol::frame_setArea(radar.address, type, number, *decimetres))) {
        appendLog(tr("%1：连接未打开，无法写入区域").arg(radar.name));
        return false;
    }
    // The width is a command of its own, queued only once the shape has been.
    links_->queue(chosen_,
                  morvik_Protocol::frame_setLineWidth(radar.address, number, width_->value()));
    // The layer gets the rounded points, so the dashes lie where the radar will have the shape.
    plan_->layer(chosen_)->setPending(number, type, radarPoints);
    return true;
}

// --- what the radars report ---------------------------------------------------------------

void SiteWindow::showOnline(int radar, bool online) {
    if (radar >= 0 && radar < site_.radars.size())
        list_->setOnline(radar, online);
}

void SiteWindow::showTargets(int radar, const TargetRecord& record) {
    if (radar < 0 || radar >= site_.radars.size())
        return;
    // A report may come in several records; only the one that begins it counts, so the rate is in
    // reports and not in records.
    if (plan_->layer(radar)->showTargets(record))
        ++reportsThisSecond_[radar];
    showFiguresOf(radar);
}

void SiteWindow::showStatistics(int radar, const StaticsRecord& record) {
    if (radar >= 0 && radar < site_.radars.size())
        plan_->layer(radar)->showStatistics(record);
}

void SiteWindow::showShape(int radar, const AreaLineRecord& record) {
    if (radar < 0 || radar >= site_.radars.size())
        return;
    plan_->layer(radar)->showShape(record);
    showFiguresOf(radar);
}

void SiteWindow::showAnswer(int radar, const QByteArray& value, bool success) {
    settleWrite(radar, value, success);
}

void SiteWindow::showGiveUp(int radar, const QByteArray& value) {
    settleWrite(radar, value, false);
}

// Answers to other commands arrive here too, so those not starting with the shape write's code are
// passed over.
void SiteWindow::settleWrite(int radar, const QByteArray& value, bool accepted) {
    if (radar < 0 || radar >= site_.radars.size() ||
        !value.startsWith(commandCatalogue::codeBytes(CommandKey::ShapeWrite)))
        return;
    RadarLayer* layer = plan_->layer(radar);
    if (!layer->hasPending())
        return;
    // The radar's answer decides: what it accepted stays drawn, what it refused or never
    // answered goes, and the shape it held before shows again.
    layer->settlePending(accepted);
    const QString& name = site_.radars.at(radar).name;
    appendLog(accepted ? tr("%1：区域已写入").arg(name) : tr("%1：区域未写入").arg(name));
    // An accepted shape can change the numbers of areas and lines.
    showFiguresOf(radar);
}

void SiteWindow::appendLog(const QString& line) {
    log_->appendPlainText(line);
}

void SiteWindow::refreshFigures() {
    // The second just ended becomes the figure shown: 18 counted reports show as 18 through the
    // next second while counting restarts at 0. fill keeps the size, so the indices stay valid.
    reportsPerSecond_ = reportsThisSecond_;
    reportsThisSecond_.fill(0);
    // Every radar, not only those reporting: a silent one falls to 0.
    for (int radar = 0; radar < site_.radars.size(); ++radar)
        showFiguresOf(radar);
}

void SiteWindow::showFiguresOf(int radar) {
    // The rate is of the last full second, while people, areas and lines are as of now.
    const RadarLayer* layer = plan_->layer(radar);
    list_->setFigures(radar, reportsPerSecond_.at(radar), layer->peopleCount(), layer->areaCount(),
                      layer->lineCount());
}
