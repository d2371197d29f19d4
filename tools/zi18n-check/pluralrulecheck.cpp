// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "pluralrulecheck.h"

#include "pluralforms_p.h"

#include <QHash>
#include <QMap>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/ures.h>

#include <cmath>
#include <memory>

namespace {

// Headers that agree with CLDR, by language.
struct KnownHeader
{
    // Codes separated by spaces, in the form that languageOf() gives: "pt_BR", with an underscore.
    const char *languages;
    // The value of the field without its name; check() puts "Plural-Forms: " in front when it
    // suggests it.
    const char *header;
};

// correctHeader() takes the first row that lists the code and tries the full code before the bare
// language. So "pt_PT" finds its own row, although "pt" stands in an earlier one with another
// formula.
const KnownHeader knownHeaders[] = {
    {"ja zh ko vi th id ms lo my km", "nplurals=1; plural=0;"},
    {"en de nl sv da nb nn fi et el hu tr bg eo es it ca gl eu ka az kk uz sq af sw",
     "nplurals=2; plural=(n != 1);"},
    {"fr pt pt_BR fa hi bn", "nplurals=2; plural=(n > 1);"},
    {"pt_PT", "nplurals=2; plural=(n != 1);"},
    {"is", "nplurals=2; plural=(n%10 != 1 || n%100 == 11);"},
    {"mk", "nplurals=2; plural=(n%10 == 1 && n%100 != 11 ? 0 : 1);"},
    {"ru uk be",
     "nplurals=3; plural=(n%10 == 1 && n%100 != 11 ? 0 : n%10 >= 2 && n%10 <= 4 && "
     "(n%100 < 10 || n%100 >= 20) ? 1 : 2);"},
    {"hr sr bs",
     "nplurals=3; plural=(n%10 == 1 && n%100 != 11 ? 0 : n%10 >= 2 && n%10 <= 4 && "
     "(n%100 < 10 || n%100 >= 20) ? 1 : 2);"},
    {"pl",
     "nplurals=3; plural=(n == 1 ? 0 : n%10 >= 2 && n%10 <= 4 && "
     "(n%100 < 10 || n%100 >= 20) ? 1 : 2);"},
    {"cs sk", "nplurals=3; plural=(n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2);"},
    {"lt",
     "nplurals=3; plural=(n%10 == 1 && (n%100 < 11 || n%100 > 19) ? 0 : n%10 >= 2 && "
     "(n%100 < 11 || n%100 > 19) ? 1 : 2);"},
    {"lv",
     "nplurals=3; plural=(n%10 == 0 || (n%100 >= 11 && n%100 <= 19) ? 0 : "
     "n%10 == 1 && n%100 != 11 ? 1 : 2);"},
    {"ro", "nplurals=3; plural=(n == 1 ? 0 : n == 0 || (n%100 > 0 && n%100 < 20) ? 1 : 2);"},
    {"he", "nplurals=3; plural=(n == 1 ? 0 : n == 2 ? 1 : 2);"},
    {"sl",
     "nplurals=4; plural=(n%100 == 1 ? 0 : n%100 == 2 ? 1 : n%100 == 3 || n%100 == 4 ? 2 : 3);"},
    {"gd",
     "nplurals=4; plural=(n == 1 || n == 11 ? 0 : n == 2 || n == 12 ? 1 : "
     "n > 2 && n < 20 ? 2 : 3);"},
    {"ga",
     "nplurals=5; plural=(n == 1 ? 0 : n == 2 ? 1 : n >= 3 && n <= 6 ? 2 : "
     "n >= 7 && n <= 10 ? 3 : 4);"},
    {"mt",
     "nplurals=5; plural=(n == 1 ? 0 : n == 2 ? 1 : n == 0 || (n%100 >= 3 && n%100 <= 10) "
     "? 2 : n%100 >= 11 && n%100 <= 19 ? 3 : 4);"},
    {"ar",
     "nplurals=6; plural=(n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : n%100 >= 3 && n%100 <= 10 "
     "? 3 : n%100 >= 11 ? 4 : 5);"},
    {"cy",
     "nplurals=6; plural=(n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : n == 3 ? 3 : n == 6 ? 4 : "
     "5);"},
};

// The numbers compared: every n up to 1000, then a few large ones that wrap
// the rules' modulo tests.
QList<unsigned long> comparedNumbers()
{
    // 1001 numbers and 13 larger ones, all below a million; categories that start there do not
    // show up in the comparison.
    QList<unsigned long> numbers;
    for (unsigned long n = 0; n <= 1000; ++n)
        numbers.append(n);
    for (unsigned long n : {1001ul, 1011ul, 1012ul, 1021ul, 1100ul, 1111ul, 10000ul, 10001ul,
                            10011ul, 100000ul, 100002ul, 123456ul, 999999ul})
        numbers.append(n);
    return numbers;
}

// "pt_BR.UTF-8@euro" -> "pt_BR".
QString languageOf(const PoFile &file)
{
    QString language = file.headerField(u"Language").trimmed();
    // Cuts at both characters in turn, so either may come first or be missing: "sr@latin" gives
    // "sr".
    for (const QChar stop : {QLatin1Char('@'), QLatin1Char('.')}) {
        if (const qsizetype at = language.indexOf(stop); at >= 0)
            language.truncate(at);
    }
    // ICU's plural data and the table above use the underscore, while catalogs may also write
    // "pt-BR".
    return language.replace(QLatin1Char('-'), QLatin1Char('_'));
}

// Whether ICU's plural data has an entry for `language` itself (it answers
// "other" for everything when it has none).
bool cldrKnows(const QByteArray &language)
{
    // ICU functions do nothing when the status they are given is already a failure. The calls can
    // therefore be chained and the status tested once at the end; a missing key leaves a failure
    // there.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UResourceBundle, decltype(&ures_close)> plurals(
        ures_openDirect(nullptr, "plurals", &status), &ures_close);
    std::unique_ptr<UResourceBundle, decltype(&ures_close)> locales(
        ures_getByKey(plurals.get(), "locales", nullptr, &status), &ures_close);
    std::unique_ptr<UResourceBundle, decltype(&ures_close)> entry(
        ures_getByKey(locales.get(), language.constData(), nullptr, &status), &ures_close);
    return U_SUCCESS(status);
}

