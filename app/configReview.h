#pragma once

#include "chartClasses.h"
#include "myDialogConfigDiff.h"
#include "radarConfig.h"
#include "radarConfigurator.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class CommandLink;
class QWidget;
class RadarSession;
class ShapePreview;

// The radar's configuration as files, for the window: saving what the radar holds, and
// reviewing a file against the radar in the dialog "配置差异", with the file's shapes dashed on
// the chart while it is open, writing the rows the engineer keeps and saving them in the radar.
// The radar is read and written through the session; what goes wrong is told in a box.
class ConfigReview : public QObject {
    Q_OBJECT
public:
    ConfigReview(RadarSession& session, const CommandLink& link, QChart& chart, QWidget& window);
    ~ConfigReview() override;

    // Reads the radar (with its RF tables when asked) and saves what it holds in the file.
    void saveRadarConfig(const QString& path, bool withRf);
    // Checks the file; a bad one is named in a box and the radar is left alone. Otherwise reads
    // the radar and opens "配置差异".
    void reviewFile(const QString& path);
    // The same with a file checked already.
    void review(const RadarConfig& file, const QString& path);
    // Reviews the file as soon as a link has opened (the console's start-up option).
    void reviewWhenLinkOpens(const RadarConfig& file, const QString& path);
    // A link has become current; the information burst is queued already.
    void linkOpened();

    // The dialog "配置差异" while it is open.
    QmyDialogConfigDiff* diffDialog() const { return dialog; }
    const ShapePreview* preview() const { return shapePreview.get(); }
    // The configuration last read from a radar, if any.
    const std::optional<RadarConfig>& lastRead() const { return lastReadConfig; }

signals:
    // "配置差异" has opened.
    void diffShown();

private:
    // A configurator for the open link, or null (after telling the user) when the link is
    // closed or a read or write is under way.
    RadarConfigurator* startWork();
    void endWork();
    void showFailure(const QString& reason);
    void showDifferences(const RadarConfig& radar, const RadarConfig& file, const QString& path);
    void apply(const RadarConfig& file, const QStringList& keys);
    void showApplied(const QList<RadarConfigurator::FieldResult>& results);
    void saveInRadar();

    RadarSession& session;
    const CommandLink& link;
    QChart& chart;
    QWidget& window;
    QPointer<RadarConfigurator> configurator; // the read or write under way
    QPointer<QmyDialogConfigDiff> dialog;
    std::unique_ptr<ShapePreview> shapePreview;
    struct PendingReview {
        RadarConfig file;
        QString path;
    };
    std::optional<PendingReview> pendingReview;
    std::optional<RadarConfig> lastReadConfig;
};
