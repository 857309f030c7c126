/*
 * Compares a tally kept by hand with the radar's counts over the same time, for one chosen line or
 * area. Statistics records add zones to the choice box and refresh their latest counts; those of
 * the tested zone also feed `radarChange`. A set `testedZone` marks a running test, and both
 * optionals are filled at the start and emptied at the end. The stop button and a closed link both
 * end in `finishTest`, which shows the result and emits the record. `zones` and the choice box
 * keep the same order, so an index into one is valid for the other.
 */
#include "myDialogWalkTest.h"

#include "ui_QW_DialogWalkTest.h"

#include <QEvent>
#include <QHeaderView>
#include <QShortcut>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

constexpr quint8 kLineType = 1;
constexpr quint8 kAreaType = 2;

// In the order of the texts from `resultRow`: `showResult` uses these values both as table columns
// and as indices into that list.
enum ResultColumn { Manual, Radar, Difference, Accuracy };

// A row of another type gives nothing, and `takeStatistics` skips it.
std::optional<WalkTestRecord::Kind> kindOfType(quint8 type) {
    if (type == kLineType)
        return WalkTestRecord::Kind::Line;
    if (type == kAreaType)
        return WalkTestRecord::Kind::Area;
    return std::nullopt;
}

// The difference is radar minus manual: a tally of 10 against a radar count of 12 gives 2, against
// 8 it gives -2.
QStringList resultRow(qint64 manual, qint64 radar) {
    return {QString::number(manual), QString::number(radar), QString::number(radar - manual),
            walkTestAccuracyText(manual, radar)};
}

} // namespace

myDialogWalkTest::myDialogWalkTest(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DialogWalkTest) {
    ui->setupUi(this);
    ui->tableWidget_result->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The keys count while any part of the window has the focus.
    connect(new QShortcut(QKeySequence(Qt::Key_Left), this), &QShortcut::activated,
            ui->pushButton_in, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_Right), this), &QShortcut::activated,
            ui->pushButton_out, &QPushButton::click);
    setRunning(false);
    showZone();
}

myDialogWalkTest::~myDialogWalkTest() {
    delete ui;
}

void myDialogWalkTest::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Must follow `retranslateUi`, which sets the form's own texts again and would overwrite
        // these.
        setCodeTexts();
    }
    QDialog::changeEvent(event);
}

void myDialogWalkTest::setCodeTexts() {
    nameZones();
    showDirections();
    showRadarCounts();
    showEndReason();
}

void myDialogWalkTest::offerZones(const QVector<WalkZone>& offered) {
    for (const WalkZone& zone : offered)
        offer(zone);
}

void myDialogWalkTest::takeStatistics(const StaticsRecord& record) {
    for (const StaticsRow& row : record.rows) {
        const std::optional<WalkTestRecord::Kind> kind = kindOfType(row.type);
        if (!kind)
            continue;
        const WalkZone zone{record.address, row.id, *kind};
        // After this the zone is in the list, so `indexOf` below cannot return -1.
        offer(zone);
        const ZoneCounts counts{row.cntIn, row.cntOut};
        zones[indexOf(zone)].latest = counts;
        // An empty `testedZone` equals no zone, so `radarChange` is only used while a test runs.
        if (testedZone == zone)
            radarChange->take(counts);
    }
    showRadarCounts();
}

void myDialogWalkTest::offer(const WalkZone& zone) {
    if (indexOf(zone) >= 0)
        return;
    // The zone goes into the list before the box gets its item: the first item added to an empty
    // box becomes the current one at once, and the slot for that change reads `zones` at the new
    // index.
    zones.append({zone, std::nullopt});
    ui->comboBox_zone->addItem(QString());
    nameZones();
}

// A radar's address is named only once a second radar reports.
void myDialogWalkTest::nameZones() {
    const bool severalRadars =
        std::any_of(zones.cbegin(), zones.cend(), [this](const KnownZone& known) {
            // With no zones yet this is not run, so `first()` is not called on an empty list.
            return known.zone.address != zones.first().zone.address;
        });
    // All items are named again, not just the newest, because a second radar's arrival also
    // changes the earlier names: "线1" gains its "雷达N " prefix.
    for (int index = 0; index < zones.size(); ++index)
        ui->comboBox_zone->setItemText(index, walkZoneName(zones[index].zone, severalRadars));
}

int myDialogWalkTest::indexOf(const WalkZone& zone) const {
    const auto found = std::find_if(zones.cbegin(), zones.cend(),
                                    [&zone](const KnownZone& known) { return known.zone == zone; });
    return found == zones.cend() ? -1 : int(found - zones.cbegin());
}

std::optional<WalkZone> myDialogWalkTest::chosenZone() const {
    const int index = ui->comboBox_zone->currentIndex();
    if (index < 0)
        return std::nullopt;
    return zones[index].zone;
}

// The last result belongs to the zone it was taken on.
void myDialogWalkTest::on_comboBox_zone_currentIndexChanged(int /*index*/) {
    ui->tableWidget_result->clearContents();
    showZone();
}

