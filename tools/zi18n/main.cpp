// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// zi18n: translate one message from the shell, with markup and plurals.
#include "logtext_p.h"

#include <zcatalog.h>
#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

// The tool's own messages, translated like the messages it is asked for.
constexpr char ownDomain[] = "zi18n";

// main prints this before it applies -L, so the help comes in the user's own languages.
QString usage()
{
    return zi18ndc(
               ownDomain, "@info:shell",
               "Usage: zi18n [-d DOMAIN] [-D DIR] [-c CONTEXT] [-x] [-f plain|rich|term]\n"
               "             [-n N PLURAL] [-L LANGS] [-v | --explain] MSGID [ARG...]\n"
               "       zi18n -p [OPTION...] MSGID MSGID-PLURAL COUNT [ARG...]\n"
               "Translates MSGID through the catalogs of DOMAIN (default: $TEXTDOMAIN) and\n"
               "prints it with the ARGs put into %1, %2 ...\n"
               "  -D DIR       the application's locale folder, searched first for\n"
               "               DIR/LANGUAGE/LC_MESSAGES/DOMAIN.mo (also --localedir;\n"
               "               default: $TEXTDOMAINDIR)\n"
               "  -c CONTEXT   the message context (msgctxt), for example \"@info:shell\"\n"
               "  -x           the message carries markup; it is rendered\n"
               "  -f FORMAT    render markup as plain, rich or term text\n"
               "  -n N PLURAL  plural message: PLURAL is the plural form, N picks the form and\n"
               "               fills %1; the ARGs then fill %2 ...\n"
               "  -p           plural message in ngettext's order (also --plural): MSGID\n"
               "               MSGID-PLURAL COUNT; COUNT picks the form and fills %1, the\n"
               "               ARGs then fill %2 ...\n"
               "  -L LANGS     languages in order of preference, separated by ':' or ','\n"
               "               (default: $LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG)\n"
               "  -v, --verbose  also print on standard error how the message was looked up\n"
               "  --explain    print how the message was looked up (languages tried, catalog\n"
               "               files found or folders searched, load failures, near misses),\n"
               "               then the text; names the folders searched when no catalog was\n"
               "               found\n")
        .toString();
}

// Filled by parse and then only read. When parse reports a problem or sets help, the other fields
// may be incomplete.
struct Request
{
    QByteArray domain;
    // Unset means no context at all, which orNull passes on as a null pointer; -c "" sets an empty
    // one.
    std::optional<QByteArray> context;
    // Its presence is what makes the message a plural one, whether it came from -n or -p.
    std::optional<QByteArray> plural;
    // Has a meaning only when plural is set.
    qlonglong number = 0;
    // MSGID MSGID-PLURAL COUNT, as ngettext takes them.
    bool pluralInOrder = false;
    QString localeDir;
    bool markup = false;
    // Where the lookup trail goes: nowhere, standard error or standard output.
    FILE *trail = nullptr;
    // Undefined stands for no -f; main then calls toString without a format.
    Zuit::VisualFormat format = Zuit::UndefinedFormat;
    QStringList languages;
    bool help = false;
    QByteArray text;
    QStringList arguments;
};

// One line that names what is wrong, not the whole help. It quotes what the
// user typed, which stays on the line.
int usageError(const ZLocalizedString &problem)
{
    const QString line
        = QStringLiteral("zi18n: ") + LogText::escaped(problem.toString()) + QLatin1Char('\n');
    std::fputs(line.toUtf8().constData(), stderr);
    // main returns this as the exit status.
    return 2;
}

std::optional<Zuit::VisualFormat> formatNamed(const QString &name)
{
    if (name == QLatin1String("plain"))
        return Zuit::PlainText;
    if (name == QLatin1String("rich"))
        return Zuit::RichText;
    if (name == QLatin1String("term"))
        return Zuit::TermText;
    // No match is left to the caller, which words the error with the name as typed.
    return std::nullopt;
}

