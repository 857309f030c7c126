// The live view takes over the form's boxes, and follows a change of language.

#include "liveView.h"

#include "plot_view.h"
#include "radarsOnLink.h"

#include <QEvent>
#include <QGroupBox>

#include <utility>

LiveView::LiveView(QWidget* parent)
    : QWidget(parent) {}

void LiveView::takeOver(const FormParts& parts, RadarChooser* chooser) {
    countsBox = parts.countsBox;
    labelList = parts.countLabels;
    set_Chart(parts.plotBox, parts.plotLayout);
    set_TargetTable(parts.table);
    radarsOnLink = new RadarsOnLink(chooser, this);
    radarsOnLink->countLabels().setLabels(labelList);
    connect(radarsOnLink, &RadarsOnLink::shownRadarsChanged, this, &LiveView::followShownRadars);
    // What the table holds is another radar's: it fills again from the shown radar's next report.
    connect(radarsOnLink, &RadarsOnLink::shownRadarReplaced, this, [this] {
        targetTable.blankRows(0);
        tableBlank = true;
    });
    connect(Plot_View, &plot_view::PointChange, walls_, &WallLayer::do_plot_point);
    connect(Plot_View, &plot_view::CursorMove, walls_, &WallLayer::do_plot_wall2);
}

void LiveView::setSources(LiveViewSources given) {
    sources = std::move(given);
    walls_->setSources(sources);
}

void LiveView::changeEvent(QEvent* event) {
    // The window's form has given the counts box its own title again by now: a widget hears of
    // a new language after its parent.
    if (event->type() == QEvent::LanguageChange && radarsOnLink) {
        walls_->nameWallsAgain();
        followShownRadars();
    }
    QWidget::changeEvent(event);
}
