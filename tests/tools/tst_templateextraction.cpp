// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// zx6i18n_extract_pot in a small project of its own: the template keeps
// every message as the program holds it and flags each one's format.
#include "pofile.h"
#include "testfiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every byte that CMake or the rewrite could take for its own, each in a
// message; the last is a source file named like an option of xgettext.
QList<QByteArray> plainMessages()
{
    QList<QByteArray> messages;
    for (char byte = 1; byte < 32; ++byte)
        messages.append(QByteArray("byte ") + byte + " here");
    messages << "a;b"
             << "[open"
             << "a\\;b"
             << "close]"
             << "back\\slash"
             << "a \"quote\""
             << "one\1two\2three\3four"
             // The rewrite's own code byte before each letter it codes with.
             << "x\1b\1s\1o\1c\1e";
    return messages;
}

const char optionNamedMessage[] = "From a file named like an option";

// The text in C syntax, each control byte as an octal escape.
QByteArray cLiteral(QByteArrayView text)
{
    QByteArray literal = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            literal += '\\' + QByteArray(1, c);
        else if (quint8(c) < 32)
            literal += QByteArray("\\") + QByteArray::number(quint8(c), 8).rightJustified(3, '0');
        else
            literal += c;
    }
    return literal + '"';
}

// The message's entry in a template, or nothing.
const PoEntry *entryOf(const PoFile &file, const QString &text)
{
    for (const PoEntry &entry : file.entries()) {
        if (entry.text == text)
            return &entry;
    }
    return nullptr;
}

QString problemsOf(const PoFile &file)
{
    QStringList lines;
    for (const PoFile::Problem &problem : file.problems())
        lines.append(QString::number(problem.line) + QLatin1String(": ") + problem.text);
    return lines.join(QLatin1Char('\n'));
}

QString run(const QStringList &arguments, const QString &workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable("ZX6_CMAKE"), arguments);
    if (!process.waitForFinished(60000))
        return QStringLiteral("did not finish");
    const QString output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? QString()
                                                                                   : output;
}

} // namespace

class TemplateExtractionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messagesKept_data();
    void messagesKept();
    void formatFlags_data();
    void formatFlags();
    void charsetDeclared();
    void rewriteKeepsTemplate_data();
    void rewriteKeepsTemplate();

private:
    QTemporaryDir m_dir;
    PoFile m_template;
    // Without location comments an entry starts with its msgid.
    PoFile m_bareTemplate;
};

void TemplateExtractionTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString source = m_dir.filePath(QStringLiteral("source"));
    QByteArray code;
    for (const QByteArray &message : plainMessages())
        code += "zi18n(" + cLiteral(message) + ");\n";
    code += "zi18n(\"%1 saved\");\n"
            "zi18np(\"%n file\", \"%n files\");\n"
            "zi18np(\"%1 note\", \"%1 notes\");\n"
            "zi18n(\"%d%% done\");\n"
            "zi18n(\"%n is no placeholder\");\n"
            "zi18n(\"%1;[\\001]\");\n"
            "tr(\"Disk %s is %d%% full\");\n"
            "zi18np(\"%d line\", \"%d lines\");\n";
    QVERIFY(writeFile(source + QStringLiteral("/messages.cpp"), code));
    QVERIFY(writeFile(source + QStringLiteral("/-o.cpp"),
                      "zi18n(" + cLiteral(optionNamedMessage) + ");\n"));
    QVERIFY(writeFile(source + QStringLiteral("/CMakeLists.txt"),
                      "cmake_minimum_required(VERSION 3.25)\n"
                      "project(rewrite LANGUAGES NONE)\n"
                      "include(\""
                          + qgetenv("ZX6_HELPERS")
                          + "\")\n"
                            "zx6i18n_extract_pot(rewrite-pot DOMAIN rewrite OUTPUT rewrite.pot\n"
                            "    SOURCES messages.cpp -o.cpp)\n"
                            "zx6i18n_extract_pot(bare-pot DOMAIN rewrite OUTPUT bare.pot\n"
                            "    SOURCES messages.cpp XGETTEXT_ARGS --no-location)\n"));

    const QString build = m_dir.filePath(QStringLiteral("build"));
    QString failure
        = run({QStringLiteral("-S"), source, QStringLiteral("-B"), build, QStringLiteral("-G"),
               qEnvironmentVariable("ZX6_CMAKE_GENERATOR"),
               QStringLiteral("-DCMAKE_MAKE_PROGRAM=") + qEnvironmentVariable("ZX6_MAKE_PROGRAM")},
              m_dir.path());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = run({QStringLiteral("--build"), build, QStringLiteral("--target"),
                   QStringLiteral("rewrite-pot"), QStringLiteral("bare-pot")},
                  m_dir.path());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // xgettext read the file named like an option, and wrote nothing else.
    QCOMPARE(QDir(source).entryList(QDir::Files | QDir::Hidden),
             (QStringList {"-o.cpp", "CMakeLists.txt", "messages.cpp"}));

    m_template = PoFile::parse(readFile(build + QStringLiteral("/rewrite.pot")));
    m_bareTemplate = PoFile::parse(readFile(build + QStringLiteral("/bare.pot")));
    QVERIFY2(m_template.problems().isEmpty(), qPrintable(problemsOf(m_template)));
    QVERIFY2(m_bareTemplate.problems().isEmpty(), qPrintable(problemsOf(m_bareTemplate)));
    // The header and the messages of the sources, none split or joined.
    QCOMPARE(m_template.entries().size(), 1 + plainMessages().size() + 1 + 8);
}