// Fills the request; returns what is wrong with the arguments, if anything.
// Help is an option like the others: after MSGID, "-h" is an argument.
std::optional<ZLocalizedString> parse(const QStringList &args, Request &request)
{
    // Shared with the lambda below, which moves it forward when an option takes a value.
    qsizetype i = 0;
    const auto value = [&]() -> std::optional<QString> {
        if (i + 1 >= args.size())
            return std::nullopt;
        // Takes the next argument whatever it looks like: in "-c -x" the context is "-x". When
        // none is left, i stays where it is.
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Ends the options, so that "zi18n -- -x" translates "-x".
        if (arg == QLatin1String("--")) {
            ++i;
            break;
        }
        // The first argument that is no option is the message; a lone "-" counts as one.
        if (!arg.startsWith(QLatin1Char('-')) || arg.size() == 1)
            break;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Returns at once and leaves the rest unread, so main has to test help before it uses
            // other fields. A wrong option before -h is still reported first.
            request.help = true;
            return std::nullopt;
        }
        if (arg == QLatin1String("-x")) {
            request.markup = true;
        } else if (arg == QLatin1String("-p") || arg == QLatin1String("--plural")) {
            request.pluralInOrder = true;
        } else if (arg == QLatin1String("-v") || arg == QLatin1String("--verbose")) {
            request.trail = stderr;
        } else if (arg == QLatin1String("--explain")) {
            // Shares its field with -v, so the later of the two decides the stream.
            request.trail = stdout;
        } else if (arg == QLatin1String("-d") || arg == QLatin1String("-c")
                   || arg == QLatin1String("-f") || arg == QLatin1String("-L")
                   || arg == QLatin1String("-D") || arg == QLatin1String("--localedir")) {
            const std::optional<QString> v = value();
            if (!v) {
                return zxi18ndc(ownDomain, "@info:shell",
                                "The option <command>%1</command> needs a value. See "
                                "<command>zi18n --help</command>.")
                    .subs(arg);
            }
            if (arg == QLatin1String("-d")) {
                request.domain = v->toUtf8();
            } else if (arg == QLatin1String("-c")) {
                request.context = v->toUtf8();
            } else if (arg == QLatin1String("-D") || arg == QLatin1String("--localedir")) {
                request.localeDir = *v;
            } else if (arg == QLatin1String("-L")) {
                // "de:fr,en" gives de, fr, en; the empty part in "de::en" is dropped.
                request.languages
                    = v->split(QRegularExpression(QStringLiteral("[:,]")), Qt::SkipEmptyParts);
            } else {
                const std::optional<Zuit::VisualFormat> format = formatNamed(*v);
                if (!format) {
                    return zxi18ndc(ownDomain, "@info:shell",
                                    "<command>-f</command> takes plain, rich or term, not "
                                    "<resource>%1</resource>.")
                        .subs(*v);
                }
                request.format = *format;
            }
        } else if (arg == QLatin1String("-n")) {
            // Two statements fix the order, number first and then plural form. For -n 3 "%1 files"
            // "%1 file" the number is 3, the plural "%1 files" and the message the argument after
            // them.
            const std::optional<QString> n = value();
            const std::optional<QString> plural = value();
            bool ok = false;
            if (n)
                request.number = n->toLongLong(&ok);
            // ok stays false when the number is missing, is no whole number or does not fit a
            // qlonglong.
            if (!ok || !plural) {
                return zxi18ndc(ownDomain, "@info:shell",
                                "<command>-n</command> takes a whole number and a plural form. "
                                "See <command>zi18n --help</command>.");
            }
            request.plural = plural->toUtf8();
        } else {
            return zxi18ndc(ownDomain, "@info:shell",
                            "Unknown option <command>%1</command>. See <command>zi18n "
                            "--help</command>.")
                .subs(arg);
        }
    }
    // i now stands on the message, or past the end when only options were given.
    if (i >= args.size())
        return zxi18ndc(ownDomain, "@info:shell",
                        "No message given. See <command>zi18n --help</command>.");
    request.text = args[i].toUtf8();
    // Handled after the option loop, so -p may stand before or after other options, and its clash
    // with -n is found in either order.
    if (request.pluralInOrder) {
        if (request.plural) {
            return zxi18ndc(ownDomain, "@info:shell",
                            "Give the plural form with <command>-n</command> or with "
                            "<command>-p</command>, not both.");
        }
        bool ok = false;
        // With -p "%1 file" "%1 files" 3 disk, i is 1: the count is args[3], the plural args[2].
        // Then i becomes 3 and the arguments start at "disk". Too few arguments leave ok false.
        if (i + 2 < args.size())
            request.number = args[i + 2].toLongLong(&ok);
        if (!ok) {
            return zxi18ndc(ownDomain, "@info:shell",
                            "<command>-p</command> takes MSGID, MSGID-PLURAL and a whole number "
                            "COUNT. See <command>zi18n --help</command>.");
        }
        request.plural = args[i + 1].toUtf8();
        i += 2;
    }
    // mid gives an empty list when nothing follows.
    request.arguments = args.mid(i + 1);
    // The environment is only the fallback for a missing or empty -d.
    if (request.domain.isEmpty())
        request.domain = qgetenv("TEXTDOMAIN");
    if (request.domain.isEmpty()) {
        return zxi18ndc(ownDomain, "@info:shell",
                        "No domain: give <command>-d</command> <placeholder>domain</placeholder> "
                        "or set <envar>TEXTDOMAIN</envar>.");
    }
    return std::nullopt;
}

