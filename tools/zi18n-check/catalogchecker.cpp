// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogchecker.h"

#include "cformat.h"
#include "pluralrulecheck.h"

#include "messagecomposition_p.h"
#include "pluralforms_p.h"
#include "scriptedtranslation_p.h"
#include "zuitformatter_p.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace {

// The library's default fence between a translation and its scripted part.
const QString fence = QStringLiteral("|/|");

// Placeholders are found by the library's own substitution: each argument
// is one private-use character that names its number.
constexpr int checkedPlaceholders = 99;
// Stands for %1; the last one, U+E062, stands for %99. The number is read back as the distance
// from here plus one.
constexpr char16_t firstSentinel = 0xE000;

// The numbers of the placeholders in a text, each once however often it occurs. "%2 of %1" becomes
// U+E001, " of ", U+E000 and gives {1, 2}.
QSet<int> placeholders(const QString &text)
{
    static const QStringList sentinels = [] {
        QStringList list;
        for (int i = 0; i < checkedPlaceholders; ++i)
            list.append(QChar(char16_t(firstSentinel + i)));
        return list;
    }();
    // Sentinel characters that the text itself contains are blanked before the substitution, else
    // they would be counted as placeholders below.
    QString clean = text;
    for (QChar &c : clean) {
        if (c.unicode() >= firstSentinel && c.unicode() < firstSentinel + checkedPlaceholders)
            c = QLatin1Char(' ');
    }
    QSet<int> numbers;
    for (const QChar c : substitutePlaceholders(clean, sentinels, QLatin1Char('%'))) {
        if (c.unicode() >= firstSentinel && c.unicode() < firstSentinel + checkedPlaceholders)
            numbers.insert(c.unicode() - firstSentinel + 1);
    }
    return numbers;
}

// QSet has no fixed iteration order; sorting gives the reports the same order in each run and lets
// checkPlaceholders() take the lowest number with first().
QList<int> sorted(const QSet<int> &numbers)
{
    QList<int> list(numbers.cbegin(), numbers.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// Qt's "%n", the number of a plural message; "%%n" is none.
bool hasCountPlaceholder(QStringView text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('%'))
            continue;
        if (text[i + 1] == QLatin1Char('n'))
            return true;
        // Steps over the second "%" of a pair, so that it does not start a placeholder: "%%n"
        // gives false, while "%%%n" still gives true.
        if (text[i + 1] == QLatin1Char('%'))
            ++i;
    }
    return false;
}

// What readMarkup() finds in a text. When `error` is set, the elements are those read before the
// error, so look at `error` first.
struct Markup
{
    // An element that occurs twice is listed twice, which lets checkMarkup() compare the counts as
    // well.
    QStringList elements; // "<name attr=…>", sorted
    QString error;
};

// Attribute values are left out, so a translation may change them, and names are lowered and
// sorted, so case and order do not matter. `<A title="x" HREF="y">` gives "<a href=...
// title=...>".
QString elementSignature(const QXmlStreamReader &reader)
{
    QStringList attributes;
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        attributes.append(attribute.qualifiedName().toString().toLower() + QLatin1String("=..."));
    // Sorted before the element name goes in front, else the name could end up among the
    // attributes.
    attributes.sort();
    attributes.prepend(reader.qualifiedName().toString().toLower());
    return QLatin1Char('<') + attributes.join(QLatin1Char(' ')) + QLatin1Char('>');
}

// The elements of a text read as markup. Entities play no part in the
// structure, so every "&" is taken as a character.
Markup readMarkup(const QString &text)
{
    QString document = text;
    document.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    // XML takes one root element and no text outside it. The wrapper lets a message such as "Press
    // <b>OK</b>" be read as a document.
    QXmlStreamReader reader(QLatin1String("<zi18n-check>") + document
                            + QLatin1String("</zi18n-check>"));
    Markup markup;
    bool root = true;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The first start element is the wrapper itself; it clears the flag and is not listed.
        if (!std::exchange(root, false))
            markup.elements.append(elementSignature(reader));
    }
    // atEnd() is also true after an error, so the loop ends on malformed text and the error is
    // picked up here.
    if (reader.hasError())
        markup.error = reader.errorString();
    markup.elements.sort();
    return markup;
}

