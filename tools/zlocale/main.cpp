// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// zlocale: countries, subdivisions and time zones from the shell.
#include "localequeries.h"
#include "zonemap.h"

#include "iso3166cache_p.h"

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

// 1: the question has no answer; 2: the question is malformed; 3: the ISO
// data is installed but cannot be read.
enum ExitStatus { Answered = 0, NotFound = 1, BadInput = 2, DataUnreadable = 3 };

// Runs one query per call of the program and turns its result into an exit status. main hands
// "map" to its own parser; other input becomes an Options value in parseOptions, and run checks it
// and picks the function for the command. These functions print an answer to stdout, or a message
// to stderr through fail, and the number they return travels back unchanged to main. The country,
// subdivision and countries commands check for ISO data before they look anything up; where does
// not.
struct Options
{
    bool json = false;
    bool help = false;
    QString unknownOption;
    QStringList arguments; // the command and its arguments
};

// Writes UTF-8 whatever the locale, by length instead of up to a NUL. No line break is added, so
// the text must bring its own.
void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void printError(const ZLocalizedString &message)
{
    print(stderr, QStringLiteral("zlocale: ") + message.toString() + QLatin1Char('\n'));
}

// Returns the status it was given, so that a caller can report and leave in one statement.
int fail(int status, const ZLocalizedString &message)
{
    printError(message);
    return status;
}

bool looksLikeNumber(const QString &argument)
{
    // Called only for arguments that start with "-", so the second character decides: "-33.9" and
    // "-.5" are numbers, "-h" is not. The size test keeps at(1) within a lone "-".
    return argument.size() > 1 && (argument.at(1).isDigit() || argument.at(1) == QLatin1Char('.'));
}

// Options may stand anywhere; a negative coordinate is an argument, not one.
Options parseOptions(const QStringList &arguments)
{
    Options options;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // The order of the tests matters. After "--" even "--json" is an argument, and numbers are
        // taken out before anything is treated as an option. A lone "-" passes all the tests and
        // ends up as an unknown option.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || looksLikeNumber(argument))
            options.arguments.append(argument);
        else if (argument == QLatin1String("--"))
            optionsEnded = true;
        else if (argument == QLatin1String("--json"))
            options.json = true;
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            options.help = true;
        else if (options.unknownOption.isEmpty())
            options.unknownOption = argument;
    }
    return options;
}

QString helpText()
{
    // Leaves out the map command, whose text comes from mapHelp and is printed after this one by
    // run.
    return zxi18nc("@info:shell",
                   "<para>Usage: <command>zlocale</command> [--json] "
                   "<placeholder>command</placeholder> "
                   "[<placeholder>argument</placeholder>...]</para>"
                   "<para>Countries, their subdivisions and time zones, from the ISO 3166 "
                   "data installed on this system.</para>"
                   "<para>Commands:<list>"
                   "<item><command>country</command> <placeholder>code-or-name</placeholder>: "
                   "codes, name, flag, currency, time zones and subdivisions of a country, "
                   "given by its alpha-2, alpha-3 or numeric code (DE, DEU, 276) or by its "
                   "name in any installed language</item>"
                   "<item><command>subdivision</command> <placeholder>code</placeholder>: name, "
                   "country, parent, subdivisions and time zones of a subdivision such as "
                   "<icode>DE-BY</icode></item>"
                   "<item><command>where</command> <placeholder>latitude</placeholder> "
                   "<placeholder>longitude</placeholder>: time zone, country and subdivision "
                   "at a place, in degrees</item>"
                   "<item><command>countries</command>: every country, one a line</item>"
                   "</list></para>"
                   "<para>Options:<list>"
                   "<item><command>--json</command>: answer in JSON, for scripts</item>"
                   "<item><command>--help</command>: show this help</item>"
                   "</list></para>"
                   "<para>Exit status: 0 when answered, 1 when nothing matches, 2 for bad "
                   "input.</para>"
                   "<para>Names are given in the languages of <envar>LANGUAGE</envar>, for "
                   "example <command>LANGUAGE=de zlocale country fr</command>.</para>")
        .toString();
}

int wrongArguments(const QString &command, int count)
{
    // The count is filled in first and is therefore %1, although the sentence names the command,
    // %2, before it. Both plural forms must keep this numbering.
    return fail(BadInput,
                zxi18ncp("@info:shell",
                         "<command>%2</command> takes %1 argument. See <command>zlocale "
                         "--help</command>.",
                         "<command>%2</command> takes %1 arguments. See <command>zlocale "
                         "--help</command>.")
                    .subs(count)
                    .subs(command));
}

