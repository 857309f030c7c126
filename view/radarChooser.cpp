/*
 * Shows the radars it is given as combo box entries and passes on the user's pick. A pick by
 * itself changes nothing here: the current entry moves once showRadars brings another chosen
 * address. showRadars rebuilds the entries when an address, a family or the chosen radar differs,
 * and otherwise rewrites their texts alone. listed_ and the entries match index by index, which
 * both text loops rely on.
 */
#include "radarChooser.h"

#include "radarColors.h"

#include <QEvent>
#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int kSwatchSide = 10;

QIcon swatch(int family) {
    QPixmap image(kSwatchSide, kSwatchSide);
    // A negative family stays transparent, since radarFamilyColor would give it the first colour
    // of the colour table.
    image.fill(family < 0 ? QColor(Qt::transparent) : radarFamilyColor(family));
    return QIcon(image);
}

template <typename Entries> bool sameAddresses(const Entries& a, const Entries& b) {
    // Lists of different lengths are unequal. The rates are left out, as a new rate needs only a
    // new text.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.radar.address == y.radar.address && x.family == y.family;
    });
}

} // namespace

RadarChooser::RadarChooser(QWidget* parent)
    : QComboBox(parent) {
    setObjectName(QStringLiteral("radarChooser"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setToolTipText();
    hide();
    // activated comes from the user's action, not from setCurrentIndex, so going back to chosen_
    // asks for nothing again.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        const int address = itemData(index).toInt();
        if (address != chosen_)
            emit radarChosen(address);
        // Refused, the radar commanded stays the current entry.
        setCurrentIndex(findData(chosen_));
    });
}

void RadarChooser::showRadars(const QVector<RadarRoster::Radar>& radars,
                              const QVector<int>& families, int chosen) {
    QVector<Entry> listed;
    for (int i = 0; i < radars.size(); ++i)
        listed.append({radars[i], families.value(i, kOneRadar)});
    const bool chosenHeard = std::any_of(radars.begin(), radars.end(), [chosen](const auto& radar) {
        return radar.address == chosen;
    });
    // With radars 1 and 3 heard and 2 chosen, 2 joins the list at rate 0 without a colour.
    if (radars.size() > 1 && !chosenHeard && chosen >= 0)
        listed.append({{quint16(chosen), 0}, kOneRadar});
    std::sort(listed.begin(), listed.end(),
              [](const Entry& a, const Entry& b) { return a.radar.address < b.radar.address; });
    // Must be compared before listed_ and chosen_ take the new values.
    const bool sameEntries = sameAddresses(listed, listed_) && chosen == chosen_;
    listed_ = listed;
    chosen_ = chosen;
    setVisible(radars.size() > 1);
    if (sameEntries) {
        for (int index = 0; index < count(); ++index)
            setItemText(index, entryText(listed_[index].radar));
        return;
    }
    showEntries();
}

void RadarChooser::showEntries() {
    // Clearing and refilling move the current index, which must not reach listeners as a change.
    const QSignalBlocker blocker(this);
    clear();
    for (const Entry& entry : qAsConst(listed_))
        addItem(swatch(entry.family), entryText(entry.radar), int(entry.radar.address));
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
            setItemText(index, entryText(listed_[index].radar));
    }
    QComboBox::changeEvent(event);
}
