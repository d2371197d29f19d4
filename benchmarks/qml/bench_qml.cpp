// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// QML bindings that translate: 10,000 of them created, and evaluated again
// after a language change, each kind against qsTr() with a QTranslator
// holding the same German catalog and QQmlEngine::retranslate().

#include <zlocalizedcontext.h>
#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Set as the application's domain in main(), since the QML expressions below name none.
const char domain[] = "zx6qmlbench";
// The engine compiles a long document in a time that grows faster than its
// length: 10,000 bindings are ten roots of 1,000.
constexpr int Roots = 10;
// Ten objects of 100 bindings make 1,000 for each root, which equals Messages, so a root uses each
// message exactly once.
constexpr int Objects = 10;
constexpr int BindingsPerObject = 100;
constexpr int Messages = 1000; // as many as the catalogs hold

// Borrowed from main(), where the translator lives. It must be set before switchQt() runs, and so
// before any of the retranslate cases.
QTranslator *qtCatalog = nullptr;

// One binding's expression for message `i`; `count` and `path` are
// properties of the root object.
using Expression = QString (*)(int i);

// Number 7 gives i18n("Plain message 7"). The bare function name is found through the context
// object that Fixture sets on the root context.
QString i18nPlain(int i)
{
    return QStringLiteral("i18n(\"Plain message %1\")").arg(i);
}
QString qsTrPlain(int i)
{
    return QStringLiteral("qsTr(\"Plain message %1\")").arg(i);
}
// Reaches the same message through the I18n name, which comes from the document's import of
// zanfor.i18n and not from the context object.
QString qualifiedPlain(int i)
{
    return QStringLiteral("I18n.i18n(\"Plain message %1\")").arg(i);
}
QString i18nContext(int i)
{
    return QStringLiteral("i18nc(\"@action\", \"Action %1\")").arg(i);
}
QString qsTrContext(int i)
{
    return QStringLiteral("qsTr(\"Action %1\", \"@action\")").arg(i);
}
// The number is joined with + because arg() would replace the "%1" that has to reach the engine.
// Number 7 gives i18np("%1 file 7", "%1 files 7", count).
QString i18nPlural(int i)
{
    return QStringLiteral("i18np(\"%1 file ") + QString::number(i)
        + QStringLiteral("\", \"%1 files ") + QString::number(i) + QStringLiteral("\", count)");
}
// Here arg() can be used: "%n" is no marker to it, so only "%1" becomes the number and "%n" is
// left for qsTr() to fill from count.
QString qsTrPlural(int i)
{
    return QStringLiteral("qsTr(\"%n file(s) %1\", \"\", count)").arg(i);
}
QString xi18nContext(int i)
{
    return QStringLiteral("xi18nc(\"@info\", \"Open <filename>%1</filename> ") + QString::number(i)
        + QStringLiteral("\", path)");
}
// The arg(path) inside the text is a call in the QML expression, so it runs anew with each
// evaluation of the binding.
QString qsTrArgument(int i)
{
    return QStringLiteral("qsTr(\"Open %1 ") + QString::number(i)
        + QStringLiteral("\", \"@info\").arg(path)");
}

// Writes one root object whose list holds the objects with the bindings. They can name count and
// path without an id because QML looks names up in the component's root object too.
QByteArray document(Expression expression)
{
    QString text = QStringLiteral("import QtQml\nimport zanfor.i18n\nQtObject {\n"
                                  "property int count: 3\nproperty string path: \"/tmp/a.odt\"\n"
                                  "property list<QtObject> items: [\n");
    // Counts on across the objects: t7 of the first object is message 7, and t7 of the fourth is
    // message 307.
    int message = 0;
    for (int o = 0; o < Objects; ++o) {
        // List elements are separated by commas, so each object but the first starts with one.
        text += o ? QStringLiteral(",\nQtObject {\n") : QStringLiteral("QtObject {\n");
        for (int b = 0; b < BindingsPerObject; ++b) {
            // The order of the two arg() calls matters. The property number goes in first; were
            // the expression put in first, the second call would replace the "%1" that the plural
            // and argument expressions carry.
            text += QStringLiteral("property string t%1: %2\n")
                        .arg(b)
                        .arg(expression(message++ % Messages));
        }
        text += QLatin1Char('}');
    }
    text += QStringLiteral("]\n}\n");
    return text.toUtf8();
}