// Returns Answered in both formats; runWhere ignores that value when it prints an empty report.
int printReport(const Report &report, bool json)
{
    if (json)
        print(stdout, QString::fromUtf8(QJsonDocument(report.toJson()).toJson()));
    else
        print(stdout, report.toText());
    return Answered;
}

// Without the data every code would look unknown; say what is missing instead.
bool hasIsoData()
{
    return !ZCountry::allCountries().isEmpty();
}

// Meant for the moment after hasIsoData has returned false, when the cache can tell why the list
// is empty. Data that is there but unreadable gives status 3 with the path and the reason; any
// other cause counts as not installed and gives 1.
int noIsoData()
{
    const Iso3166Cache::Failure failure = Iso3166Cache::instance()->countryFailure();
    if (failure.problem == Iso3166Cache::Problem::Unreadable) {
        return fail(DataUnreadable,
                    zxi18nc("@info:shell",
                            "The ISO 3166 data in <filename>%1</filename> cannot be read: %2.")
                        .subs(failure.path)
                        .subs(failure.reason));
    }
    return fail(NotFound,
                zxi18nc("@info:shell",
                        "No ISO 3166 data is installed. On Debian, install the package "
                        "<resource>iso-codes</resource>."));
}

int runCountry(const QString &codeOrName, bool json)
{
    if (!hasIsoData())
        return noIsoData();
    const CountryMatch match = findCountry(codeOrName);
    // Candidates matter only from here on, since findCountry leaves them empty when it has a
    // country.
    if (match.country.isValid())
        return printReport(countryReport(match.country), json);
    if (match.candidates.size() < 2) {
        return fail(
            NotFound,
            zxi18nc("@info:shell", "No country has the code or name <resource>%1</resource>.")
                .subs(codeOrName));
    }
    QStringList names;
    // Each candidate is shown with its alpha-2 code, so that the user can repeat the command with
    // one. The separator is "; " because a country name may itself contain a comma.
    for (const ZCountry &candidate : match.candidates)
        names.append(countryReference(candidate));
    return fail(NotFound,
                zxi18ncp("@info:shell",
                         "<resource>%2</resource> matches %1 country: %3. Give its code or its "
                         "full name.",
                         "<resource>%2</resource> matches %1 countries: %3. Give a code or a "
                         "full name.")
                    .subs(int(names.size()))
                    .subs(codeOrName)
                    .subs(names.join(QStringLiteral("; "))));
}

int runSubdivision(const QString &code, bool json)
{
    if (!hasIsoData())
        return noIsoData();
    // The code is passed on just as it was typed; an unknown and a malformed one both give an
    // invalid subdivision and the same message, which therefore explains the format.
    const ZCountrySubdivision subdivision = ZCountrySubdivision::fromCode(code);
    if (!subdivision.isValid()) {
        return fail(NotFound,
                    zxi18nc("@info:shell",
                            "No subdivision has the code <resource>%1</resource>. Codes are the "
                            "country code, a dash and one to three letters or digits, such as "
                            "<icode>DE-BY</icode>.")
                        .subs(code));
    }
    return printReport(subdivisionReport(subdivision), json);
}

// A coordinate in degrees within [-limit, limit], or NaN after a message.
double coordinate(const QString &text, double limit, const ZLocalizedString &outOfRange)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || std::isnan(value)) {
        printError(zxi18nc("@info:shell", "<resource>%1</resource> is not a number of degrees.")
                       .subs(text));
        return NAN;
    }
    if (!(std::fabs(value) <= limit)) {
        printError(outOfRange.subs(text));
        return NAN;
    }
    return value;
}

bool recordsNothing(const Report &report)
{
    // The keys must match those that locationReport adds. value() gives Undefined, not null, for a
    // missing key, so renaming one there would make this return false for every place. The
    // coordinates are always present and do not count.
    const QJsonObject facts = report.toJson();
    return facts.value(QLatin1String("timeZone")).isNull()
        && facts.value(QLatin1String("country")).isNull()
        && facts.value(QLatin1String("subdivision")).isNull();
}

