// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Markup formatter: input lines are the format name, the language, the
// context (with its UI marker), the text and an argument for its "%1". A
// text "#n" picks one of the templates below instead: with them, the render
// must be the render with a harmless argument, the argument's characters
// shown as text in its place.
#include "fuzz_input.h"
#include "markup/zuitcharacters_p.h"
#include "markup/zuitformatter_p.h"
#include "tests/markup/shownargument.h"
#include "tests/markup/terminalcontrol.h"
#include "tests/markup/tokenlines.h"

#include <cstdlib>

static Zuit::VisualFormat formatNamed(const QByteArray &name)
{
    if (name == "plain")
        return Zuit::PlainText;
    if (name == "rich")
        return Zuit::RichText;
    if (name == "term")
        return Zuit::TermText;
    return Zuit::UndefinedFormat;
}

// Languages come from the application, not from translations, and every one
// used gets catalogs cached for good: a few real ones keep memory bounded.
static QString languageNamed(const QByteArray &name)
{
    for (const char *language : {"en_US", "de", "fr", "sr@latin", "ja"}) {
        if (name == language)
            return QString::fromLatin1(language);
    }
    return QStringLiteral("de");
}

static const char *const templates[] = {
    "Visit <link url='%1'>site</link>",
    "Visit <link url='https://trusted.example'>%1</link>",
    "<link>%1</link>",
    "Mail <email address=\"%1\">Ann</email> <email>%1</email>",
    "<note label='%1'>Save first</note><warning label='%1'>w</warning>",
    "<para>Open <filename>%1</filename>?</para><command section='%1'>ls</command>",
    "<foo>%1</foo> <emphasis strong='%1'>x</emphasis>",
    "Visit <link url='https://trusted.example'>%1</link> <b",
};

static QString filled(const QString &text, const QString &argument)
{
    return QString(text).replace(QLatin1String("%1"), Zuit::escapeArgument(argument));
}

// Output is bounded by the input; terminal text never carries a control
// character raw, whether the text or an argument held it or a reference
// stood for it.
static void checkBounds(const QString &input, const QString &result, Zuit::VisualFormat format)
{
    // Terminal text may show each protected character (two units) in four.
    if (result.size() > 2 * (16 * input.size() + 4096) + 16)
        std::abort();
    if (format == Zuit::TermText && terminalControlAt(result) >= 0)
        std::abort();
}

// Whatever the tokenizer reads, the reader reads without error into the same tokens.
static void checkTokenizer(const QString &text)
{
    const QString document = QLatin1String("<t>") + text + QLatin1String("</t>");
    bool accepted = false;
    const QStringList lines = tokenizerLines(document, 256, &accepted);
    QString error;
    if (accepted && (lines != readerLines(document, &error) || !error.isNull()))
        std::abort();
}

static void checkArgumentIsData(const ZuitFormatter &formatter, const QString &context,
                                const QString &pattern, const QString &argument,
                                Zuit::VisualFormat format)
{
    const QString harmless = QStringLiteral("harmless");
    const QString token = QStringLiteral("\uE123ARGUMENT\uE123");
    const QString shown = shownArgument(argument, format);
    QString expected = formatter.format("fuzz", context, filled(pattern, harmless), format);
    // The argument must be told apart from the rest of the render.
    if (shown.isEmpty() || expected.contains(shown) || shown.contains(harmless)
        || argument.contains(token.front()))
        return;
    QString hostile = formatter.format("fuzz", context, filled(pattern, argument), format);
    if (!hostile.contains(shown)
        || hostile.replace(shown, token) != expected.replace(harmless, token))
        std::abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> fields = splitFuzzInput(data, size, 5);
    const ZuitFormatter formatter(languageNamed(fields[1]));
    const Zuit::VisualFormat format = formatNamed(fields[0]);
    const QString context = QString::fromUtf8(fields[2]);
    // UTF-16 as it comes, lone surrogates included: QString arguments can hold them.
    const QString argument = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(fields[4].constData()), fields[4].size() / 2);

    const QByteArray &pattern = fields[3];
    if (pattern.startsWith('#') && format != Zuit::UndefinedFormat) {
        const int index = pattern.mid(1).toInt();
        if (index >= 0 && index < int(std::size(templates)))
            checkArgumentIsData(formatter, context, QString::fromUtf8(templates[index]), argument,
                                format);
        return 0;
    }
    const QString text = filled(QString::fromUtf8(pattern), argument);
    checkTokenizer(text);
    checkBounds(text, formatter.format("fuzz", context, text, format), format);
    // The marker decides this format: only the bound is checked.
    checkBounds(text, formatter.format(QByteArray(), context, text, Zuit::UndefinedFormat),
                Zuit::UndefinedFormat);
    return 0;
}
