// Prints a few messages of every kind in the user's languages.
#include <zlocalizedstring.h>
#include <zlocalizedtranslator.h>

#include <QCoreApplication>

#include <cstdio>

namespace {

// A static table, translated where it is shown.
const char *const colours[] = {ZI18N_NOOP("Red"), ZI18N_NOOP("Green")};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ZLocalizedString::setApplicationDomain("zx6greeter");
    ZLocalizedTranslator translator;
    translator.setTranslationDomain(QStringLiteral("zx6greeter"));
    translator.addContextToMonitor(QStringLiteral("QObject"));
    QCoreApplication::installTranslator(&translator);
    const qulonglong files = argc > 1 ? QByteArray(argv[1]).toULongLong() : 3;

    const QString lines[] = {
        zi18n("Hello").toString(),
        zi18nc("@action:button", "Open").toString(),
        // i18n: %1 is a number of files
        zi18np("%1 file", "%1 files").subs(files).toString(),
        zxi18nc("@info:shell", "Press <shortcut>Ctrl+S</shortcut> to save <filename>%1</filename>.")
            .subs(QStringLiteral("notes.txt"))
            .toString(),
        zi18n(colours[0]).toString(),
        QObject::tr("Quit"),
    };
    for (const QString &line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}
