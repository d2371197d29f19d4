#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <libintl.h>
#include <map>
#include <string>

namespace {

const char domain[] = "zx6bench";
// Translated in de only (odd numbers are missing from fr).
const char message[] = "Benchmark message 1501 of the catalog with the argument %1";
const char outer[] = "Outer message around %1";
const char inner[] = "Benchmark message 7 of the catalog with the argument %1";
const char untranslatedDomain[] = "zx6bench_none";

const QStringList de {QStringLiteral("de")};
const QStringList frThenDe {QStringLiteral("fr"), QStringLiteral("de")};

void BM_ZLocalizedString_de(benchmark::State &state)
{
    ZLocalizedString::setLanguages(de);
    int n = 0;
    for (auto _ : state) {
        QString text = zi18n(message).subs(n++ % 1000).toString();
        benchmark::DoNotOptimize(text);
    }
}

void BM_Gettext_de(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        QString text = QString::fromUtf8(dgettext(domain, message)).arg(n++ % 1000);
        benchmark::DoNotOptimize(text);
    }
}

void BM_QTranslator_de(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        QString text = QCoreApplication::translate("", message).arg(n++ % 1000);
        benchmark::DoNotOptimize(text);
    }
}

void BM_ZLocalizedString_untranslated(benchmark::State &state)
{
    ZLocalizedString::setLanguages(de);
    int n = 0;
    for (auto _ : state) {
        QString text = zi18nd(untranslatedDomain, message).subs(n++ % 1000).toString();
        benchmark::DoNotOptimize(text);
    }
}

void BM_ZLocalizedString_nested(benchmark::State &state)
{
    ZLocalizedString::setLanguages(de);
    int n = 0;
    for (auto _ : state) {
        QString text = zi18n(outer).subs(zi18n(inner).subs(n++ % 1000)).toString();
        benchmark::DoNotOptimize(text);
    }
}

// fr has no translation, so every conversion looks in fr, then in de: two
// catalogs of one domain used in turn.
void BM_ZLocalizedString_fallback_fr_de(benchmark::State &state)
{
    ZLocalizedString::setLanguages(frThenDe);
    int n = 0;
    for (auto _ : state) {
        QString text = zi18n(message).subs(n++ % 1000).toString();
        benchmark::DoNotOptimize(text);
    }
}

BENCHMARK(BM_ZLocalizedString_de);
BENCHMARK(BM_Gettext_de);
BENCHMARK(BM_QTranslator_de);
BENCHMARK(BM_ZLocalizedString_untranslated);
BENCHMARK(BM_ZLocalizedString_nested);
BENCHMARK(BM_ZLocalizedString_fallback_fr_de);

// Each peer must produce the expected text before it is timed.
bool checkResults()
{
    ZLocalizedString::setLanguages(de);
    const QString expected = QStringLiteral("Nachricht 1501 des Katalogs mit dem Argument 5");
    const QString results[] = {
        zi18n(message).subs(5).toString(),
        QString::fromUtf8(dgettext(domain, message)).arg(5),
        QCoreApplication::translate("", message).arg(5),
        zi18n(message).subs(5).toString(frThenDe),
    };
    bool ok = true;
    for (const QString &result : results) {
        if (result != expected) {
            std::fprintf(stderr, "unexpected result: %s\n", qPrintable(result));
            ok = false;
        }
    }
    const QString nested = zi18n(outer).subs(zi18n(inner).subs(5)).toString();
    if (nested
        != QString::fromUtf8("Äußere Nachricht um Nachricht 7 des Katalogs mit dem Argument 5")) {
        std::fprintf(stderr, "unexpected nested result: %s\n", qPrintable(nested));
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // The C library's gettext honours LANGUAGE only outside the C locale.
    setenv("LANGUAGE", "de", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    bindtextdomain(domain, ZX6_BENCH_LOCALE_DIR);
    bind_textdomain_codeset(domain, "UTF-8");

    QCoreApplication app(argc, argv);
    QTranslator translator;
    if (!translator.load(QStringLiteral(ZX6_BENCH_QM)) || !app.installTranslator(&translator)) {
        std::fprintf(stderr, "cannot load %s\n", ZX6_BENCH_QM);
        return 1;
    }
    ZLocalizedString::addDomainLocaleDir(domain, QStringLiteral(ZX6_BENCH_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain(domain);
    if (!checkResults())
        return 1;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatioAtMost("ZLocalizedString de / QTranslator + arg", "BM_ZLocalizedString_de",
                              "BM_QTranslator_de", 1.3);
    reporter.printRatio("ZLocalizedString de / dgettext + arg", "BM_ZLocalizedString_de",
                        "BM_Gettext_de");
    reporter.printRatioAtMost("fallback fr->de / de alone", "BM_ZLocalizedString_fallback_fr_de",
                              "BM_ZLocalizedString_de", 2.0);
    reporter.printRatio("untranslated / de", "BM_ZLocalizedString_untranslated",
                        "BM_ZLocalizedString_de");
    reporter.printRatio("nested (two messages) / de", "BM_ZLocalizedString_nested",
                        "BM_ZLocalizedString_de");
    benchmark::Shutdown();
    return 0;
}
