// ZCatalog and the library's MO runtime against the C library's gettext on
// the same catalog: iso-codes' German iso_3166-2 (about 5000 entries).
#include <zcatalog.h>
#include <zmessagecatalog.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <clocale>
#include <cstdio>
#include <libintl.h>
#include <map>
#include <string>
#include <vector>

namespace {

const char *const Domain = "iso_3166-2";
const char *const LocaleDir = "/usr/share/locale";
const char *const CatalogFile = "/usr/share/locale/de/LC_MESSAGES/iso_3166-2.mo";

struct Keys
{
    std::vector<QByteArray> hits;
    std::vector<QByteArray> misses;
};

// Every 37th key of the catalog, and as many keys it does not hold.
Keys readKeys()
{
    Keys keys;
    QFile file(QString::fromLatin1(CatalogFile));
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    const QByteArray mo = file.readAll();
    const quint32 count = qFromLittleEndian<quint32>(mo.constData() + 8);
    const quint32 table = qFromLittleEndian<quint32>(mo.constData() + 12);
    for (quint32 i = 1; i < count; i += 37) {
        const quint32 length = qFromLittleEndian<quint32>(mo.constData() + table + 8 * i);
        const quint32 offset = qFromLittleEndian<quint32>(mo.constData() + table + 8 * i + 4);
        keys.hits.push_back(mo.mid(offset, length));
        keys.misses.push_back(mo.mid(offset, length) + " (none)");
    }
    return keys;
}

const Keys &keys()
{
    static const Keys k = readKeys();
    return k;
}

const ZCatalog &catalog()
{
    static const ZCatalog c(Domain, QStringLiteral("de"));
    return c;
}

template<typename Lookup>
void runOverKeys(benchmark::State &state, const std::vector<QByteArray> &list, Lookup lookup)
{
    if (list.empty()) {
        state.SkipWithError("iso_3166-2 German catalog missing");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        QString result = lookup(list[i]);
        benchmark::DoNotOptimize(result);
        i = i + 1 == list.size() ? 0 : i + 1;
    }
}

void zcatalogHit(benchmark::State &state)
{
    runOverKeys(state, keys().hits, [](const QByteArray &key) { return catalog().translate(key); });
}

void libcHit(benchmark::State &state)
{
    runOverKeys(state, keys().hits, [](const QByteArray &key) {
        return QString::fromUtf8(dgettext(Domain, key.constData()));
    });
}

// Two languages of one domain in turn: each lookup binds its catalog again,
// from the file already read.
void zcatalogSwitching(benchmark::State &state)
{
    static const ZCatalog french(Domain, QStringLiteral("fr"));
    bool german = false;
    runOverKeys(state, keys().hits, [&german](const QByteArray &key) {
        german = !german;
        return (german ? catalog() : french).translate(key);
    });
}

void zcatalogMiss(benchmark::State &state)
{
    runOverKeys(state, keys().misses,
                [](const QByteArray &key) { return catalog().translate(key); });
}

void libcMiss(benchmark::State &state)
{
    runOverKeys(state, keys().misses, [](const QByteArray &key) {
        const char *result = dgettext(Domain, key.constData());
        return result == key.constData() ? QString() : QString::fromUtf8(result);
    });
}

void zcatalogPlural(benchmark::State &state)
{
    runOverKeys(state, keys().hits,
                [](const QByteArray &key) { return catalog().translate(key, "plural", 3); });
}

void libcPlural(benchmark::State &state)
{
    runOverKeys(state, keys().hits, [](const QByteArray &key) {
        return QString::fromUtf8(dngettext(Domain, key.constData(), "plural", 3));
    });
}

constexpr int LoadIterations = 3000;

void runtimeLoad(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(loadMessageCatalog("bench-load", CatalogFile));
    closeLoadedMessageCatalog("bench-load");
}

// The C library loads a domain once; each iteration binds a new domain name,
// a link to the same file.
void libcLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString messages = dir.filePath(QStringLiteral("de/LC_MESSAGES"));
    std::vector<std::string> domains;
    for (int i = 0; i < LoadIterations; ++i) {
        domains.push_back("bench-load-" + std::to_string(i));
        if (i == 0)
            QDir().mkpath(messages);
        QFile::link(QString::fromLatin1(CatalogFile),
                    messages + QLatin1Char('/') + QString::fromStdString(domains.back()) + ".mo");
    }
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray probe = keys().hits.empty() ? QByteArray("x") : keys().hits.front();
    std::size_t i = 0;
    for (auto _ : state) {
        const char *domain = domains[i++ % domains.size()].c_str();
        bindtextdomain(domain, base.constData());
        benchmark::DoNotOptimize(dgettext(domain, probe.constData()));
    }
}

} // namespace

BENCHMARK(zcatalogHit);
BENCHMARK(libcHit);
BENCHMARK(zcatalogSwitching);
BENCHMARK(zcatalogMiss);
BENCHMARK(libcMiss);
BENCHMARK(zcatalogPlural);
BENCHMARK(libcPlural);
BENCHMARK(runtimeLoad)->Iterations(LoadIterations);
BENCHMARK(libcLoad)->Iterations(LoadIterations);

int main(int argc, char **argv)
{
    // The C library reads "LANGUAGE" only outside the C locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("LANGUAGE", "de");
    QCoreApplication app(argc, argv);
    bindtextdomain(Domain, LocaleDir);
    bind_textdomain_codeset(Domain, "UTF-8");
    ZCatalog::addDomainLocaleDir(Domain, QString::fromLatin1(LocaleDir));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio to the C library (lower is faster):\n");
    reporter.printRatioAtMost("hit", "zcatalogHit", "libcHit", 0.7);
    reporter.printRatioAtMost("miss", "zcatalogMiss", "libcMiss", 0.5);
    reporter.printRatio("plural", "zcatalogPlural", "libcPlural");
    reporter.printRatio("switch", "zcatalogSwitching", "libcHit");
    reporter.printRatioAtMost("load", "runtimeLoad/iterations:3000", "libcLoad/iterations:3000",
                              1.5);
    benchmark::Shutdown();
    return 0;
}