void TemplateExtractionTest::messagesKept_data()
{
    QTest::addColumn<QByteArray>("message");
    for (const QByteArray &message : plainMessages())
        QTest::addRow("%s", cLiteral(message).constData()) << message;
    QTest::newRow("file named like an option") << QByteArray(optionNamedMessage);
}

// Each message once, as the program holds it, without a flag.
void TemplateExtractionTest::messagesKept()
{
    QFETCH(QByteArray, message);
    const PoEntry *entry = entryOf(m_template, QString::fromUtf8(message));
    QVERIFY(entry);
    QCOMPARE(entry->flags, QStringList());
}

void TemplateExtractionTest::formatFlags_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("flags");
    QTest::newRow("placeholder") << "%1 saved" << QStringList {"qt-format"};
    QTest::newRow("plural with only %n") << "%n file" << QStringList {"qt-plural-format"};
    QTest::newRow("plural with %1") << "%1 note" << QStringList {"qt-plural-format"};
    // msgfmt --check needs c-format to reject swapped or retyped directives.
    QTest::newRow("C directives") << "%d%% done" << QStringList {"c-format"};
    QTest::newRow("C directives of tr()") << "Disk %s is %d%% full" << QStringList {"c-format"};
    QTest::newRow("C directives in a plural") << "%d line" << QStringList {"c-format"};
    // xgettext takes "%n" for a C directive.
    QTest::newRow("%n outside a plural") << "%n is no placeholder" << QStringList {};
    QTest::newRow("placeholder among coded bytes")
        << QString::fromUtf8("%1;[\1]") << QStringList {"qt-format"};
}

void TemplateExtractionTest::formatFlags()
{
    QFETCH(QString, message);
    QFETCH(QStringList, flags);
    for (const PoFile *file : {&m_template, &m_bareTemplate}) {
        const PoEntry *entry = entryOf(*file, message);
        QVERIFY(entry);
        QCOMPARE(entry->flags, flags);
    }
}

// msginit keeps the declared charset; with xgettext's "CHARSET" it would
// write ASCII, and the first non-ASCII translation would fail msgfmt.
void TemplateExtractionTest::charsetDeclared()
{
    for (const PoFile *file : {&m_template, &m_bareTemplate}) {
        const QString contentType = file->headerField(u"Content-Type");
        QCOMPARE(contentType, QStringLiteral("text/plain; charset=UTF-8"));
    }
}

void TemplateExtractionTest::rewriteKeepsTemplate_data()
{
    QTest::addColumn<QByteArray>("pot");
    QByteArray controls;
    for (char byte = 1; byte < 32; ++byte) {
        if (byte != '\n')
            controls += byte;
    }
    QTest::newRow("control bytes")
        << "# " + controls + "\nmsgid \"" + controls + "\"\nmsgstr \"" + controls + "\"\n";
    QTest::newRow("list syntax") << QByteArray("#. [[ ;\\; ]\nmsgid \"a;b[c]]d\\\\;\\\"\"\n"
                                               "msgstr \"[\"\n\n"
                                               "msgid \"]\"\nmsgstr \";\"\n");
    // A backslash before the break between two entries would join them.
    QTest::newRow("backslash before an entry break")
        << QByteArray("# path C:\\\n\nmsgid \"x\"\nmsgstr \"\"\n");
    QTest::newRow("code letters after byte 1")
        << QByteArray("msgid \"\1e\1b\1s\1o\1c\1\"\nmsgstr \"\1\1e\"\n");
}

// Both steps give back a template that needs no change byte for byte.
void TemplateExtractionTest::rewriteKeepsTemplate()
{
    QFETCH(QByteArray, pot);
    // A name that CMake would split unless quoted.
    const QString file = m_dir.filePath(QStringLiteral("kept;1.pot"));
    for (const char *step : {"qt", "formats"}) {
        QVERIFY(writeFile(file, pot));
        const QString failure
            = run({QStringLiteral("-D"), QStringLiteral("ZX6I18N_POT=") + file,
                   QStringLiteral("-D"), QStringLiteral("ZX6I18N_POT_STEP=") + QLatin1String(step),
                   QStringLiteral("-P"), qEnvironmentVariable("ZX6_HELPERS")},
                  m_dir.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(readFile(file), pot);
    }
}

QTEST_GUILESS_MAIN(TemplateExtractionTest)
#include "tst_templateextraction.moc"
