#include "radarChooser.h"

#include "radarColors.h"

#include <QEvent>
#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int kSwatchSide = 10;

QIcon swatch(int radarIndex) {
    QPixmap image(kSwatchSide, kSwatchSide);
    image.fill(radarIndex < 0 ? QColor(Qt::transparent) : radarFamilyColor(radarIndex));
    return QIcon(image);
}

bool sameAddresses(const QVector<RadarRoster::Radar>& a, const QVector<RadarRoster::Radar>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.address == y.address; });
}

} // namespace

RadarChooser::RadarChooser(QWidget* parent)
    : QComboBox(parent) {
    setObjectName(QStringLiteral("radarChooser"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setToolTipText();
    hide();
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        const int address = itemData(index).toInt();
        if (address != chosen_)
            emit radarChosen(address);
        // Refused, the radar commanded stays the current entry.
        setCurrentIndex(findData(chosen_));
    });
}

void RadarChooser::showRadars(const QVector<RadarRoster::Radar>& radars, int chosen) {
    QVector<RadarRoster::Radar> listed = radars;
    const bool chosenHeard = std::any_of(radars.begin(), radars.end(), [chosen](const auto& radar) {
        return radar.address == chosen;
    });
    if (radars.size() > 1 && !chosenHeard && chosen >= 0)
        listed.append({quint16(chosen), 0});
    const bool sameEntries = sameAddresses(listed, listed_) && chosen == chosen_;
    listed_ = listed;
    heardCount_ = int(radars.size());
    chosen_ = chosen;
    setVisible(radars.size() > 1);
    if (sameEntries) {
        for (int index = 0; index < count(); ++index)
            setItemText(index, entryText(listed_[index]));
        return;
    }
    showEntries();
}

void RadarChooser::showEntries() {
    const QSignalBlocker blocker(this);
    clear();
    for (int index = 0; index < listed_.size(); ++index) {
        // The radars heard come first, in the roster's order, which gives their families.
        addItem(swatch(index < heardCount_ ? index : kOneRadar), entryText(listed_[index]),
                int(listed_[index].address));
    }
    setCurrentIndex(findData(chosen_));
}

QString RadarChooser::entryText(const RadarRoster::Radar& radar) const {
    return tr("雷达%1  %2/秒").arg(radar.address).arg(radar.reportsPerSecond, 0, 'f', 0);
}

void RadarChooser::setToolTipText() {
    setToolTip(tr("链路上报告的雷达，色块为其轨迹的颜色，后为每秒报告数。\n"
                  "选中的雷达接收所有命令，目标表、区域计数和计数曲线显示它的数据；"
                  "选择另一台雷达不会关闭链路。"));
}

void RadarChooser::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setToolTipText();
        for (int index = 0; index < count(); ++index)
            setItemText(index, entryText(listed_[index]));
    }
    QComboBox::changeEvent(event);
}
