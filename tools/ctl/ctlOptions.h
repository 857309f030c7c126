#pragma once

#include <QString>
#include <QStringList>

// morvik-ctl's global options and the command they pick, as read from the command line.
struct CtlOptions {
    QString connect;        // --connect URL
    int address = 1;        // --address N
    int timeoutSeconds = 5; // --timeout S
    QString site;           // --site FILE: the command runs on each radar of the site
    QStringList only;       // --only NAME,...: those radars of the site only
    QString command;        // the first positional word
    QStringList commandArguments;
};

// The outcome of reading the command line: the options, or a text to print and an exit code.
struct CtlOptionsReading {
    CtlOptions options;
    // --help or --version: this text goes to standard output and the tool ends with 0.
    QString answer;
    // A usage error: this line goes to standard error and the tool ends with 2.
    QString error;
};

CtlOptionsReading readCtlOptions(const QStringList& arguments);