int runWhere(const QString &latitudeText, const QString &longitudeText, bool json)
{
    const double latitude = coordinate(
        latitudeText, 90,
        zxi18nc("@info:shell", "The latitude must lie between -90 and 90 degrees, not %1."));
    // The message is already printed, so only the status is left to return. The longitude is not
    // looked at after a bad latitude, and the user sees one message at a time.
    if (std::isnan(latitude))
        return BadInput;
    const double longitude = coordinate(
        longitudeText, 180,
        zxi18nc("@info:shell", "The longitude must lie between -180 and 180 degrees, not %1."));
    if (std::isnan(longitude))
        return BadInput;
    const Report report = locationReport(latitude, longitude);
    // One fact out of three is enough for an answer; a place at sea that has only a time zone
    // still returns 0.
    if (!recordsNothing(report))
        return printReport(report, json);
    // Scripts still get the object, with its nulls.
    if (json)
        printReport(report, json);
    // With --json both streams are used: the object with its nulls on stdout, this message on
    // stderr, and status 1. The coordinates are quoted as typed, not as converted.
    return fail(NotFound,
                zxi18nc("@info:shell",
                        "Nothing is recorded at %1, %2: no time zone, country or subdivision.")
                    .subs(latitudeText)
                    .subs(longitudeText));
}

int runCountries(bool json)
{
    if (!hasIsoData())
        return noIsoData();
    if (json)
        print(stdout, QString::fromUtf8(QJsonDocument(countryListJson()).toJson()));
    else
        print(stdout, countryListText());
    return Answered;
}

int run(const Options &options)
{
    // An unknown option wins over everything else, so "--help --foo" is an error with status 2 and
    // prints no help.
    if (!options.unknownOption.isEmpty()) {
        return fail(BadInput,
                    zxi18nc("@info:shell",
                            "Unknown option <command>%1</command>. See <command>zlocale "
                            "--help</command>.")
                        .subs(options.unknownOption));
    }
    // Help comes before the check for a command, so that "--help" works alone and also after any
    // command.
    if (options.help) {
        print(stdout, helpText() + QLatin1Char('\n') + mapHelp().toString() + QLatin1Char('\n'));
        return Answered;
    }
    if (options.arguments.isEmpty()) {
        return fail(
            BadInput,
            zxi18nc("@info:shell", "Which command? See <command>zlocale --help</command>."));
    }
    // The command is the first argument that is not an option, so "--json country DE" and "country
    // DE --json" are the same. The count of the remaining arguments is checked before a run
    // function indexes them.
    const QString command = options.arguments.first();
    const QStringList arguments = options.arguments.mid(1);
    if (command == QLatin1String("country"))
        return arguments.size() == 1 ? runCountry(arguments[0], options.json)
                                     : wrongArguments(command, 1);
    if (command == QLatin1String("subdivision"))
        return arguments.size() == 1 ? runSubdivision(arguments[0], options.json)
                                     : wrongArguments(command, 1);
    if (command == QLatin1String("where"))
        return arguments.size() == 2 ? runWhere(arguments[0], arguments[1], options.json)
                                     : wrongArguments(command, 2);
    if (command == QLatin1String("countries"))
        return arguments.isEmpty() ? runCountries(options.json) : wrongArguments(command, 0);
    return fail(BadInput,
                zxi18nc("@info:shell",
                        "Unknown command <command>%1</command>. See <command>zlocale "
                        "--help</command>.")
                    .subs(command));
}

int finishMap(const MapOutcome &outcome)
{
    // A map outcome of 0 equals Answered and its message is the answer, on stdout; with any other
    // status the message is an error and the status becomes that of the program.
    if (outcome.status != Answered)
        return fail(outcome.status, outcome.message);
    print(stdout, outcome.message.toString() + QLatin1Char('\n'));
    return Answered;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Its catalogs and the library's are found beside the program, in the
    // build tree as in the prefix.
    ZLocalizedString::setApplicationDomain("zlocale");
    // mid(1) drops the program's name. Below, value(0) gives an empty string when nothing is left,
    // where first() would need a list that is not empty. Since only the first argument is
    // compared, "--json map" does not reach the map command and ends in run as an unknown command.
    const QStringList arguments = app.arguments().mid(1);
    // The map command has options of its own.
    if (arguments.value(0) == QLatin1String("map"))
        return finishMap(runMapCommand(arguments.mid(1)));
    return run(parseOptions(arguments));
}