const char *orNull(const std::optional<QByteArray> &text)
{
    // The pointer refers to the bytes inside the optional, so that must outlive its use. An empty
    // text gives "", not null.
    return text ? text->constData() : nullptr;
}

ZLocalizedString message(const Request &request)
{
    // The pointers lead into the request, which main keeps until the text is printed.
    ZLocalizedString message(request.domain.constData(), orNull(request.context),
                             request.text.constData(), orNull(request.plural), request.markup);
    // The number has to go in before the arguments: it takes %1 and picks the form, and the
    // arguments follow from %2.
    if (request.plural)
        message = message.subs(request.number);
    for (const QString &argument : request.arguments)
        message = message.subs(argument);
    return message;
}

// The folder given, else $TEXTDOMAINDIR as for gettext; otherwise the
// catalogs of this installation, <prefix>/share/locale beside <prefix>/bin.
void registerCatalogs(const QByteArray &domain, const QString &localeDir)
{
    // /usr/bin becomes /usr/share/locale. The program's folder is known only once the
    // QCoreApplication exists.
    const QString prefixLocale = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                                 + QStringLiteral("/../share/locale"));
    if (QDir(prefixLocale).exists())
        ZCatalog::addDomainLocaleDir("zi18n6", prefixLocale);
    // -D wins over the environment.
    const QString domainDir
        = localeDir.isEmpty() ? qEnvironmentVariable("TEXTDOMAINDIR") : localeDir;
    // A folder that the user named is registered without a test that it exists, and it replaces
    // the installation's folder for this domain.
    if (!domainDir.isEmpty())
        ZCatalog::addDomainLocaleDir(domain, domainDir);
    else if (QDir(prefixLocale).exists())
        ZCatalog::addDomainLocaleDir(domain, prefixLocale);
}

// Set by traceLookups before the handler that writes to it is installed. Null means that no trail
// was asked for, which explainMissingCatalog tests.
FILE *trailStream = nullptr;

// What the trail told of the search for the catalogs of the domain asked
// for, in the library's escaped form, so that the folders can be named
// again when none was found.
struct CatalogSearch
{
    // Ends in a space, so that the domain "app" does not match lines about "app2".
    QString prefix; // "catalog <domain> "
    // Each folder once, in the order in which the trail first named it.
    QStringList folders;
    QStringList missingLanguages;
    // One catalog found in any language is enough to drop the advice.
    bool found = false;

    void note(const QString &line)
    {
        // Lines about other domains, such as the tool's own, must not count for the domain asked
        // for.
        if (!line.startsWith(prefix))
            return;
        static const QString notIn = QStringLiteral(": not in ");
        static const QString none = QStringLiteral(": no catalog found");
        if (const qsizetype at = line.indexOf(notIn); at >= 0) {
            const QString folder = line.mid(at + notIn.size());
            if (!folders.contains(folder))
                folders.append(folder);
        } else if (line.endsWith(none)) {
            // Cuts out what lies between prefix and ending. In "catalog app de: no catalog found",
            // 32 characters with a prefix of 12 and an ending of 18, the 2 left are "de".
            missingLanguages.append(
                line.mid(prefix.size(), line.size() - prefix.size() - none.size()));
        } else if (line.contains(QLatin1String(": found "))) {
            found = true;
        }
    }
};

// Global because a Qt message handler is a plain function and can carry no state of its own.
CatalogSearch catalogSearch;