// An engine with the localization context and the component compiled; the
// component's file name is the context of its qsTr() messages.
struct Fixture
{
    explicit Fixture(Expression expression)
        : component(&engine)
    {
        // The import path has to be known before setData(), which compiles the document and
        // resolves its import.
        engine.addImportPath(QStringLiteral(ZX6_BENCH_QML_DIR));
        engine.rootContext()->setContextObject(&context);
        component.setData(document(expression), QUrl(QStringLiteral("file:///bench/Bindings.qml")));
        // An error is only printed. create() then returns null, which checkResults() turns into an
        // empty text and a failure.
        if (component.isError())
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    }

    // The caller owns what create() returns, hence the unique_ptr. The roots must be destroyed
    // before the fixture, as their bindings belong to its engine.
    std::vector<std::unique_ptr<QObject>> createRoots()
    {
        std::vector<std::unique_ptr<QObject>> roots;
        for (int r = 0; r < Roots; ++r)
            roots.emplace_back(component.create());
        return roots;
    }

    // Reads t7 of the first object, which is message 7 for every kind of expression. An empty list
    // gives an empty string, which matches no expected text.
    static QString firstText(QObject *root)
    {
        const QQmlListReference items(root, "items");
        return items.count() ? items.at(0)->property("t7").toString() : QString();
    }

    // The engine must stay above the component, whose constructor takes its address: members are
    // constructed in the order of declaration.
    QQmlEngine engine;
    ZLocalizedContext context;
    QQmlComponent component;
};

void create(benchmark::State &state, Expression expression)
{
    // Outside the loop, so starting the engine and compiling the document are not timed.
    Fixture fixture(expression);
    for (auto _ : state) {
        // The roots die at the end of each iteration, so the time covers destroying the 10,000
        // bindings as well as creating them.
        std::vector<std::unique_ptr<QObject>> roots = fixture.createRoots();
        benchmark::DoNotOptimize(roots.data());
    }
}

// Needs no engine: setting the languages is the whole step on this side, where Qt's side needs a
// second call.
void switchOurs(bool german)
{
    ZLocalizedString::setLanguages({german ? QStringLiteral("de") : QStringLiteral("en_US")});
}

// The translator has to be changed first, since retranslate() evaluates the bindings with whatever
// is installed at that moment. Without the German one, qsTr() falls back to the source text.
void switchQt(QQmlEngine &engine, bool german)
{
    if (german)
        QCoreApplication::installTranslator(qtCatalog);
    else
        QCoreApplication::removeTranslator(qtCatalog);
    engine.retranslate();
}

void reevaluate(benchmark::State &state, Expression expression, bool ours)
{
    Fixture fixture(expression);
    // Kept alive through the loop, so that each switch has 10,000 bindings to update. Declared
    // after the fixture, they are also destroyed before its engine.
    const std::vector<std::unique_ptr<QObject>> roots = fixture.createRoots();
    // Matches the state main() leaves, so the first iteration switches away from German and each
    // one makes a real change.
    bool german = true;
    for (auto _ : state) {
        german = !german;
        if (ours)
            switchOurs(german);
        else
            switchQt(fixture.engine, german);
    }
    // Both peers end where they started.
    if (!german) {
        if (ours)
            switchOurs(true);
        else
            switchQt(fixture.engine, true);
    }
}

