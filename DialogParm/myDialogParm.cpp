// The parameter dialog as a whole: its pages and enabled states, setting mode, reading and
// writing the current page, the report times and the sensitivity, the answers of the radar and
// the right-hand panel (log, command window, save, factory values, version).

#include "myDialogParm.h"

#include "MessageBoxes.h"
#include "commandCatalogue.h"
#include "diagnostic.h"
#include "fieldValidators.h"
#include "morvik_protocol.h"
#include "shortcutHints.h"
#include "ui_QW_DialogParm.h"

#include <QCloseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineSeries>
#include <QScatterSeries>
#include <QScrollBar>
#include <QShortcut>
#include <QTime>

#include <utility>

namespace {

constexpr int kLogBlocks = 1000;
// The rows of the right-hand grid from which on it holds the action buttons and what they report
// (the version, the log of outcomes).
constexpr int kFirstActionRow = 3;
// The log of outcomes is short enough to leave the received-data view its room.
constexpr int kOutcomeLinesShown = 4;
const QKeySequence kPlotModeKey(Qt::CTRL | Qt::Key_D);

// Every append starts a line of its own, so a closing line break would only add a blank one.
QString withoutClosingBreak(const QString& line) {
    return line.endsWith(QLatin1Char('\n')) ? line.chopped(1) : line;
}

QByteArray code(CommandKey key) {
    return commandCatalogue::codeBytes(key);
}

// A report-time code is the value in ms up to 1000, then one band of 1000 per unit, in the order
// of the unit boxes' items: s, min, hour, day.
constexpr uint kUnitBand = 1000;
// The end of the fifth band: ms up to 1000, s up to 2000, min up to 3000, hours up to 4000, days
// up to 5000.
constexpr uint kLargestTimeCode = 5000;

} // namespace

QmyParmDialog::QmyParmDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DialogParm) {
    ui->setupUi(this);
    point = {{ui->lineEdit_P1X, ui->lineEdit_P1Y},
             {ui->lineEdit_P2X, ui->lineEdit_P2Y},
             {ui->lineEdit_P3X, ui->lineEdit_P3Y},
             {ui->lineEdit_P4X, ui->lineEdit_P4Y}};
    // The key works while the plot-mode button cannot be pressed too, to say why.
    connect(new QShortcut(kPlotModeKey, this), &QShortcut::activated, this,
            &QmyParmDialog::pressPlotModeKey);
    buildCommandMaps();
    keepActionButtonsInSight();
    setCodeTexts();
}

void QmyParmDialog::keepActionButtonsInSight() {
    // In the scrolled part they would be out of sight at the dialog's first size, below the log.
    // Below it, they and what they report are always shown, in their columns under the
    // right-hand panel.
    QGridLayout* panel = ui->gridLayout_receive;
    auto* actions = new QGridLayout;
    actions->setObjectName(QStringLiteral("gridLayout_actions"));
    for (int i = panel->count() - 1; i >= 0; --i) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        panel->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        QWidget* button = panel->itemAt(i)->widget();
        if (row < kFirstActionRow || !button)
            continue;
        delete panel->takeAt(i);
        actions->addWidget(button, row - kFirstActionRow, column, rowSpan, columnSpan);
    }
    auto* bar = new QHBoxLayout;
    const QMargins margins = panel->contentsMargins();
    bar->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    bar->addStretch(ui->horizontalLayout_main->stretch(0));
    bar->addLayout(actions, ui->horizontalLayout_main->stretch(1));
    ui->verticalLayout_dialog->addLayout(bar);
}

QmyParmDialog::~QmyParmDialog() {
    delete ui;
}

