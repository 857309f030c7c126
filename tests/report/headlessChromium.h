#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// Debian's chromium, headless, as the tests' browser: a page rendered with networking off (every
// host unresolvable, every connection sent to a closed proxy), so that what shows came from the
// page alone.
class HeadlessChromium {
public:
    // Empty when chromium is not installed.
    static QString executable();

    // The page's DOM after rendering; empty when chromium fails.
    static QByteArray renderedDom(const QString& page);
    // A screenshot of the page at `size` into `png`; false when chromium fails.
    static bool screenshot(const QString& page, const QString& png, QSize size);
};