void BM_Create_i18n(benchmark::State &state)
{
    create(state, i18nPlain);
}
void BM_Create_qualified(benchmark::State &state)
{
    create(state, qualifiedPlain);
}
void BM_Create_qsTr(benchmark::State &state)
{
    create(state, qsTrPlain);
}
void BM_Create_i18nc(benchmark::State &state)
{
    create(state, i18nContext);
}
void BM_Create_qsTr_context(benchmark::State &state)
{
    create(state, qsTrContext);
}
void BM_Create_i18np(benchmark::State &state)
{
    create(state, i18nPlural);
}
void BM_Create_qsTr_plural(benchmark::State &state)
{
    create(state, qsTrPlural);
}
void BM_Create_xi18nc(benchmark::State &state)
{
    create(state, xi18nContext);
}
// The peer of xi18nc: the same path goes into the text, but through arg() and without markup.
void BM_Create_qsTr_arg(benchmark::State &state)
{
    create(state, qsTrArgument);
}

// The last argument selects the switch: true for setLanguages(), false for the translator with
// retranslate(). It has to fit the expression, or the switch would not reach its bindings.
void BM_Retranslate_i18n(benchmark::State &state)
{
    reevaluate(state, i18nPlain, true);
}
void BM_Retranslate_qualified(benchmark::State &state)
{
    reevaluate(state, qualifiedPlain, true);
}
void BM_Retranslate_qsTr(benchmark::State &state)
{
    reevaluate(state, qsTrPlain, false);
}
void BM_Retranslate_i18nc(benchmark::State &state)
{
    reevaluate(state, i18nContext, true);
}
void BM_Retranslate_qsTr_context(benchmark::State &state)
{
    reevaluate(state, qsTrContext, false);
}
void BM_Retranslate_i18np(benchmark::State &state)
{
    reevaluate(state, i18nPlural, true);
}
void BM_Retranslate_qsTr_plural(benchmark::State &state)
{
    reevaluate(state, qsTrPlural, false);
}
void BM_Retranslate_xi18nc(benchmark::State &state)
{
    reevaluate(state, xi18nContext, true);
}
void BM_Retranslate_qsTr_arg(benchmark::State &state)
{
    reevaluate(state, qsTrArgument, false);
}

// The unit changes only what is displayed; the reporter converts times to seconds before it forms
// ratios. The names registered here are the strings that printRatios() looks up.
#define ZX6_QML_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)
ZX6_QML_BENCHMARK(BM_Create_i18n);
ZX6_QML_BENCHMARK(BM_Create_qualified);
ZX6_QML_BENCHMARK(BM_Create_qsTr);
ZX6_QML_BENCHMARK(BM_Create_i18nc);
ZX6_QML_BENCHMARK(BM_Create_qsTr_context);
ZX6_QML_BENCHMARK(BM_Create_i18np);
ZX6_QML_BENCHMARK(BM_Create_qsTr_plural);
ZX6_QML_BENCHMARK(BM_Create_xi18nc);
ZX6_QML_BENCHMARK(BM_Create_qsTr_arg);
ZX6_QML_BENCHMARK(BM_Retranslate_i18n);
ZX6_QML_BENCHMARK(BM_Retranslate_qualified);
ZX6_QML_BENCHMARK(BM_Retranslate_qsTr);
ZX6_QML_BENCHMARK(BM_Retranslate_i18nc);
ZX6_QML_BENCHMARK(BM_Retranslate_qsTr_context);
ZX6_QML_BENCHMARK(BM_Retranslate_i18np);
ZX6_QML_BENCHMARK(BM_Retranslate_qsTr_plural);
ZX6_QML_BENCHMARK(BM_Retranslate_xi18nc);
ZX6_QML_BENCHMARK(BM_Retranslate_qsTr_arg);
#undef ZX6_QML_BENCHMARK