void QmyParmDialog::buildCommandMaps() {
    tabCommand = {{ui->plotTab, {code(CommandKey::LineWidthRead)}},
                  {ui->replyTab,
                   {code(CommandKey::TargetTimeRead), code(CommandKey::StatisticsTimeRead),
                    code(CommandKey::HeartbeatTimeRead)}},
                  {ui->annTab, {code(CommandKey::SensitivityRead)}},
                  {ui->rf1, {code(CommandKey::ProfileRead)}},
                  {ui->rf2, {code(CommandKey::CfarRead)}},
                  {ui->rf3, {code(CommandKey::FrameCfgRead)}}};
    intUiDict = {
        {code(CommandKey::TargetTimeRead), {ui->spinBox_tarTime, ui->comboBox_timeTarUnit}},
        {code(CommandKey::StatisticsTimeRead), {ui->spinBox_staTime, ui->comboBox_timeStaUnit}},
        {code(CommandKey::HeartbeatTimeRead),
         {ui->spinBox_breathTime, ui->comboBox_timeBreathUnit}},
        {code(CommandKey::SensitivityRead), {ui->spinBox_sense}},
        {code(CommandKey::LineWidthRead), {ui->spinBox_AreaNum, ui->spinBox_width}}};
    floatUiDict = {
        {code(CommandKey::ProfileRead),
         {ui->lineEdit_Profile0, ui->lineEdit_Profile1Float, ui->lineEdit_Profile2Float,
          ui->lineEdit_Profile3Float, ui->lineEdit_Profile4Float, ui->lineEdit_Profile5,
          ui->lineEdit_Profile6, ui->lineEdit_Profile7Float, ui->lineEdit_Profile8Float,
          ui->lineEdit_Profile9, ui->lineEdit_Profile10, ui->lineEdit_Profile11,
          ui->lineEdit_Profile12, ui->lineEdit_Profile13}},
        {code(CommandKey::CfarRead),
         {ui->lineEdit_Cfar0, ui->lineEdit_Cfar1, ui->lineEdit_Cfar2, ui->lineEdit_Cfar3,
          ui->lineEdit_Cfar4, ui->lineEdit_Cfar5, ui->lineEdit_Cfar6, ui->lineEdit_Cfar7,
          ui->lineEdit_Cfar8, ui->lineEdit_Cfar9, ui->lineEdit_Cfar10, ui->lineEdit_Cfar11}},
        {code(CommandKey::FrameCfgRead),
         {ui->lineEdit_Frame0, ui->lineEdit_Frame1, ui->lineEdit_Frame2, ui->lineEdit_Frame3,
          ui->lineEdit_Frame4Float, ui->lineEdit_Frame5, ui->lineEdit_Frame6Float}}};
}

void QmyParmDialog::setCodeTexts() {
    ui->pushButton_enterSettingMode->setText(settingModeEntered ? tr("退出设置模式")
                                                                : tr("进入设置模式"));
    ui->pushButton_PlotMode->setText(plotMode ? tr("退出绘图模式") : tr("进入绘图模式"));
    setShortcutShown(ui->pushButton_enterSettingMode, QKeySequence(Qt::CTRL | Qt::Key_M));
    setShortcutShown(ui->pushButton_readParm, QKeySequence(QKeySequence::Refresh));
    setShortcutShown(ui->pushButton_setFac, QKeySequence(QKeySequence::Save));
    setShortcutHint(ui->pushButton_PlotMode, kPlotModeKey);
}

void QmyParmDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setCodeTexts();
    }
    QDialog::changeEvent(event);
}

void QmyParmDialog::initUi() {
    ui->textBrowser->setMaximumBlockCount(kLogBlocks);
    QPlainTextEdit* outcomes = ui->textBrowser_outcomes;
    outcomes->setMaximumBlockCount(kLogBlocks);
    outcomes->setFixedHeight(
        outcomes->fontMetrics().lineSpacing() * kOutcomeLinesShown +
        2 * (outcomes->frameWidth() + int(outcomes->document()->documentMargin())));
    ui->label_version->hide();
    setLineEditValidator();
    hideRfPages();
    setPlotIcon(false);
    setPen();
    setAllTab(false);
}

void QmyParmDialog::setLineEditValidator() {
    using namespace fieldValidators;
    for (const auto& [x, y] : std::as_const(point)) {
        x->setValidator(makeValidator(pointPattern(), x));
        y->setValidator(makeValidator(pointPattern(), y));
    }
    for (const FloatBinding& table : std::as_const(floatUiDict)) {
        for (QLineEdit* field : table.second) {
            // The widget's name picks the pattern: lineEdit_Profile1Float takes decimals,
            // lineEdit_Profile0 takes integers only. Renaming a field in the form can therefore
            // change what it accepts.
            const bool decimal = field->objectName().contains(QLatin1String("Float"));
            field->setValidator(
                makeValidator(decimal ? rfDecimalPattern() : rfIntegerPattern(), field));
        }
    }
}

