/*
 * Checks the gateway's settings, connects to the MQTT broker and then relays a site's radars to it
 * until it is stopped. The calls must come in the order parse, useSite, start: the first two fill
 * `settings`, which start hands to the gateway. The radars' links wait for the gateway's ready
 * signal, so none is opened for a broker that does not accept. Stopping takes the reverse path,
 * radars first and gateway second, and the gateway's finished signal then ends the command.
 */
#include "gatewayCommand.h"

#include "ctlArguments.h"
#include "ctlExit.h"
#include "gatewayRadars.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kDiscoveryOption = QStringLiteral("--ha-discovery");
const QString kDefaultDiscoveryPrefix = QStringLiteral("homeassistant");
// Where the password comes from when no file is given; never the command line, which any user
// of the machine can read.
const char* const kPasswordVariable = "MORVIK_MQTT_PASSWORD";

// --ha-discovery takes its prefix only as --ha-discovery=PREFIX, which QCommandLineParser cannot
// read: it is taken out of the words first. Returns the prefix, empty when not asked for.
QString takeDiscoveryOption(QStringList& words, QString& error) {
    QString prefix;
    // Erasing returns the position of the next word, so the iterator advances by hand only past
    // words that stay. When the option is given more than once, the last prefix counts.
    for (auto word = words.begin(); word != words.end();) {
        if (*word == kDiscoveryOption) {
            prefix = kDefaultDiscoveryPrefix;
        } else if (word->startsWith(kDiscoveryOption + QLatin1Char('='))) {
            // The option and its equals sign are 15 characters, so "--ha-discovery=ha" leaves
            // "ha". The characters + and # are wildcards in MQTT topic filters and may not stand
            // in a topic that is published to.
            prefix = word->mid(kDiscoveryOption.size() + 1);
            if (prefix.isEmpty() || prefix.contains(QLatin1Char('+')) ||
                prefix.contains(QLatin1Char('#')))
                error = QStringLiteral("--ha-discovery=PREFIX needs a prefix without + or #");
        } else {
            ++word;
            continue;
        }
        word = words.erase(word);
    }
    return prefix;
}

} // namespace

QString GatewayCommand::parse(const QStringList& arguments) {
    QStringList words = arguments;
    QString error;
    settings.discoveryPrefix = takeDiscoveryOption(words, error);
    if (!error.isEmpty())
        return error;
    QCommandLineParser parser;
    const QCommandLineOption mqttOption(QStringLiteral("mqtt"), QString(), QStringLiteral("URL"));
    const QCommandLineOption passwordOption(QStringLiteral("password-file"), QString(),
                                            QStringLiteral("F"));
    const QCommandLineOption caOption(QStringLiteral("cafile"), QString(), QStringLiteral("F"));
    parser.addOptions({mqttOption, passwordOption, caOption});
    if (error = ctlArguments::parseWords(parser, words); !error.isEmpty())
        return error;
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("takes no arguments but --mqtt URL, --password-file F, --cafile F "
                              "and --ha-discovery[=PREFIX]");
    if (!parser.isSet(mqttOption))
        return QStringLiteral("needs --mqtt mqtt[s]://[USER@]HOST[:PORT]/PREFIX");
    settings.url = MqttUrl::parse(parser.value(mqttOption), &error);
    if (!error.isEmpty())
        return QStringLiteral("--mqtt: ") + error;
    settings.caFile = parser.value(caOption);
    // A CA file only has a use when the connection is made over TLS, so with a plain URL it is
    // refused rather than silently ignored.
    if (!settings.caFile.isEmpty() && !settings.url.tls)
        return QStringLiteral("--cafile goes with an mqtts:// URL");
    // Tested here so that a wrong path is a usage error before anything connects.
    if (!settings.caFile.isEmpty() && !QFileInfo(settings.caFile).isReadable())
        return QStringLiteral("--cafile: %1 cannot be read").arg(settings.caFile);
    // Comes last because it compares the password with the user from the parsed URL.
    return readPassword(parser.value(passwordOption));
}