// The peers give the same German text before anything is timed.
bool checkResults()
{
    // Peers share one expected text, except that xi18nc gives HTML around the path. The 7 is the
    // message number that firstText() reads, and the 3 is the root's count.
    const struct
    {
        Expression expression;
        const char *expected;
    } cases[] = {
        {i18nPlain, "Einfache Nachricht 7"},
        {qsTrPlain, "Einfache Nachricht 7"},
        {qualifiedPlain, "Einfache Nachricht 7"},
        {i18nContext, "Aktion 7"},
        {qsTrContext, "Aktion 7"},
        {i18nPlural, "3 Dateien 7"},
        {qsTrPlural, "3 Dateien 7"},
        {xi18nContext, "<html>‘<tt>/tmp/a.odt</tt>’ öffnen 7</html>"},
        {qsTrArgument, "/tmp/a.odt öffnen 7"},
    };
    bool ok = true;
    for (const auto &c : cases) {
        // Each expression gets its own engine and document, and a single root is enough to read
        // one text.
        Fixture fixture(c.expression);
        std::unique_ptr<QObject> root(fixture.component.create());
        const QString text = root ? Fixture::firstText(root.get()) : QString();
        // Decoded as UTF-8 because the expected texts hold quotation marks and umlauts outside
        // ASCII.
        if (text != QString::fromUtf8(c.expected)) {
            std::fprintf(stderr, "expected \"%s\", got \"%s\"\n", c.expected, qPrintable(text));
            // The loop goes on, so one run shows every expression that differs.
            ok = false;
        }
    }
    return ok;
}

void printRatios(const RatioReporter &reporter)
{
    std::printf("\nAgainst qsTr() with a QTranslator:\n");
    reporter.printRatioAtMost("create, i18n", "BM_Create_i18n", "BM_Create_qsTr", 1.1);
    // Both ways of calling i18n are set against the same qsTr() case.
    reporter.printRatioAtMost("create, I18n.i18n", "BM_Create_qualified", "BM_Create_qsTr", 1.1);
    reporter.printRatioAtMost("create, i18nc", "BM_Create_i18nc", "BM_Create_qsTr_context", 1.1);
    reporter.printRatioAtMost("create, i18np", "BM_Create_i18np", "BM_Create_qsTr_plural", 1.1);
    // The wider limit of 1.3 goes with the case whose result carries markup while its peer's is
    // plain text.
    reporter.printRatioAtMost("create, xi18nc", "BM_Create_xi18nc", "BM_Create_qsTr_arg", 1.3);
    reporter.printRatioAtMost("language change, i18n", "BM_Retranslate_i18n", "BM_Retranslate_qsTr",
                              1.1);
    reporter.printRatioAtMost("language change, I18n.i18n", "BM_Retranslate_qualified",
                              "BM_Retranslate_qsTr", 1.1);
    reporter.printRatioAtMost("language change, i18nc", "BM_Retranslate_i18nc",
                              "BM_Retranslate_qsTr_context", 1.1);
    reporter.printRatioAtMost("language change, i18np", "BM_Retranslate_i18np",
                              "BM_Retranslate_qsTr_plural", 1.1);
    reporter.printRatioAtMost("language change, xi18nc", "BM_Retranslate_xi18nc",
                              "BM_Retranslate_qsTr_arg", 1.3);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTranslator translator;
    if (!translator.load(QStringLiteral(ZX6_BENCH_QM)) || !app.installTranslator(&translator)) {
        std::fprintf(stderr, "cannot load %s\n", ZX6_BENCH_QM);
        return 1;
    }
    // Must come before the benchmarks run; the translator outlives them, as both end with main().
    qtCatalog = &translator;
    ZLocalizedString::addDomainLocaleDir(domain, QStringLiteral(ZX6_BENCH_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain(domain);
    // Together with the installed translator this puts both peers in German, the state that
    // checkResults() expects and reevaluate() assumes at its start.
    ZLocalizedString::setLanguages({QStringLiteral("de")});
    if (!checkResults())
        return 1;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    return 0;
}