void QmyParmDialog::setLink(morvik_Protocol* linkProtocol, QSpinBox* linkAddressUi) {
    protocol = linkProtocol;
    addressUi = linkAddressUi;
    // The version shown was another link's radar's.
    ui->label_version->hide();
}

QPlainTextEdit* QmyParmDialog::log() const {
    return ui->textBrowser;
}

void QmyParmDialog::appendLog(const QString& line) {
    appendEcho(line);
    // The time tells a repeated outcome from the one before.
    ui->textBrowser_outcomes->appendPlainText(
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + withoutClosingBreak(line));
    showNewestOutcome();
}

void QmyParmDialog::appendEcho(const QString& line) {
    ui->textBrowser->appendPlainText(withoutClosingBreak(line));
}

void QmyParmDialog::showNewestOutcome() {
    // Also when the engineer had scrolled back: the newest outcome is what was just asked for.
    QScrollBar* scrollBar = ui->textBrowser_outcomes->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
}

void QmyParmDialog::showVersion(const QString& version) {
    ui->label_version->setText(tr("固件版本：%1").arg(version));
    ui->label_version->show();
}

void QmyParmDialog::showSettingMode(bool entered) {
    // Only the confirmed state changes here; settingMode keeps what the user last requested.
    settingModeEntered = entered;
    setCodeTexts();
}

void QmyParmDialog::setAllTab(bool enabled) {
    const QWidgetList controls{ui->plotTab,
                               ui->annTab,
                               ui->replyTab,
                               ui->rf1,
                               ui->rf2,
                               ui->rf3,
                               ui->pushButton_restoreFac,
                               ui->pushButton_saveFac,
                               ui->pushButton_readParm,
                               ui->pushButton_setFac,
                               ui->pushButton_send,
                               ui->lineEdit};
    for (QWidget* control : controls)
        control->setEnabled(enabled);
    // The loop has just enabled this button, so it is switched off again for the plot page.
    // setFactor would send nothing there, because that page's only command, the line width, is
    // skipped.
    if (enabled && ui->tabWidget->currentWidget() == ui->plotTab)
        ui->pushButton_setFac->setEnabled(false);
}

bool QmyParmDialog::isHexEcho() const {
    return ui->radioButton_hex->isChecked();
}

int QmyParmDialog::targetTimeValue() const {
    return ui->spinBox_tarTime->value();
}

QString QmyParmDialog::targetTimeUnit() const {
    return ui->comboBox_timeTarUnit->currentText();
}

// --- the link ---------------------------------------------------------------------------

morvik_Protocol* QmyParmDialog::linkOrComplain() {
    if (protocol && addressUi)
        return protocol;
    MessageBoxes::critical(this, tr("操作错误"), tr("通讯口未打开"));
    return nullptr;
}

int QmyParmDialog::currentAddress() const {
    // The 0 only fills the argument: callers that build a frame without checking first have it
    // turned down by queue, which finds no link.
    return addressUi ? addressUi->value() : 0;
}

bool QmyParmDialog::queue(const QByteArray& frame) {
    morvik_Protocol* link = linkOrComplain();
    if (!link)
        return false;
    if (frame.isEmpty()) {
        // A builder refuses a value that does not fit its field.
        morvik::printDiagnostic("QmyParmDialog::queue", "a frame could not be built");
        return false;
    }
    link->queue(frame);
    return true;
}

// --- setting mode -----------------------------------------------------------------------

void QmyParmDialog::on_pushButton_enterSettingMode_clicked() {
    // The button tells the next step; the main window changes it once the radar confirms.
    requestSettingMode(!settingModeEntered);
}

void QmyParmDialog::requestSettingMode(bool on) {
    if (!linkOrComplain())
        return;
    // Set on the request, before any answer. From here on a page change already acts by the new
    // mode, while the button's text waits for showSettingMode.
    settingMode = on;
    const int address = currentAddress();
    // Entering setting mode means stopping the radar's output, and leaving it means starting the
    // output again.
    queue(on ? morvik_Protocol::frame_StopOutput(address)
             : morvik_Protocol::frame_startOutput(address));
}