void myDialogWalkTest::showZone() {
    showDirections();
    ui->pushButton_start->setEnabled(!testedZone && chosenZone());
    showRadarCounts();
}

void myDialogWalkTest::showDirections() {
    // With no zone chosen, the buttons and rows carry the texts of a line.
    const WalkTestRecord::Kind kind =
        chosenZone() ? chosenZone()->kind : WalkTestRecord::Kind::Line;
    ui->pushButton_in->setText(walkInText(kind));
    ui->pushButton_out->setText(walkOutText(kind));
    ui->tableWidget_result->setVerticalHeaderLabels({walkInText(kind), walkOutText(kind)});
}

void myDialogWalkTest::showRadarCounts() {
    const int index = ui->comboBox_zone->currentIndex();
    if (index < 0 || !zones[index].latest) {
        ui->label_radarCounts->setText(tr("雷达计数：—"));
        return;
    }
    const ZoneCounts& counts = *zones[index].latest;
    // For an area, the `in` count is shown as the number of people and `out` is left out.
    ui->label_radarCounts->setText(
        zones[index].zone.kind == WalkTestRecord::Kind::Line
            ? tr("雷达计数：逆时针 %1，顺时针 %2").arg(counts.in).arg(counts.out)
            : tr("雷达计数：区域人数 %1").arg(counts.in));
}

void myDialogWalkTest::on_pushButton_start_clicked() {
    const std::optional<WalkZone> zone = chosenZone();
    if (!zone)
        return;
    testedZone = zone;
    start = QDateTime::currentDateTime();
    // The second argument is empty if the radar has not reported this zone yet, as with one that
    // came only through `offerZones`.
    radarChange.emplace(zone->kind, zones[indexOf(*zone)].latest);
    ui->spinBox_manualIn->setValue(0);
    ui->spinBox_manualOut->setValue(0);
    ui->tableWidget_result->clearContents();
    endedByClosedLink = false;
    showEndReason();
    // Comes after `testedZone` is set, because `setRunning(true)` reads the zone's kind.
    setRunning(true);
}

void myDialogWalkTest::on_pushButton_stop_clicked() {
    if (testedZone)
        finishTest();
}

void myDialogWalkTest::linkClosed() {
    if (!testedZone)
        return;
    endedByClosedLink = true;
    showEndReason();
    finishTest();
}

void myDialogWalkTest::showEndReason() {
    // Derived from the flag each time, so a change of language can show the reason again after the
    // test has ended.
    ui->label_endReason->setText(endedByClosedLink ? tr("连接已断开，计数验证已结束") : QString());
}

// Needs a running test; both callers check `testedZone` first. The record is filled before the
// optionals are emptied, and the signal comes last, when the dialog is ready for another test.
void myDialogWalkTest::finishTest() {
    const WalkTestRecord record{start,
                                QDateTime::currentDateTime(),
                                testedZone->address,
                                testedZone->number,
                                testedZone->kind,
                                ui->spinBox_manualIn->value(),
                                ui->spinBox_manualOut->value(),
                                radarChange->in(),
                                radarChange->out()};
    testedZone.reset();
    radarChange.reset();
    setRunning(false);
    showResult(record);
    emit walkTestFinished(record);
}

void myDialogWalkTest::on_pushButton_in_clicked() {
    // `stepUp` also works on a read-only box, so the button counts on a line too, where typing is
    // locked.
    ui->spinBox_manualIn->stepUp();
}

void myDialogWalkTest::on_pushButton_out_clicked() {
    ui->spinBox_manualOut->stepUp();
}

void myDialogWalkTest::setRunning(bool running) {
    ui->comboBox_zone->setEnabled(!running);
    ui->pushButton_start->setEnabled(!running && chosenZone());
    ui->pushButton_stop->setEnabled(running);
    // `click()` does nothing on a disabled button, so the arrow keys count only while a test runs.
    ui->pushButton_in->setEnabled(running);
    ui->pushButton_out->setEnabled(running);
    // An area's counts may be typed in instead of pressed; a line's are only pressed, so that
    // the arrow keys never land in a box.
    const bool typed = running && testedZone->kind == WalkTestRecord::Kind::Area;
    for (QSpinBox* box : {ui->spinBox_manualIn, ui->spinBox_manualOut}) {
        box->setReadOnly(!typed);
        box->setFocusPolicy(typed ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void myDialogWalkTest::showResult(const WalkTestRecord& record) {
    const QStringList rows[] = {resultRow(record.manualIn, record.radarIn),
                                resultRow(record.manualOut, record.radarOut)};
    // Row 0 is in and row 1 is out, matching the labels set in `showDirections`. The table owns
    // the items and deletes those it replaces.
    for (int row = 0; row < 2; ++row)
        for (int column = Manual; column <= Accuracy; ++column)
            ui->tableWidget_result->setItem(row, column, new QTableWidgetItem(rows[row][column]));
}
