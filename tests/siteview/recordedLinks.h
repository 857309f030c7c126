#pragma once

#include "siteLinks.h"

#include <QPair>
#include <QVector>

// The site's links as a window sees them, without radars: frames queued are kept, records are
// emitted by the test.
class RecordedLinks : public SiteLinks {
    Q_OBJECT
public:
    using SiteLinks::SiteLinks;

    void start() override {}
    bool queue(int radar, const QByteArray& frame) override {
        if (open)
            queued.append({radar, frame});
        return open;
    }
    bool isOnline(int) const override { return open; }

    bool open = true;
    QVector<QPair<int, QByteArray>> queued;
};