// Accelerator markers: "&" before a letter or digit; "&&" is a literal
// ampersand and "&name;" an entity reference.
int acceleratorMarkers(const QString &text)
{
    static const QRegularExpression entity(QStringLiteral("&(#x?[0-9a-fA-F]+|[a-zA-Z]+);"));
    int count = 0;
    // An "&" at the very end of the text has no character to mark and ends the search.
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 1)) {
        const QChar next = text[at + 1];
        if (next == QLatin1Char('&')) {
            // Moves to the second "&" of the pair, so the next search starts behind it: "Save &&
            // &Quit" has one marker.
            ++at;
            continue;
        }
        // The pattern is anchored at this "&", so an entity further on does not hide a marker
        // here. "&Open" counts, "&lt;" does not.
        if (next.isLetterOrNumber()
            && !entity
                    .match(text, at, QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption)
                    .hasMatch())
            ++count;
    }
    return count;
}

// Keeps diagnostics short: of a text longer than 40 UTF-16 units the first 40 are shown, followed
// by "...".
QString quoted(const QString &text)
{
    constexpr qsizetype maxLength = 40;
    const QString shown
        = text.size() > maxLength ? text.left(maxLength) + QLatin1String("...") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString identity(const PoEntry &entry)
{
    QString text = QLatin1String(" (message ") + quoted(entry.text);
    // Null and empty differ here: an empty context that is not null is still shown, as "".
    if (!entry.context.isNull())
        text += QLatin1String(" in context ") + quoted(entry.context);
    return text + QLatin1Char(')');
}

// The warnings that the library's markup gives for a UI marker.
QStringList markerWarnings(const QString &context)
{
    // A Qt message handler is a plain function pointer, so the lambda can capture nothing and
    // reaches the local list through this static pointer.
    static QStringList *captured = nullptr;
    QStringList warnings;
    captured = &warnings;
    // The handler holds for the whole process: until the old one is back, messages of any type and
    // from any thread land in the list. The pointer is set before the handler goes in and cleared
    // after it is taken out, so the handler does not meet a null pointer.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { captured->append(text); });
    // The formatted text is thrown away; the call is made for the messages it logs about the
    // context.
    ZuitFormatter(QString()).format("zi18n-check", context, QStringLiteral("x"),
                                    Zuit::UndefinedFormat);
    qInstallMessageHandler(previous);
    captured = nullptr;
    return warnings;
}

// The plural forms that the header's formula takes for one number only,
// such as "one file": those alone may leave the number out. As msgfmt
// does, the formula is tried on the numbers up to 1000.
QList<bool> oneNumberForms(const PoFile &file)
{
    QByteArray header;
    for (const PoEntry &entry : file.entries()) {
        if (entry.isHeader() && !entry.translations.isEmpty())
            header = entry.translations.first().toUtf8();
    }
    PluralForms forms;
    forms.parseHeader(header.constData(), std::size_t(header.size()));
    constexpr unsigned long triedForms = 16;
    constexpr unsigned long lastTried = 1000;
    // Counts, for each form, the numbers that take it. At most 16 forms are tracked, so a huge
    // nplurals does not make a huge list; forms past that are missing from the result, and
    // mayDropNumber() says no for them.
    QList<int> users(int(std::min(forms.formCount(), triedForms)), 0);
    for (unsigned long n = 0; n <= lastTried; ++n) {
        const unsigned long index = forms.index(n);
        // A formula may give an index past nplurals; such a number is not counted.
        if (index < static_cast<unsigned long>(users.size()))
            ++users[qsizetype(index)];
    }
    QList<bool> result;
    // With "plural=(n != 1)" form 0 is taken by 1 alone and gives true. With "plural=(n > 1)" it
    // is taken by 0 and 1, so the number has to stay.
    for (const int count : std::as_const(users))
        result.append(count == 1);
    return result;
}

// Checks the translations of one entry and appends what it finds to the caller's list. It keeps
// references to the entry, the forms and the list, so all three must outlive it;
// CatalogChecker::check() makes one on the stack for each entry.
class EntryChecker
{
public:
    EntryChecker(const PoEntry &entry, const QList<bool> &oneNumberForms, QList<Diagnostic> &out)
        : m_entry(entry)
        , m_oneNumberForms(oneNumberForms)
        , m_out(out)
    { }

    void checkPluralCount(int forms);
    void checkTranslation(int index);

private:
    void report(int line, Diagnostic::Severity severity, const QString &text)
    {
        m_out.append({line, severity, text + identity(m_entry)});
    }
    // Whether translation `index` may leave the number out.
    bool mayDropNumber(int index) const
    {
        // An entry can have more translations than the header has forms, so the index is tested
        // before the list is read.
        return !m_entry.plural.isNull() && index < m_oneNumberForms.size()
            && m_oneNumberForms[index];
    }
    void checkPlaceholders(int index, int line, const QString &translation);
    void checkCFormat(int index, int line, const QString &translation);
    void checkMarkup(int line, const QString &translation);
    void checkAccelerators(int line, const QString &translation);
    void checkScript(int line, const QString &script);

    const PoEntry &m_entry;
    const QList<bool> &m_oneNumberForms;
    QList<Diagnostic> &m_out;
};

void EntryChecker::checkPluralCount(int forms)
{
    // `forms` is 0 when the header gives no count. CatalogChecker::check() reports that once for
    // the file, so nothing is added here for each message.
    if (m_entry.plural.isNull() || forms <= 0 || m_entry.translations.size() == forms)
        return;
    report(m_entry.translationLines.first(), Diagnostic::Error,
           QStringLiteral("plural forms: %1, but Plural-Forms in the header has nplurals=%2")
               .arg(m_entry.translations.size())
               .arg(forms));
}

void EntryChecker::checkTranslation(int index)
{
    const QString &translation = m_entry.translations[index];
    const int line = m_entry.translationLines[index];
    // An empty translation, such as one form of a plural message left open, has nothing to
    // compare.
    if (translation.isEmpty())
        return;
    const qsizetype fenceAt = translation.indexOf(fence);
    // Without an ordinary part there is nothing to hold against the source text, so the other
    // checks are skipped.
    if (fenceAt == 0) {
        report(line, Diagnostic::Error,
               QStringLiteral("scripted translation without an ordinary translation before %1")
                   .arg(fence));
        return;
    }
    // In "abc|/|def" the fence is at 3: "abc" goes through the four checks of ordinary text and
    // "def", from 3 + 3 on, to checkScript(). Without a fence the whole text is ordinary.
    const QString ordinary = fenceAt > 0 ? translation.left(fenceAt) : translation;
    checkPlaceholders(index, line, ordinary);
    checkCFormat(index, line, ordinary);
    checkMarkup(line, ordinary);
    checkAccelerators(line, ordinary);
    if (fenceAt > 0)
        checkScript(line, translation.mid(fenceAt + fence.size()));
}

// In a C format, "%2$s" is an argument of printf, not a placeholder.
QString withoutNumberedDirectives(const PoEntry &entry, const QString &text)
{
    static const QRegularExpression numbered(QStringLiteral("%[1-9][0-9]*\\$"));
    if (!entry.flags.contains(QLatin1String("c-format")))
        return text;
    // Works on a copy and takes out the "%2$" of "%2$s", leaving the "s". Otherwise the
    // substitution would read the directive as placeholder %2.
    return QString(text).remove(numbered);
}

// Compares sets of numbers, so order and repetition are free. A plural message is held against the
// placeholders of both source forms together, and a form used for one number only may leave out
// the number.
void EntryChecker::checkPlaceholders(int index, int line, const QString &text)
{
    const QString translation = withoutNumberedDirectives(m_entry, text);
    QSet<int> source = placeholders(withoutNumberedDirectives(m_entry, m_entry.text));
    // The number of a plural message: the placeholder that only the plural
    // has, else the first one.
    QSet<int> number;
    if (!m_entry.plural.isNull()) {
        const QSet<int> plural = placeholders(withoutNumberedDirectives(m_entry, m_entry.plural));
        // Taken before the two sets are joined, since afterwards the difference would be empty.
        // "One file in %1" with "%2 files in %1" gives {2}; "%1 file in %2" with "%1 files in %2"
        // gives none, so the lowest, 1, is used.
        number = plural - source;
        source += plural;
        if (number.isEmpty() && !source.isEmpty())
            number.insert(sorted(source).first());
        if (!mayDropNumber(index))
            number.clear();
    }
    const QSet<int> translated = placeholders(translation);
    // For the source {1, 2} with number {1}, a translation that has only %2 passes. In the message
    // the first "%" stays and "%1" is replaced, so 2 prints as "%2".
    for (const int n : sorted(source - translated - number))
        report(line, Diagnostic::Error,
               QStringLiteral("placeholder %%1 of the source text is missing").arg(n));
    // The number gets no exception here: a placeholder that neither source form has would stay
    // without an argument.
    for (const int n : sorted(translated - source))
        report(line, Diagnostic::Error,
               QStringLiteral("placeholder %%1 is not in the source text").arg(n));
    // The same rule for "%n", which placeholders() does not find because it has no digit. It is
    // enough that one of the two source forms has it.
    if (!m_entry.plural.isNull() && !mayDropNumber(index) && !hasCountPlaceholder(translation)
        && (hasCountPlaceholder(m_entry.text) || hasCountPlaceholder(m_entry.plural)))
        report(line, Diagnostic::Error,
               QStringLiteral("placeholder %n of the source text is missing"));
}

// As msgfmt --check does for c-format messages: printf reads the arguments
// that the program passes for the source text, so a translation must take
// them with the same types, in any order, only with numbers ("%2$s").
void EntryChecker::checkCFormat(int index, int line, const QString &translation)
{
    if (!m_entry.flags.contains(QLatin1String("c-format")))
        return;
    // For a plural message the plural form is the measure, as the singular may leave the number
    // out.
    const CFormat source = CFormat::parse(m_entry.plural.isNull() ? m_entry.text : m_entry.plural);
    // A source text that does not parse gives no argument list to compare with, so the translation
    // is not blamed for it.
    if (!source.error().isEmpty())
        return;
    const CFormat translated = CFormat::parse(translation);
    if (!translated.error().isEmpty()) {
        report(line, Diagnostic::Error, QStringLiteral("C format: %1").arg(translated.error()));
        return;
    }
    // The lists go by argument position, not by place in the text: "%d files in %s" and "%2$s:
    // %1$d" both give "int", "const char *".
    const QStringList &expected = source.arguments();
    const QStringList &taken = translated.arguments();
    for (qsizetype i = 0; i < std::max(expected.size(), taken.size()); ++i) {
        if (i >= expected.size()) {
            report(line, Diagnostic::Error,
                   QStringLiteral("C format: argument %1 (%2) is not in the source text")
                       .arg(i + 1)
                       .arg(taken[i]));
        } else if (i >= taken.size()) {
            // printf ignores surplus arguments, so the form for one number may stop early, as "%s
            // has one file" does for "%s has %d files". Leaving out an earlier argument is caught
            // before, by CFormat::parse() as a skipped one.
            if (!mayDropNumber(index))
                report(line, Diagnostic::Error,
                       QStringLiteral("C format: argument %1 (%2) of the source text is missing")
                           .arg(i + 1)
                           .arg(expected[i]));
        } else if (taken[i] != expected[i]) {
            report(line, Diagnostic::Error,
                   QStringLiteral("C format: argument %1 is %2 here, %3 in the source text")
                       .arg(i + 1)
                       .arg(taken[i], expected[i]));
        }
    }
}

void EntryChecker::checkMarkup(int line, const QString &translation)
{
    if (!m_entry.text.contains(QLatin1Char('<')))
        return;
    const Markup source = readMarkup(m_entry.text);
    // A source text such as "a < b" is not well-formed and is taken as plain text, so its
    // translation is not checked for markup.
    if (!source.error.isEmpty() || source.elements.isEmpty())
        return;
    const Markup translated = readMarkup(translation);
    if (!translated.error.isEmpty()) {
        report(line, Diagnostic::Error,
               QStringLiteral("malformed markup: %1").arg(translated.error));
        return;
    }
    // Each element of the translation strikes out one equal element of the source. With <b> and
    // <i> in the source and two <b> in the translation, the second <b> is added and <i> is
    // missing.
    QStringList missing = source.elements;
    QStringList added;
    for (const QString &element : translated.elements) {
        if (!missing.removeOne(element))
            added.append(element);
    }
    for (const QString &element : std::as_const(added))
        report(line, Diagnostic::Error,
               QStringLiteral("markup element %1 is not in the source text").arg(element));
    for (const QString &element : std::as_const(missing))
        report(line, Diagnostic::Error,
               QStringLiteral("markup element %1 of the source text is missing").arg(element));
}

void EntryChecker::checkAccelerators(int line, const QString &translation)
{
    const int source = acceleratorMarkers(m_entry.text);
    const int translated = acceleratorMarkers(translation);
    // These are warnings, which leave the exit status alone. For "&Open", "Öffnen" gets the first
    // one, "Ö&ffnen" none and "&Ö&ffnen" the last.
    if (source > 0 && translated == 0)
        report(line, Diagnostic::Warning,
               QStringLiteral("the accelerator marker (&) of the source text is missing"));
    else if (source == 0 && translated > 0)
        report(line, Diagnostic::Warning,
               QStringLiteral("accelerator marker (&) that the source text does not have"));
    else if (translated > 1)
        report(line, Diagnostic::Warning,
               QStringLiteral("%1 accelerator markers (&), a label takes one").arg(translated));
}

void EntryChecker::checkScript(int line, const QString &script)
{
    if (const char *problem = scriptSyntaxError(script))
        report(line, Diagnostic::Error,
               QStringLiteral("scripted part: %1").arg(QString::fromLatin1(problem)));
}

// The nplurals value of the header, or 0 when the field is missing, has no such number or has one
// too large for an int. The callers take 0 as "no plural forms".
int pluralFormCount(const PoFile &file)
{
    static const QRegularExpression nplurals(QStringLiteral("nplurals\\s*=\\s*(\\d+)"));
    const QRegularExpressionMatch match = nplurals.match(file.headerField(u"Plural-Forms"));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

// Gathers the parser's problems, the verdict on the plural rule and the findings for each entry,
// then sorts them by line. The header's form count and one-number forms are worked out once and
// shared by the entries.
QList<Diagnostic> CatalogChecker::check(const PoFile &file)
{
    QList<Diagnostic> diagnostics;
    for (const PoFile::Problem &problem : file.problems())
        diagnostics.append({problem.line, Diagnostic::Error, problem.text});
    if (const std::optional<Diagnostic> rule = PluralRuleCheck::check(file))
        diagnostics.append(*rule);

    const int forms = pluralFormCount(file);
    const QList<bool> oneNumber = oneNumberForms(file);
    QSet<QString> checkedContexts;
    bool pluralFormsMissing = false;
    for (const PoEntry &entry : file.entries()) {
        if (entry.isHeader())
            continue;
        // The exchange comes last in the condition, so the flag is set by the first plural message
        // that lacks the header field, and later ones stay quiet.
        if (!entry.plural.isNull() && forms == 0 && !std::exchange(pluralFormsMissing, true)) {
            diagnostics.append({entry.textLine, Diagnostic::Error,
                                QStringLiteral("plural message, but the header has no "
                                               "Plural-Forms")});
        }
        const QString context = entry.context.trimmed();
        // Contexts repeat over many messages, so each distinct one is tried once and reported at
        // its first use. This stands before the fuzzy test below, so contexts of untranslated
        // entries are checked too.
        if (context.startsWith(QLatin1Char('@')) && !checkedContexts.contains(entry.context)) {
            checkedContexts.insert(entry.context);
            for (const QString &warning : markerWarnings(entry.context))
                diagnostics.append({entry.contextLine, Diagnostic::Warning, warning});
        }
        // msgfmt leaves fuzzy translations out, so the library never sees them.
        if (entry.isFuzzy() || !entry.isTranslated())
            continue;
        EntryChecker checker(entry, oneNumber, diagnostics);
        checker.checkPluralCount(forms);
        for (int i = 0; i < entry.translations.size(); ++i)
            checker.checkTranslation(i);
    }
    // Stable, so that findings on the same line keep the order in which the checks made them.
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic &a, const Diagnostic &b) { return a.line < b.line; });
    return diagnostics;
}