// The lookup trail of the library, one record a line.
void printTrail(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Messages of other categories go to standard error, so that they do not mix with what
    // --explain prints on standard output.
    if (qstrcmp(context.category, "zx.i18n.lookup") != 0) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    // Gets the bare text: with the level in front, the prefix would not match.
    catalogSearch.note(text);
    const char *level = type == QtDebugMsg ? "" : "warning: ";
    std::fprintf(trailStream, "%s%s\n", level, text.toUtf8().constData());
}

void traceLookups(FILE *stream, const QByteArray &domain)
{
    // Stream and prefix come before the handler, since printTrail uses both from its first record
    // on.
    trailStream = stream;
    // Escaped like the library's own lines, with which note compares it.
    catalogSearch.prefix = QStringLiteral("catalog ") + LogText::escaped(QString::fromUtf8(domain))
        + QLatin1Char(' ');
    QLoggingCategory::setFilterRules(QStringLiteral("zx.i18n.lookup.debug=true"));
    qInstallMessageHandler(printTrail);
}

// After a trail that found no catalog of the domain in any language it
// tried: where to put one so that it is found. In the user's languages, not
// the ones tried.
void explainMissingCatalog(const QByteArray &domain, const QStringList &userLanguages)
{
    // Nothing to explain without a trail, when a catalog was found, or when the trail named no
    // language as missing.
    if (!trailStream || catalogSearch.found || catalogSearch.missingLanguages.isEmpty())
        return;
    // The tool's own messages below are not part of the trail.
    QLoggingCategory::setFilterRules(QStringLiteral("zx.i18n.lookup.debug=false"));
    const auto line = [&](const ZLocalizedString &message) {
        // The languages are passed explicitly because -L may have changed those of the whole
        // process by now.
        return message.toString(userLanguages) + QLatin1Char('\n');
    };
    // The domain is escaped here; folders and languages were taken from the trail in escaped form
    // already.
    const QString shownDomain = LogText::escaped(QString::fromUtf8(domain));
    QString text
        = line(zi18ndc(ownDomain, "@info:shell", "No catalog of %1 found for %2. Folders searched:")
                   .subs(shownDomain)
                   .subs(catalogSearch.missingLanguages.join(QLatin1String(", "))));
    for (const QString &folder : catalogSearch.folders)
        text += QLatin1String("  ") + folder + QLatin1Char('\n');
    text += line(zi18ndc(ownDomain, "@info:shell",
                         "To add one, put it at FOLDER/LANGUAGE/LC_MESSAGES/%1.mo and give -D "
                         "FOLDER\n"
                         "or set TEXTDOMAINDIR=FOLDER; an application calls\n"
                         "ZLocalizedString::addDomainLocaleDir(\"%1\", FOLDER).")
                     .subs(shownDomain));
    // Goes to the stream of the trail, directly after it.
    std::fputs(text.toUtf8().constData(), trailStream);
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before arguments() and applicationDirPath() are used.
    QCoreApplication app(argc, argv);
    Request request;
    // mid(1) drops the program's name.
    if (const std::optional<ZLocalizedString> problem = parse(app.arguments().mid(1), request))
        return usageError(*problem);
    if (request.help) {
        std::fputs(usage().toUtf8().constData(), stdout);
        return 0;
    }
    // Comes before the catalogs are registered and the message is looked up, so that the trail
    // covers both.
    if (request.trail)
        traceLookups(request.trail, request.domain);
    registerCatalogs(request.domain, request.localeDir);
    // Read before setLanguages below replaces them; the advice about a missing catalog needs the
    // user's own.
    const QStringList userLanguages = ZLocalizedString::languages();
    // For the whole process, so that markup patterns and key names follow too.
    if (!request.languages.isEmpty())
        ZLocalizedString::setLanguages(request.languages);
    const ZLocalizedString text = message(request);
    // Without -f the library chooses the format itself.
    const QString translation
        = request.format == Zuit::UndefinedFormat ? text.toString() : text.toString(request.format);
    // Needs the finished translation, since the search results are gathered from its trail. It
    // runs before the text is printed, so that with --explain the text comes last on standard
    // output.
    explainMissingCatalog(request.domain, userLanguages);
    std::puts(translation.toUtf8().constData());
    return 0;
}
