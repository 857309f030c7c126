/*
 * Builds the help page of a single command from two sources joined by the command's name. The
 * synopsis and purpose come from the usage text in the command table, cut in two at its first
 * colon and blank; the options and the example come from a hash kept here. The caller says whether
 * the command needs a link, because that answer belongs to the command object and not to its table
 * entry. Sections without text are left out, so a command with no entry in the hash still gets a
 * usage line and its purpose.
 */
#include "ctlHelp.h"

#include "ctlCommands.h"

#include <QHash>

namespace {

// A command's own options, one "  OPTION  meaning" line each, and one example.
struct CommandHelp {
    // Every line, the last included, ends with a newline, because the page appends this text as it
    // is. Empty for a command without options of its own.
    QString options;
    // Holds no newline at the end and no indent: the page adds both.
    QString example;
};

// Filled on the first call. The order of the entries has no effect, since they are only looked up
// by name; a key must equal the name in the command table, or its texts are never found.
const QHash<QString, CommandHelp>& commandHelps() {
    static const QHash<QString, CommandHelp> helps{
        {QStringLiteral("info"),
         {QStringLiteral("  --json  one JSON object on one line instead of lines of text\n"),
          QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 info --json")}},
        {QStringLiteral("watch"),
         {QStringLiteral("  --seconds S          stop after S seconds (default: at Ctrl-C)\n"
                         "  --format jsonl|csv   one JSON object per record (default) or CSV rows\n"
                         "  --mqtt mqtt://HOST:PORT/PREFIX\n"
                         "                       publish to PREFIX/<address>/<kind> instead of "
                         "printing\n"),
          QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 watch --seconds 60 "
                         "--format csv")}},
        {QStringLiteral("gateway"),
         {QStringLiteral("  --mqtt mqtt[s]://[USER@]HOST[:PORT]/PREFIX\n"
                         "                          the broker; topics PREFIX/<name>/...\n"
                         "  --password-file F       the password of USER (else "
                         "MORVIK_MQTT_PASSWORD)\n"
                         "  --cafile F              mqtts: trust these certificates (default: "
                         "the system's)\n"
                         "  --ha-discovery[=PREFIX] announce the radars to Home Assistant "
                         "(default: homeassistant)\n"),
          QStringLiteral("morvik-ctl --site /etc/morvik/hall-b.json gateway --mqtt "
                         "mqtts://gateway@broker.example/building/hall-b --ha-discovery")}},
        {QStringLiteral("record"),
         {QStringLiteral("  --seconds S  stop after S seconds (default: at Ctrl-C)\n"
                         "  --db FILE    the new run database (default: a run file named after "
                         "now)\n"),
          QStringLiteral("morvik-ctl --connect tcp-server://0.0.0.0:4080 --timeout 60 record "
                         "--seconds 3600 --db hall.db")}},
        {QStringLiteral("export"),
         {QStringLiteral("  --out DIR             the directory to write into (made when "
                         "missing)\n"
                         "  --format csv|jsonl    CSV files (default) or JSON lines\n"),
          QStringLiteral("morvik-ctl export hall.db --out hall --format jsonl")}},
        {QStringLiteral("restart"),
         {QString(), QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 restart")}},
        {QStringLiteral("save"),
         {QString(), QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 save")}},
        {QStringLiteral("factory-reset"),
         {QStringLiteral("  --yes  confirms it: the radar's settings are lost\n"),
          QStringLiteral("morvik-ctl --connect 'serial:/dev/ttyUSB0?baud=921600' --address 3 "
                         "factory-reset --yes")}},
        {QStringLiteral("wifi-restore"),
         {QString(), QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 wifi-restore")}},
        {QStringLiteral("report-time"),
         {QString(), QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 report-time "
                                    "statistics 5 s")}},
        {QStringLiteral("sensitivity"),
         {QString(), QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 sensitivity 3")}},
        {QStringLiteral("config"),
         {QStringLiteral("  --rf       save: the RF tables too; apply: write the file's RF tables\n"
                         "  --force    save: write over a file that exists\n"
                         "  --persist  apply: have the radar save what was written\n"
                         "  --dry-run  apply: print what would be written, write nothing\n"),
          QStringLiteral("morvik-ctl --connect tcp://192.168.1.51:4080 config apply hall-a.json "
                         "--persist")}},
        {QStringLiteral("report"),
         {QStringLiteral("  -o REPORT.html  the page to write\n"
                         "  --config FILE   show this configuration instead of the recorded "
                         "one\n"),
          QStringLiteral("morvik-ctl report hall.db -o hall.html")}},
        {QStringLiteral("upgrade"),
         {QString(), QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 upgrade "
                                    "radar-3.3.0.bin 2>>upgrade.log")}},
        {QStringLiteral("shape"),
         {QStringLiteral("  --points X,Y ...  the corners of an area (4) or the ends of a line "
                         "(2), in metres\n"
                         "  --width DM        the width in decimetres, 1 to 30 (default: the "
                         "radar's)\n"),
          QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 shape 0 area --points "
                         "-1.5,2 1.5,2 1.5,4 -1.5,4 --width 5")}},
        {QStringLiteral("site"),
         {QString(), QStringLiteral("morvik-ctl site check hall-b.json && morvik-ctl --site "
                                    "hall-b.json info")}},
        {QStringLiteral("release"),
         {QString(), QStringLiteral("morvik-ctl --connect tcp://192.168.1.50:4080 release")}},
    };
    return helps;
}

} // namespace

// For the usage "restart: restarts the radar" with a link needed, the page starts with "Usage:
// morvik-ctl --connect URL [--address N] [--timeout S] restart", then a blank line and "Restarts
// the radar."
QString ctlCommandHelp(const CtlCommandEntry& entry, bool needsLink) {
    const int colon = entry.usage.indexOf(QStringLiteral(": "));
    const QString synopsis = entry.usage.left(colon);
    const QString purpose = entry.usage.mid(colon + 2);
    // The parentheses around the conditional are needed, as + binds tighter than ?:. The purpose
    // gets its capital and its full stop here, so the table's texts start in lower case and end
    // without a stop, which lets them follow a colon in the command list.
    QString page =
        QStringLiteral("Usage: morvik-ctl ") +
        (needsLink ? QStringLiteral("--connect URL [--address N] [--timeout S] ") : QString()) +
        synopsis + QStringLiteral("\n\n") + purpose.left(1).toUpper() + purpose.mid(1) +
        QStringLiteral(".\n");
    // For a name that is not in the hash, value() returns a CommandHelp with two empty strings,
    // and the tests below then drop both sections.
    const CommandHelp help = commandHelps().value(entry.name);
    if (!help.options.isEmpty())
        page += QStringLiteral("\nOptions:\n") + help.options;
    // Commands that work without a link, such as those on a recorded file, do not get this hint.
    if (needsLink)
        page += QStringLiteral("\nThe global options --connect, --address and --timeout may also "
                               "follow the command\n(morvik-ctl --help tells more).\n");
    if (!help.example.isEmpty())
        page += QStringLiteral("\nExample:\n  ") + help.example + QLatin1Char('\n');
    return page;
}