// --- reading and writing the current page -----------------------------------------------

void QmyParmDialog::on_pushButton_readParm_clicked() {
    getFactor(ui->tabWidget->currentWidget());
}

void QmyParmDialog::getFactor(QWidget* page) {
    // Checked once up front; otherwise every queue call below would open its own message box.
    morvik_Protocol* link = linkOrComplain();
    if (!link)
        return;
    const int address = currentAddress();
    // The plot page does not go through the binding tables: its shapes live in the wall map and
    // are fetched by requests of their own.
    if (page == ui->plotTab) {
        // The answers draw every shape the radar holds again, with its label; a shape it no
        // longer holds stays empty and unlabelled.
        for (const auto& numbers : std::as_const(*wall_dict)) {
            for (const WallEntry& entry : numbers) {
                entry.outline->clear();
                entry.points->clear();
                entry.label->hide();
            }
        }
        link->getAreaOrLine(address);
        // The width is asked for only the number now in the spin box.
        queue(morvik_Protocol::frame_getLineWidth(address, ui->spinBox_AreaNum->value()));
        applyNumberZeroRule();
        return;
    }
    // A page without an entry gives an empty list, so nothing is queued for it.
    const Commands commands = tabCommand.value(page);
    for (const IntBinding& binding : std::as_const(intUiDict)) {
        if (commands.contains(binding.first))
            queue(morvik_Protocol::frame_ReaedFactor(address, binding.first));
    }
    for (const FloatBinding& binding : std::as_const(floatUiDict)) {
        if (commands.contains(binding.first))
            queue(morvik_Protocol::frame_ReaedFactor(address, binding.first));
    }
}

void QmyParmDialog::on_pushButton_setFac_clicked() {
    setFactor(ui->tabWidget->currentWidget());
}

void QmyParmDialog::setFactor(QWidget* page) {
    if (!linkOrComplain())
        return;
    const int address = currentAddress();
    const Commands commands = tabCommand.value(page);
    for (const IntBinding& binding : std::as_const(intUiDict)) {
        const QByteArray& command = binding.first;
        // The line width goes with an area or a line.
        if (!commands.contains(command) || command == code(CommandKey::LineWidthRead))
            continue;
        const auto* value = static_cast<QSpinBox*>(binding.second.at(0));
        if (command == code(CommandKey::SensitivityRead)) {
            queue(morvik_Protocol::frame_set16BitFactor(
                address, commandCatalogue::writeCodeOf(command), value->value()));
            continue;
        }
        const auto* unit = static_cast<QComboBox*>(binding.second.at(1));
        const auto timeCode = morvik_Protocol::reportTimeCode(value->value(), unit->currentText());
        if (timeCode)
            queue(morvik_Protocol::frame_set16BitFactor(
                address, commandCatalogue::writeCodeOf(command), *timeCode));
    }
    for (const FloatBinding& binding : std::as_const(floatUiDict)) {
        if (commands.contains(binding.first))
            setRfFactor(binding);
    }
}

// --- answers ----------------------------------------------------------------------------

void QmyParmDialog::do_updataUi(const FactorRecord& record) {
    const QByteArray command =
        commandCatalogue::bytes(commandCatalogue::codeOfHexText(record.command));
    for (const IntBinding& binding : std::as_const(intUiDict)) {
        if (binding.first == command) {
            updatUi(binding, record.value);
            return;
        }
    }
    for (const FloatBinding& binding : std::as_const(floatUiDict)) {
        if (binding.first == command) {
            showRfAnswer(binding, record.value.value<QVector<float>>());
            return;
        }
    }
}

