// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Catalogs read from the asset store (in memory) against the same catalogs
// read from files, in the same run: iso-codes' German and French iso_3166-2.
#include <zcatalog.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <cstdio>
#include <map>
#include <vector>

namespace {

const char *const PackageDomain = "bench-package";
const char *const FileDomain = "bench-file";

// The messages are the English subdivision names: every 37th of them.
std::vector<QByteArray> readKeys()
{
    std::vector<QByteArray> keys;
    QFile file(QStringLiteral("/usr/share/iso-codes/json/iso_3166-2.json"));
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    const QJsonArray subdivisions = QJsonDocument::fromJson(file.readAll())["3166-2"].toArray();
    for (qsizetype i = 0; i < subdivisions.size(); i += 37)
        keys.push_back(subdivisions[i].toObject()["name"].toString().toUtf8());
    return keys;
}

const std::vector<QByteArray> &keys()
{
    static const std::vector<QByteArray> k = readKeys();
    return k;
}

// Both domains hold the same two MO files: one in the asset store, one in a
// registered directory.
bool installCatalogs(const QString &work)
{
    // Before any catalog call: the first one fixes the package store's root.
    qputenv("ZX6I18N_ASSET_ROOT", QFile::encodeName(work + QStringLiteral("/assets")));
    ZCatalog::addDomainLocaleDir(FileDomain, work + QStringLiteral("/files"));
    for (const char *language : {"de", "fr"}) {
        const QString source
            = QStringLiteral("/usr/share/locale/%1/LC_MESSAGES/iso_3166-2.mo").arg(language);
        const QString relative = QStringLiteral("/%1/LC_MESSAGES/%2.mo").arg(language);
        const QString package = work + QStringLiteral("/assets/share/locale") + relative;
        const QString file = work + QStringLiteral("/files") + relative;
        for (const QString &target : {package.arg(PackageDomain), file.arg(FileDomain)}) {
            if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
                return false;
        }
    }
    return true;
}

const ZCatalog &catalog(const char *domain, const char *language)
{
    static std::map<std::pair<std::string, std::string>, ZCatalog *> catalogs;
    ZCatalog *&c = catalogs[{domain, language}];
    if (!c)
        c = new ZCatalog(domain, QString::fromLatin1(language));
    return *c;
}

template<typename Lookup> void runOverKeys(benchmark::State &state, Lookup lookup)
{
    if (keys().empty() || catalog(PackageDomain, "de").translate(keys().front()).isEmpty()) {
        state.SkipWithError("iso-codes data or catalogs missing");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        QString result = lookup(keys()[i], i);
        benchmark::DoNotOptimize(result);
        i = i + 1 == keys().size() ? 0 : i + 1;
    }
}

void hit(benchmark::State &state, const char *domain)
{
    runOverKeys(state, [domain](const QByteArray &key, std::size_t) {
        return catalog(domain, "de").translate(key);
    });
}

// Every lookup binds the domain's other language again.
void switching(benchmark::State &state, const char *domain)
{
    runOverKeys(state, [domain](const QByteArray &key, std::size_t i) {
        return catalog(domain, i % 2 ? "fr" : "de").translate(key);
    });
}

// A new catalog locates and reads its file for its first lookup.
void firstLookup(benchmark::State &state, const char *domain)
{
    runOverKeys(state, [domain](const QByteArray &key, std::size_t) {
        return ZCatalog(domain, QStringLiteral("de")).translate(key);
    });
}

} // namespace

BENCHMARK_CAPTURE(hit, package, PackageDomain);
BENCHMARK_CAPTURE(hit, file, FileDomain);
BENCHMARK_CAPTURE(switching, package, PackageDomain);
BENCHMARK_CAPTURE(switching, file, FileDomain);
BENCHMARK_CAPTURE(firstLookup, package, PackageDomain);
BENCHMARK_CAPTURE(firstLookup, file, FileDomain);

int main(int argc, char **argv)
{
    QTemporaryDir work;
    if (!work.isValid() || !installCatalogs(work.path())) {
        std::fprintf(stderr, "cannot set up the catalogs\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nPackage catalogs against file catalogs (lower is faster):\n");
    reporter.printRatio("hit", "hit/package", "hit/file");
    reporter.printRatio("switching", "switching/package", "switching/file");
    reporter.printRatio("first lookup", "firstLookup/package", "firstLookup/file");
    benchmark::Shutdown();
    return 0;
}
