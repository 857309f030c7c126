/*
 * Reads the radar's configuration to save or compare it, and writes back the rows chosen in the
 * dialog. Each operation gets a fresh configurator from startWork, connects its own handler and
 * then starts the read or write; the handler calls endWork before it does anything else. The
 * configurator pointer doubles as the busy mark, so one operation runs at a time. Files and keys
 * are copied into the handlers, because the results arrive after the calling method has returned.
 */
#include "configReview.h"

#include "MessageBoxes.h"
#include "commandLink.h"
#include "morvik_protocol.h"
#include "myDialogConfigDiff.h"
#include "radarSession.h"
#include "shapePreview.h"

namespace {

QVector<ConfigDiffRow> diffRows(const QList<ConfigDifference>& differences) {
    QVector<ConfigDiffRow> rows;
    for (const ConfigDifference& difference : differences)
        rows.append({difference.key, difference.label, difference.radarText, difference.fileText});
    return rows;
}

// Unused slots are skipped but the others keep their slot number: with only slots 0 and 2 filled,
// the result has two entries, numbered 0 and 2.
QVector<PreviewShape> previewShapes(const RadarConfig& config) {
    QVector<PreviewShape> shapes;
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        const ConfigShape& shape = config.shapes[static_cast<std::size_t>(number)];
        if (shape.kind == ConfigShape::Kind::None)
            continue;
        const QList<QPointF> points = shape.pointsMetres();
        shapes.append({number, shape.kind == ConfigShape::Kind::Area,
                       QVector<QPointF>(points.begin(), points.end())});
    }
    return shapes;
}

QString outcomeWord(RadarConfigurator::Outcome outcome) {
    using Outcome = RadarConfigurator::Outcome;
    switch (outcome) {
    case Outcome::Verified:
        return ConfigReview::tr("已核对");
    case Outcome::Unchanged:
        return ConfigReview::tr("无需写入");
    case Outcome::Refused:
        return ConfigReview::tr("被拒绝");
    case Outcome::NotWritten:
        return ConfigReview::tr("未写入");
    case Outcome::Mismatch:
        return ConfigReview::tr("读回不符");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new outcome lacks a word.
    return QString();
}

} // namespace

// The window is the QObject parent and deletes this object. The session, link and chart are held
// by reference and must outlive their use here.
ConfigReview::ConfigReview(RadarSession& session, const CommandLink& link, QChart& chart,
                           QWidget& window)
    : QObject(&window)
    , session(session)
    , link(link)
    , chart(chart)
    , window(window) {}

// Defined here, where ShapePreview is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
ConfigReview::~ConfigReview() = default;

RadarConfigurator* ConfigReview::startWork() {
    if (!link.isOpen()) {
        MessageBoxes::critical(&window, tr("操作错误"), tr("通讯口未打开"));
        return nullptr;
    }
    // Non-null from the creation below until endWork clears it, which is why each handler that
    // finishes an operation must call endWork.
    if (configurator) {
        MessageBoxes::critical(&window, tr("操作错误"), tr("上一次配置读写尚未结束"));
        return nullptr;
    }
    configurator = new RadarConfigurator(session, *link.protocol(), link.address(), this);
    connect(configurator, &RadarConfigurator::failed, this, &ConfigReview::showFailure);
    // Connected before the caller adds its own handler. Qt runs slots in the order of connection,
    // so lastReadConfig is already up to date when the caller's handler runs.
    connect(configurator, &RadarConfigurator::readFinished, this,
            [this](const RadarConfig& held) { lastReadConfig = held; });
    return configurator;
}

void ConfigReview::endWork() {
    // Its signal is still being delivered.
    if (configurator)
        configurator->deleteLater();
    // Deletion waits for the event loop, but the pointer is cleared at once so that startWork can
    // accept new work immediately.
    configurator.clear();
}

void ConfigReview::showFailure(const QString& reason) {
    // Comes before the box, which may wait for a click; the failed operation no longer counts as
    // under way meanwhile.
    endWork();
    if (dialog)
        dialog->showFailure(reason);
    MessageBoxes::critical(&window, tr("配置读写失败"), reason);
}

void ConfigReview::saveRadarConfig(const QString& path, bool withRf) {
    RadarConfigurator* reader = startWork();
    if (!reader)
        return;
    connect(reader, &RadarConfigurator::readFinished, this, [this, path](const RadarConfig& held) {
        endWork();
        const QString error = saveConfigFile(path, held);
        if (error.isEmpty())
            MessageBoxes::information(&window, tr("完成"), tr("配置已保存"));
        else
            MessageBoxes::critical(&window, tr("配置保存失败"), error);
    });
    // Started after the handler is connected, so that no result can be missed.
    reader->read(withRf);
}