void QmyParmDialog::updatUi(const IntBinding& binding, const QVariant& value) {
    const QByteArray& command = binding.first;
    if (command == code(CommandKey::LineWidthRead)) {
        // The number, then the width as little-endian unsigned 16-bit.
        const QByteArray raw = value.toByteArray();
        if (raw.size() >= 3)
            ui->spinBox_width->setValue(uchar(raw.at(1)) | uchar(raw.at(2)) << 8);
        return;
    }
    auto* spinBox = static_cast<QSpinBox*>(binding.second.at(0));
    const uint number = value.toUInt();
    if (command == code(CommandKey::SensitivityRead)) {
        spinBox->setValue(int(qMin(number, uint(spinBox->maximum()))));
        return;
    }
    if (number > kLargestTimeCode) {
        morvik::printDiagnostic(
            "QmyParmDialog::updatUi",
            qPrintable(QStringLiteral("report-time code %1 fits no unit").arg(number)));
        return;
    }
    const uint band = number == 0 ? 0 : (number - 1) / kUnitBand;
    spinBox->setValue(int(number - band * kUnitBand));
    static_cast<QComboBox*>(binding.second.at(1))->setCurrentIndex(int(band));
}

// --- page change, save, factory values, version -----------------------------------------

void QmyParmDialog::on_tabWidget_currentChanged(int index) {
    // Outside setting mode a page change queues no reads and leaves the write button alone.
    if (!settingMode)
        return;
    QWidget* page = ui->tabWidget->widget(index);
    ui->pushButton_setFac->setEnabled(page != ui->plotTab);
    // Changing page ends plot mode, and the return skips the read below.
    if (plotMode) {
        leavePlotMode();
        return;
    }
    getFactor(page);
}

void QmyParmDialog::on_pushButton_saveFac_clicked() {
    // No check for a link is needed here, since queue makes it and tells the user.
    queue(morvik_Protocol::frame_saveFac(currentAddress()));
}

void QmyParmDialog::on_pushButton_restoreFac_clicked() {
    if (MessageBoxes::question(this, tr("恢复出厂值"), tr("是否重置恢复出厂值")))
        queue(morvik_Protocol::frame_RetoreInitFac(currentAddress()));
}

void QmyParmDialog::on_pushButton_getVersion_clicked() {
    queue(morvik_Protocol::frame_getVersion(currentAddress()));
}

// --- the command window -----------------------------------------------------------------

void QmyParmDialog::on_pushButton_send_clicked() {
    if (!settingMode)
        return;
    // The text is compared whole and with its case, so extra spaces or capitals match nothing and
    // the entry is ignored.
    const QString text = ui->lineEdit->text();
    if (text == QLatin1String("ka vu"))
        showRfPages();
    else if (text == QLatin1String("off rf"))
        hideRfPages();
    else if (text == QLatin1String("+"))
        emit increaseTime(true);
    else if (text == QLatin1String("-"))
        emit increaseTime(false);
}

void QmyParmDialog::showRfPages() {
    // Shown once; a repeated keyword adds nothing.
    if (ui->tabWidget->indexOf(ui->rf1) >= 0)
        return;
    ui->tabWidget->addTab(ui->rf1, QStringLiteral("Rf_Profile"));
    ui->tabWidget->addTab(ui->rf2, QStringLiteral("Rf_Cfar"));
    ui->tabWidget->addTab(ui->rf3, QStringLiteral("Rf_Frame"));
    ui->pushButton_resetRf->show();
}

void QmyParmDialog::hideRfPages() {
    // The pages stay built, owned by the dialog, for the next "ka vu".
    for (QWidget* page : {ui->rf3, ui->rf2, ui->rf1}) {
        // Looked up afresh for each page, because removing a tab shifts the ones after it. A page
        // that is not shown gives -1 and is passed over, so hiding twice does no harm.
        const int index = ui->tabWidget->indexOf(page);
        if (index >= 0)
            ui->tabWidget->removeTab(index);
    }
    ui->pushButton_resetRf->hide();
}

void QmyParmDialog::on_pushButton_Clear_clicked() {
    ui->textBrowser->clear();
}

// --- closing ----------------------------------------------------------------------------

void QmyParmDialog::closeEvent(QCloseEvent* event) {
    // Only hides: setting mode and plot mode stay as they are.
    dropSelection();
    QDialog::closeEvent(event);
}

void QmyParmDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A hidden log is laid out only now: what came while the dialog was closed is in view.
    showNewestOutcome();
}

void QmyParmDialog::reject() {
    // Esc comes straight here, while closing the window goes through closeEvent, whose base
    // version calls reject() on a visible dialog. dropSelection can therefore run twice in one
    // close and must tolerate having nothing selected.
    dropSelection();
    QDialog::reject();
}