QString GatewayCommand::readPassword(const QString& passwordFile) {
    if (!passwordFile.isEmpty()) {
        // A file named on the command line wins over the environment variable, which is then not
        // read for the password.
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("--password-file: %1 cannot be read").arg(passwordFile);
        // The first line, without its line end.
        settings.password = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
        // Takes care of files with Windows line ends: "abc" followed by a carriage return and a
        // line feed gives "abc".
        settings.password.remove(QLatin1Char('\r'));
    } else {
        settings.password = qEnvironmentVariable(kPasswordVariable);
    }
    // What counts is that a source was given, not what it held, so an empty password is still a
    // password.
    const bool hasPassword =
        !passwordFile.isEmpty() || qEnvironmentVariableIsSet(kPasswordVariable);
    if (hasPassword && settings.url.user.isEmpty())
        return QStringLiteral("a password needs a user: mqtt://USER@HOST/PREFIX");
    if (!hasPassword && !settings.url.user.isEmpty())
        return QStringLiteral("the user %1 needs a password: --password-file F or %2")
            .arg(settings.url.user, QLatin1String(kPasswordVariable));
    return QString();
}

QString GatewayCommand::useSite(const Site& loaded) {
    site = loaded;
    settings.siteName = site.name;
    // The runner has already applied --only to the site, so the names are those of the radars that
    // will run.
    for (const SiteRadar& radar : qAsConst(site.radars))
        settings.radarNames.append(radar.name);
    settings.version = QCoreApplication::applicationVersion();
    return QString();
}

void GatewayCommand::start(CtlContext& running) {
    // Only the pointer is kept, so the context must outlive the command's run; the handlers below
    // print through it.
    context = &running;
    gateway = new MqttGateway(settings, this);
    connect(gateway, &MqttGateway::ready, this, &GatewayCommand::openLinks);
    connect(gateway, &MqttGateway::failed, this, [this](const QString& reason) {
        context->printError(reason);
        emit finished(ctlExit::Unreachable);
    });
    connect(gateway, &MqttGateway::logged, this,
            [this](const QString& line) { context->printProgress(line); });
    connect(gateway, &MqttGateway::finished, this, &GatewayCommand::finish);
    gateway->start(context->timeoutSeconds * 1000);
}

void GatewayCommand::openLinks() {
    // From here on stop has to wind up an accepted connection instead of giving up a pending one.
    running = true;
    radars = new GatewayRadars(site, *gateway, context->timeoutSeconds * 1000, this);
    connect(radars, &GatewayRadars::logged, this,
            [this](const QString& line) { context->printProgress(line); });
    radars->start();
    context->printProgress(QStringLiteral("gateway: %1 radars on %2 links to %3:%4/%5")
                               .arg(site.radars.size())
                               .arg(radars->linkCount())
                               .arg(settings.url.host)
                               .arg(settings.url.port)
                               .arg(settings.url.prefix));
}

void GatewayCommand::interrupt() {
    stop();
}

void GatewayCommand::stop() {
    // A repeated stop must not delete the radars or finish the gateway a second time.
    if (stopping)
        return;
    stopping = true;
    if (!running) {
        // Cuts every connection from the gateway to this command, so that a late ready cannot open
        // links and a late failure cannot emit finished again.
        gateway->disconnect(this);
        context->printError(QStringLiteral("interrupted before the MQTT broker accepted"));
        emit finished(ctlExit::Unreachable);
        return;
    }
    // No more records; the radars go offline.
    delete radars;
    radars = nullptr;
    // The command is not done yet: finish below runs on the gateway's signal, and only then are
    // the counts printed and the exit code given.
    gateway->finish(context->timeoutSeconds * 1000);
}

void GatewayCommand::finish() {
    context->printProgress(QStringLiteral("gateway: %1 records published, %2 not")
                               .arg(gateway->recordsPublished())
                               .arg(gateway->recordsUnpublished()));
    emit finished(ctlExit::Done);
}
