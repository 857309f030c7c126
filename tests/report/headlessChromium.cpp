/*
 * Runs the installed chromium once per request and hands back what it produced. Both renderers go
 * through runChromium, which adds the shared flags and turns a local path into a file URL;
 * renderedDom takes the DOM from standard output, while screenshot ignores that output and looks
 * for the picture file instead.
 */
#include "headlessChromium.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

constexpr int kChromiumTimeoutMs = 120000;

QByteArray runChromium(const QString& page, const QStringList& what) {
    // Declared before the process and so destroyed after it: the profile directory is removed only
    // once chromium is gone.
    QTemporaryDir profile; // parallel runs share nothing
    QProcess chromium;
    chromium.start(HeadlessChromium::executable(),
                   QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                               QStringLiteral("--disable-gpu"),
                               QStringLiteral("--user-data-dir=") + profile.path(),
                               QStringLiteral("--proxy-server=127.0.0.1:9"),
                               QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND")} +
                       what + QStringList{QUrl::fromLocalFile(page).toString()});
    // Also false when chromium could not be started, so an empty executable path ends here with an
    // empty result.
    if (!chromium.waitForFinished(kChromiumTimeoutMs)) {
        chromium.kill();
        chromium.waitForFinished();
        return QByteArray();
    }
    if (chromium.exitStatus() != QProcess::NormalExit || chromium.exitCode() != 0)
        return QByteArray();
    return chromium.readAllStandardOutput();
}

} // namespace

QString HeadlessChromium::executable() {
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

QByteArray HeadlessChromium::renderedDom(const QString& page) {
    return runChromium(page, {QStringLiteral("--dump-dom")});
}

bool HeadlessChromium::screenshot(const QString& page, const QString& png, QSize size) {
    runChromium(page, {QStringLiteral("--screenshot=") + png,
                       QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height())});
    return QFile::exists(png);
}