QString fromIcu(const icu::UnicodeString &text)
{
    // Both classes hold UTF-16, so the units are copied as they are. The length is passed because
    // ICU's buffer need not end with a null.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// CLDR's categories for whole numbers: those with a whole sample.
QStringList wholeNumberCategories(icu::PluralRules &rules)
{
    QStringList categories;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> keywords(rules.getKeywords(status));
    // The string belongs to the enumeration and is good until the next snext(), so it is converted
    // within the loop. Without an enumeration the list stays empty.
    while (const icu::UnicodeString *keyword = keywords ? keywords->snext(status) : nullptr) {
        double samples[32];
        // At most 32 samples are written and the count says how many, so the loop below stays
        // within the array.
        const int32_t count = rules.getSamples(*keyword, samples, 32, status);
        for (int32_t i = 0; i < count; ++i) {
            // One whole sample is enough: the category is added once and the rest is not looked
            // at. A category with fractions only, such as 1.5, is left out, since the formula of a
            // catalog sees whole numbers.
            if (std::floor(samples[i]) == samples[i]) {
                categories.append(fromIcu(*keyword));
                break;
            }
        }
    }
    return categories;
}

// The line of the Plural-Forms field, to place the diagnostic; 0 when there is no header to point
// at.
int headerLine(const PoFile &file)
{
    for (const PoEntry &entry : file.entries()) {
        if (!entry.isHeader() || entry.translationLines.isEmpty())
            continue;
        // A header usually holds one field per line after an empty first string.
        const QString &header = entry.translations.front();
        const qsizetype at = header.indexOf(QLatin1String("Plural-Forms:"));
        return entry.translationLines.front() + 1 + int(header.left(at).count(QLatin1Char('\n')));
    }
    return 0;
}

// Holds the catalog's formula against ICU's rules, number by number. It keeps references, so both
// must outlive it.
class Comparison
{
public:
    Comparison(const PluralForms &forms, const icu::PluralRules &rules)
        : m_forms(forms)
        , m_rules(rules)
    { }

    // Why the formula and CLDR differ, or null when they agree; `seen`
    // counts the categories of the numbers compared.
    QString difference(qsizetype &seen) const
    {
        // The two tables must stay a one-to-one match between forms and categories. Form numbers
        // are free, as a header may order its forms as it likes; what counts is that the same
        // numbers are grouped together. Each entry also keeps the last number that took it, for
        // the message.
        QHash<unsigned long, std::pair<QString, unsigned long>> categoryOfForm;
        QHash<QString, std::pair<unsigned long, unsigned long>> formOfCategory;
        for (const unsigned long n : comparedNumbers()) {
            const unsigned long form = m_forms.index(n);
            // Tested first, since a form past nplurals has no translation in the catalog, whatever
            // CLDR says about the number.
            if (form >= m_forms.formCount()) {
                return QStringLiteral("n = %1 takes form %2, past nplurals=%3")
                    .arg(n)
                    .arg(form)
                    .arg(m_forms.formCount());
            }
            const QString category = fromIcu(m_rules.select(double(n)));
            const auto byForm = categoryOfForm.constFind(form);
            // One form for two categories. With "plural=(n > 1)" for German, 0 takes form 0 as
            // "other", then 1 takes form 0 as "one", and the message names 1 and 0.
            if (byForm != categoryOfForm.cend() && byForm->first != category) {
                return QStringLiteral("n = %1 takes form %2 like n = %3, but CLDR says \"%4\" for "
                                      "%1 and \"%5\" for %3")
                    .arg(n)
                    .arg(form)
                    .arg(byForm->second)
                    .arg(category, byForm->first);
            }
            const auto byCategory = formOfCategory.constFind(category);
            // The reverse, one category split over two forms. If an English formula gives 0 form 1
            // and 2 form 2, both are "other", and 2 is reported.
            if (byCategory != formOfCategory.cend() && byCategory->first != form) {
                return QStringLiteral("n = %1 takes form %2 and n = %3 form %4, but CLDR says "
                                      "\"%5\" for both")
                    .arg(n)
                    .arg(form)
                    .arg(byCategory->second)
                    .arg(byCategory->first)
                    .arg(category);
            }
            categoryOfForm.insert(form, {category, n});
            formOfCategory.insert(category, {form, n});
        }
        // Set only when no difference was found. As the match is one-to-one, it is also the number
        // of forms that the compared numbers take.
        seen = formOfCategory.size();
        return QString();
    }

private:
    const PluralForms &m_forms;
    const icu::PluralRules &m_rules;
};

} // namespace

