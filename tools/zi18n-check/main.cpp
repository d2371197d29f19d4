// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// zi18n-check: checks translation catalogs the way the library reads them.
#include "catalogchecker.h"
#include "logtext_p.h"
#include "pofile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <optional>

namespace {

const char usage[]
    = "Usage: zi18n-check [--] FILE...\n"
      "Checks the translations of .po files (and of .mo files, through msgunfmt) as\n"
      "ZX6I18n uses them: placeholders, markup, UI markers, plural forms, scripted\n"
      "parts and accelerator markers. Problems are printed as FILE:LINE: error: ...\n"
      "or FILE:LINE: warning: ...; the exit status is 1 when there is an error.\n"
      "Every argument after -- is a file, whatever its name.\n";

struct Arguments
{
    bool help = false;
    QStringList files;
};

// Help before "--" is an option; every other argument is a file.
Arguments parseArguments(const QStringList &arguments)
{
    Arguments parsed;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (optionsEnded)
            parsed.files.append(argument);
        else if (argument == QLatin1String("--"))
            optionsEnded = true;
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            parsed.help = true;
        else
            parsed.files.append(argument);
    }
    return parsed;
}

// A compiled catalog in PO syntax; its lines are those of that text. The
// file name follows "--", so that msgunfmt never takes it for an option,
// and msgunfmt gets no input to wait on.
std::optional<QByteArray> decompiled(const QString &path)
{
    QProcess msgunfmt;
    msgunfmt.setStandardInputFile(QProcess::nullDevice());
    msgunfmt.start(QStringLiteral("msgunfmt"), {QStringLiteral("--"), path});
    if (!msgunfmt.waitForFinished(60000) || msgunfmt.exitStatus() != QProcess::NormalExit
        || msgunfmt.exitCode() != 0)
        return std::nullopt;
    return msgunfmt.readAllStandardOutput();
}

std::optional<QByteArray> contentOf(const QString &path)
{
    if (path.endsWith(QLatin1String(".mo")))
        return decompiled(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The file's name and what a diagnostic quotes of it come from outside:
// escaped, so that each diagnostic is one line and reaches no terminal raw.
void print(const QString &path, const Diagnostic &diagnostic)
{
    const char *severity = diagnostic.severity == Diagnostic::Error ? "error" : "warning";
    std::fprintf(stderr, "%s:%d: %s: %s\n", qPrintable(LogText::escaped(path)), diagnostic.line,
                 severity, LogText::escaped(diagnostic.text).toUtf8().constData());
}

// True when the file has no error.
bool checkFile(const QString &path)
{
    const std::optional<QByteArray> content = contentOf(path);
    if (!content) {
        std::fprintf(stderr, "%s: error: cannot read the file\n",
                     qPrintable(LogText::escaped(path)));
        return false;
    }
    bool clean = true;
    for (const Diagnostic &diagnostic : CatalogChecker::check(PoFile::parse(*content))) {
        print(path, diagnostic);
        clean = clean && diagnostic.severity != Diagnostic::Error;
    }
    return clean;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Arguments arguments = parseArguments(app.arguments().mid(1));
    if (arguments.help || arguments.files.isEmpty()) {
        std::fputs(usage, arguments.help ? stdout : stderr);
        return arguments.help ? 0 : 2;
    }
    bool clean = true;
    for (const QString &path : arguments.files)
        clean = checkFile(path) && clean;
    return clean ? 0 : 1;
}
