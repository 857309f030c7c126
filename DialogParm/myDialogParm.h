#pragma once

#include "morvik_records.h"
#include "wallDict.h"
#include "windowInterfaces.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QPair>
#include <QPointF>
#include <QPointer>
#include <QSpinBox>
#include <QVector>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class morvik_Protocol;

namespace Ui {
class DialogParm;
}

// The radar parameter dialog: setting mode, the parameter pages read and written through the
// open link's send queue, the area and trigger-line editor and the RF tables. It never touches
// the link itself; the main window sends what it queues and tells it what the radar answered.
class QmyParmDialog : public QDialog, public ParameterWindow {
    Q_OBJECT
public:
    explicit QmyParmDialog(QWidget* parent = nullptr);
    ~QmyParmDialog() override;

    // The main window's shape map and pen pair; both outlive the dialog.
    void setWallDict(WallDict* dict) { wall_dict = dict; }
    void setTempPen(PenPair* pens) { tempPen = pens; }
    // Completes the form once the main window has handed over its parts.
    void initUi();

    // What the main window uses.
    QWidget* widget() override { return this; }
    void setLink(morvik_Protocol* linkProtocol, QSpinBox* linkAddressUi) override;
    bool isSettingMode() const override { return settingMode; }
    bool isPlotMode() const override { return plotMode; }
    void appendLog(const QString& line) override;
    void appendEcho(const QString& line) override;
    void showVersion(const QString& version) override;
    void showSettingMode(bool entered) override;
    void dropSettingModeRequest() override { settingMode = false; }
    void setAllTab(bool enabled) override;
    void readCurrentPage() override { on_pushButton_readParm_clicked(); }
    void leavePlotMode() override;
    AreaLineKey areaOrLine_info() const override;
    bool isPlotArea() const override;
    bool isHexEcho() const override;
    int targetTimeValue() const override;
    QString targetTimeUnit() const override;