void ConfigReview::reviewFile(const QString& path) {
    const ConfigLoad load = loadConfigFile(path);
    if (!load.error.isEmpty()) {
        MessageBoxes::critical(&window, tr("配置文件错误"), load.error);
        return;
    }
    review(load.config, path);
}

void ConfigReview::review(const RadarConfig& file, const QString& path) {
    RadarConfigurator* reader = startWork();
    if (!reader)
        return;
    // The file is captured by value, since the caller's object may be gone when the read finishes.
    connect(reader, &RadarConfigurator::readFinished, this,
            [this, file, path](const RadarConfig& held) {
                endWork();
                showDifferences(held, file, path);
            });
    // The RF tables are read only when the file has some to compare with.
    reader->read(file.rf.has_value());
}

void ConfigReview::reviewWhenLinkOpens(const RadarConfig& file, const QString& path) {
    // A file that is still waiting is replaced; only the latest is reviewed.
    pendingReview = PendingReview{file, path};
}

void ConfigReview::linkOpened() {
    if (!pendingReview || !link.isOpen())
        return;
    const PendingReview pending = *pendingReview;
    // Cleared before the review starts, so that a link opened later does not start the same review
    // again. The local copy keeps the file alive for the call.
    pendingReview.reset();
    review(pending.file, pending.path);
}

void ConfigReview::showDifferences(const RadarConfig& radar, const RadarConfig& file,
                                   const QString& path) {
    // The old dialog must close before the new preview is made: its finished handler resets
    // shapePreview and would otherwise remove the new shapes.
    if (dialog)
        dialog->close();
    dialog = new QmyDialogConfigDiff(&window);
    // Once the closed dialog is deleted, the QPointer becomes null by itself, and the checks of
    // dialog in the other methods rely on that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileName(path);
    dialog->setRows(diffRows(diffConfigs(radar, file)));
    connect(dialog, &QmyDialogConfigDiff::applyRequested, this,
            [this, file](const QStringList& keys) { apply(file, keys); });
    connect(dialog, &QmyDialogConfigDiff::saveToRadarRequested, this, &ConfigReview::saveInRadar);
    // The file's shapes are shown for as long as the engineer compares.
    connect(dialog, &QDialog::finished, this, [this] { shapePreview.reset(); });
    shapePreview = std::make_unique<ShapePreview>(&chart, previewShapes(file));
    // Returns at once, unlike exec(), so diffShown is emitted while the dialog is open.
    dialog->open();
    emit diffShown();
}

void ConfigReview::apply(const RadarConfig& file, const QStringList& keys) {
    RadarConfigurator* writer = startWork();
    if (!writer)
        return;
    // The progress and row handlers are bound to the dialog and end with it. The applied handler
    // below is bound to this object instead, so endWork still runs when the dialog was closed
    // during the write.
    connect(writer, &RadarConfigurator::progressed, dialog, &QmyDialogConfigDiff::showProgress);
    connect(writer, &RadarConfigurator::fieldJudged, dialog,
            [this](const QString& key, RadarConfigurator::Outcome outcome) {
                dialog->showFieldOutcome(key, outcomeWord(outcome));
            });
    connect(writer, &RadarConfigurator::applied, this,
            [this](const QList<RadarConfigurator::FieldResult>& results) {
                endWork();
                showApplied(results);
            });
    writer->apply(file, keys, false);
}

void ConfigReview::showApplied(const QList<RadarConfigurator::FieldResult>& results) {
    if (!dialog)
        return;
    using Outcome = RadarConfigurator::Outcome;
    int written = 0;
    int verified = 0;
    int refused = 0;
    for (const RadarConfigurator::FieldResult& result : results) {
        // A mismatch counts as written but not as verified. Two verified rows, one mismatch and
        // one refusal give 3, 2 and 1; unchanged and unwritten rows add to none of the counts.
        written += result.outcome == Outcome::Verified || result.outcome == Outcome::Mismatch;
        verified += result.outcome == Outcome::Verified;
        refused += result.outcome == Outcome::Refused;
    }
    dialog->showSummary(written, verified, refused);
}

void ConfigReview::saveInRadar() {
    // The window tells the radar's answer as it does for "保存参数".
    if (!session.queue(morvik_Protocol::frame_saveFac(link.address())))
        MessageBoxes::critical(&window, tr("操作错误"), tr("通讯口未打开"));
}