// The known header for a language, or a null string when the table has none. "de_AT" is in no row,
// so the second round looks for "de" and gives the two-form header.
QString PluralRuleCheck::correctHeader(QStringView language)
{
    // Without an underscore indexOf() gives -1, for which left() returns the whole view; the
    // second round then repeats the first without harm.
    for (const QStringView name : {language, language.left(language.indexOf(QLatin1Char('_')))}) {
        for (const KnownHeader &known : knownHeaders) {
            const QStringList languages
                = QString::fromLatin1(known.languages).split(QLatin1Char(' '));
            if (languages.contains(name))
                return QString::fromLatin1(known.header);
        }
    }
    return QString();
}

// Gives at most one diagnostic: a warning when CLDR has no rule for the language, an error when
// the header disagrees with CLDR. Nothing is returned when they agree or when there is nothing to
// compare.
std::optional<Diagnostic> PluralRuleCheck::check(const PoFile &file)
{
    const QString header = file.headerField(u"Plural-Forms");
    const QString language = languageOf(file);
    if (header.isNull() || language.isEmpty())
        return std::nullopt;
    const int line = headerLine(file);
    const QByteArray code = language.toLatin1();
    const QByteArray base = code.left(code.indexOf('_'));
    // Either code will do, so "pt_BR" passes by way of "pt". This has to come before the
    // comparison: for a language without data ICU answers "other" for each number, and a correct
    // header would look wrong.
    if (!cldrKnows(code) && !cldrKnows(base)) {
        return Diagnostic {line, Diagnostic::Warning,
                           QStringLiteral("plural forms unchecked: CLDR has no plural rule for "
                                          "the language \"%1\"")
                               .arg(language)};
    }

    PluralForms forms;
    // The field's value comes without its name, which is put back here so that the parser gets a
    // header line.
    const QByteArray headerText = "Plural-Forms: " + header.toUtf8();
    if (!forms.parseHeader(headerText.constData(), std::size_t(headerText.size())))
        return std::nullopt; // the plural forms check reports a malformed header
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(code.constData()), status));
    // Also keeps the rules from being used below when ICU could not make them.
    if (U_FAILURE(status))
        return std::nullopt;

    const QStringList categories = wholeNumberCategories(*rules);
    qsizetype seen = 0;
    QString problem = Comparison(forms, *rules).difference(seen);
    // Categories that only numbers past those compared take (French "many",
    // for whole millions) may have a form or not.
    const std::size_t count = forms.formCount();
    // Catches forms that the formula does not reach. German with "nplurals=3; plural=(n != 1)"
    // shows no difference above, but 3 is neither the 2 categories seen nor the 2 that CLDR has
    // for whole numbers. For French, 2 and 3 are both accepted.
    if (problem.isEmpty() && count != std::size_t(seen)
        && count != std::size_t(categories.size())) {
        problem = QStringLiteral("nplurals=%1, but CLDR has %2 forms for whole numbers")
                      .arg(forms.formCount())
                      .arg(categories.size());
    }
    if (problem.isEmpty())
        return std::nullopt;
    // The three texts go into one arg() call, so a "%1" inside the language or the problem text is
    // not replaced in turn.
    QString text = QStringLiteral("Plural-Forms does not follow the plural rule of \"%1\" "
                                  "(CLDR categories: %2): %3")
                       .arg(language, categories.join(QLatin1String(", ")), problem);
    // For a language that the table does not list, the message ends without a suggestion.
    if (const QString correct = correctHeader(language); !correct.isEmpty())
        text += QStringLiteral("; for \"%1\" write \"Plural-Forms: %2\"").arg(language, correct);
    return Diagnostic {line, Diagnostic::Error, text};
}