    // The log, for whoever needs to look at what it holds.
    QPlainTextEdit* log() const;

public slots:
    // An answer of the radar: fills the controls bound to its command, on any page.
    void do_updataUi(const FactorRecord& record);
    // A shape pressed on the chart becomes the current one (ignored in plot mode).
    void do_changeNumBySeries(const AreaLineKey& key);
    // The vertices of the shape being drawn followed by the cursor.
    void do_UpdataXYByMouse(const QVector<QPointF>& points);
    // The radar has answered an area or line write: accepted it or not.
    void do_SetRestoreFlag(bool accepted);

signals:
    // "+" and "-" of the command window: a longer or shorter display delay.
    void increaseTime(bool up);
    // Plot mode starts for a number without a shape: the receiver creates the empty shape
    // before the emission returns.
    void enterPlotMode(const AreaLineKey& key);
    void exitPlotMode(const AreaLineKey& key);
    // "保存配置…" and "载入配置…" with the file chosen; the RF tables go into a saved file while
    // their pages are shown.
    void saveConfigRequested(const QString& path, bool withRf);
    void loadConfigRequested(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private slots:
    void on_pushButton_enterSettingMode_clicked();
    void on_pushButton_readParm_clicked();
    void on_pushButton_setFac_clicked();
    void on_pushButton_saveFac_clicked();
    void on_pushButton_restoreFac_clicked();
    void on_pushButton_getVersion_clicked();
    void on_pushButton_resetRf_clicked();
    void on_pushButton_send_clicked();
    void on_pushButton_Clear_clicked();
    void on_tabWidget_currentChanged(int index);
    void on_pushButton_saveConfig_clicked();
    void on_pushButton_loadConfig_clicked();

    void on_spinBox_AreaNum_valueChanged(int number);
    void on_checkBox_plotArea_clicked();
    void on_checkBox_plotLine_clicked();
    void on_pushButton_PlotMode_clicked();
    void on_pushButton_Delete_clicked();
    void on_pushButton_Up_clicked();
    void on_pushButton_Down_clicked();
    void on_pushButton_Left_clicked();
    void on_pushButton_Right_clicked();
    void on_pushButton_confirm_clicked();
    void on_pushButton_SetRadarArea_clicked();

private:
    using Commands = QList<QByteArray>;
    // A command read on a page and the controls its answer fills.
    using IntBinding = QPair<QByteArray, QWidgetList>;
    using FloatBinding = QPair<QByteArray, QVector<QLineEdit*>>;

    // --- the dialog as a whole ---
    void buildCommandMaps();
    // Takes the action buttons and what they report out of the scrolled part, under it.
    void keepActionButtonsInSight();
    // The texts set in code, in the current language, and the shortcuts: at construction and on
    // every change of language, after the form's own texts.
    void setCodeTexts();
    void setLineEditValidator();
    void showNewestOutcome();
    // The plot-mode key: the plot-mode button where it can be pressed, else why not.
    void pressPlotModeKey();
    // The open link's protocol object; without one tells the user, as the main window does,
    // and returns null.
    morvik_Protocol* linkOrComplain();
    int currentAddress() const;
    // Asks the radar to stop (on) or start its output; the main window completes the switch.
    void requestSettingMode(bool on);
    // Queues the frame on the open link; false (after telling the user) without one.
    bool queue(const QByteArray& frame);
    void getFactor(QWidget* page);
    void setFactor(QWidget* page);
    void updatUi(const IntBinding& binding, const QVariant& value);
    void showRfPages();
    void hideRfPages();
    bool rfPagesShown() const;
    // A configuration file chosen in the file dialog, or nothing when the engineer cancels.
    QString chooseConfigFile(const QString& title, bool forSaving);

    // --- the area and line editor ---
    WallEntry* shape(const AreaLineKey& key) const;
    AreaLineKey currentShapeKey() const;
    void setPlotIcon(bool plotting);
    void applyNumberZeroRule();
    void changeUiDate(const AreaLineKey& key);
    void fillPointsFromShape(const WallEntry& entry);
    void setPointInfToBlank();
    void setPointText(int pair, const QPointF& point, int decimals);
    void selectShape(const AreaLineKey& key);
    void highlight(const AreaLineKey& key, WallEntry& entry);
    void lastSeriesRestore();
    void dropSelection();
    void enterPlot();
    void restore_lastWall(WallEntry& entry);
    void moveShape(const QPointF& offset);
    // Asks before a shape with vertices off the chart is written; true to write it.
    bool confirmOffTheChart(const WallEntry& entry, const QVector<QPointF>& vertices);
    void writeShape(const AreaLineKey& key, int type, const QVector<QPointF>& vertices);
    void setPen();

    // --- the RF tables ---
    void setRfFactor(const FloatBinding& binding);
    void showRfAnswer(const FloatBinding& binding, const QVector<float>& values);
    // What writing the field sends, or nothing when its text is no number.
    std::optional<float> rfFieldValue(const QLineEdit* field) const;

    Ui::DialogParm* ui;

    bool settingMode = false;        // as last requested by the user
    bool settingModeEntered = false; // as the radar last confirmed it
    bool plotMode = false;
    QPointer<morvik_Protocol> protocol;
    QPointer<QSpinBox> addressUi;
    WallDict* wall_dict = nullptr;
    PenPair* tempPen = nullptr;

    QHash<QWidget*, Commands> tabCommand;
    QVector<IntBinding> intUiDict;
    QVector<FloatBinding> floatUiDict;

    // Editor state.
    bool selectedFlag = false; // a shape has been selected on the chart since the last close
    struct SelectionInfo {
        std::optional<AreaLineKey> key; // the highlighted shape
        QPen ownPen;                    // its outline's pen before the highlight
        QPen highlightPen;
    } last_info;
    // The shape's vertices as the radar holds them: when plot mode was entered, then as the radar
    // accepted a write.
    QVector<QPointF> lastWallPoints;
    std::optional<AreaLineKey> plotKey; // the shape plot mode edits, fixed while it lasts
    struct WrittenShape {
        AreaLineKey key;
        QVector<QPointF> vertices;
    };
    std::optional<WrittenShape> lastWrite; // the shape last queued for the radar in plot mode
    QVector<QPair<QLineEdit*, QLineEdit*>> point;

    // The radar's last answer in each RF field: its float and the text that showed it.
    struct RadarValue {
        float value = 0;
        QString shownText;
    };
    QHash<const QLineEdit*, RadarValue> rfAnswer;
};
