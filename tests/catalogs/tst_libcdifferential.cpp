// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Every catalog of the given locale folders against the C library's gettext
// asked for UTF-8: every key, and every plural entry for the counts 0 to 1000,
// must give the same answer.
#include "messagecatalog_p.h"
#include "messagecatalogruntime_p.h"
#include "mobuilder.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <clocale>
#include <cstdlib>
#include <libintl.h>

using namespace Qt::StringLiterals;

// The C library's count of catalog changes: raising it drops its cache of
// translations, which is keyed without the language.
extern "C" int _nl_msg_cat_cntr;

namespace {

// The highest count asked, itself included: a plural key gets 1001 lookups in its first
// comparison.
constexpr unsigned long MaxCount = 1000;

// Gives 0 for a word that would end past the file, so a cut-off header reads as a count of 0
// rather than out of bounds. The offset has 64 bits so that adding to a 32-bit value from the file
// can't wrap.
quint32 wordAt(const QByteArray &mo, quint64 offset, bool swapped)
{
    if (offset + 4 > quint64(mo.size()))
        return 0;
    const quint32 word = qFromLittleEndian<quint32>(mo.constData() + offset);
    return swapped ? qbswap(word) : word;
}

// The keys of the file's tables, the expanded system-dependent ones included.
QByteArrayList keysOf(const QByteArray &mo)
{
    QByteArrayList keys;
    // The magic is read as little-endian first. If it comes out as MagicSwapped, the file is
    // big-endian and each later word is swapped.
    const bool swapped = wordAt(mo, 0, false) == MoFormat::MagicSwapped;
    const quint32 count = wordAt(mo, MoFormat::CountField, swapped);
    const quint32 table = wordAt(mo, MoFormat::KeyTableField, swapped);
    // A 64-bit index makes the offsets below 64-bit sums too, whatever count and table the file
    // claims.
    for (quint64 i = 0; i < count; ++i) {
        const quint32 length = wordAt(mo, table + 8 * i, swapped);
        const quint32 offset = wordAt(mo, table + 8 * i + 4, swapped);
        // An entry that reaches past the file is left out. The length covers a NUL between
        // singular and plural, which compare() later splits at.
        if (quint64(offset) + length <= quint64(mo.size()))
            keys.append(mo.mid(offset, length));
    }
    SystemDependentStrings sysdep;
    const MoFormat::Bytes file {mo.constData(), quint64(mo.size()), swapped};
    // The low 16 bits are the minor revision: 0x10001 gives 1 and has its system-dependent strings
    // expanded, 0x10000 gives 0 and has not.
    if ((wordAt(mo, MoFormat::RevisionField, swapped) & 0xffff) != 0
        && sysdep.expand(file, count, wordAt(mo, MoFormat::HashSizeField, swapped),
                         wordAt(mo, MoFormat::HashTableField, swapped))) {
        for (std::size_t i = 0; i < sysdep.count(); ++i)
            keys.append(QByteArray(sysdep.text() + sysdep.key(i).offset, sysdep.key(i).length));
    }
    return keys;
}

// The C library returns the very pointer it was given when it finds no translation. Comparing
// pointers, not texts, keeps a translation that equals its key apart from a missing one. A missing
// one becomes a null QString, which compares equal to an empty one.
QString fromLibc(const char *result, const char *untranslated)
{
    return result == untranslated ? QString() : QString::fromUtf8(result);
}

// One domain of one language, asked of both sides. The constructor points the C library at it,
// compare() turns a key into lookups and record() keeps what differs. LANGUAGE belongs to the
// whole process, so only the Comparison made last may be used. The tallies are static and add up
// over the files of a row.
class Comparison
{
public:
    Comparison(const QString &root, const QString &language, const QByteArray &domain)
        : m_domain(domain)
        , m_where(language + QLatin1Char('/') + QString::fromLatin1(domain))
    {
        qputenv("LANGUAGE", QFile::encodeName(language));
        bindtextdomain(domain.constData(), QFile::encodeName(root).constData());
        // fromLibc() decodes the results as UTF-8, whatever charset the catalog has.
        bind_textdomain_codeset(domain.constData(), "UTF-8");
        ++_nl_msg_cat_cntr;
    }

    void compare(const MessageCatalog &catalog, const QByteArray &key,
                 unsigned long maxCount = MaxCount)
    {
        // A key with a NUL is a plural entry: "file", NUL, "files" is asked as singular "file" and
        // plural "files" for each count.
        const qsizetype nul = key.indexOf('\0');
        if (nul < 0) {
            // The same key.constData() goes to dgettext() and to fromLibc(), which needs it to
            // recognize an untranslated key.
            record(key, 1, catalog.translation(key.constData(), std::size_t(key.size())),
                   fromLibc(dgettext(m_domain.constData(), key.constData()), key.constData()));
            return;
        }
        const QByteArray singular = key.left(nul);
        const QByteArray plural = key.mid(nul + 1);
        for (unsigned long n = 0; n <= maxCount; ++n) {
            // Without a translation dngettext() returns the singular for 1 and the plural for any
            // other count, 0 included, so this is the pointer to expect back.
            const char *untranslated = n == 1 ? singular.constData() : plural.constData();
            record(key, n,
                   catalog.pluralTranslation(singular.constData(), std::size_t(singular.size()),
                                             plural.constData(), std::size_t(plural.size()), n),
                   fromLibc(
                       dngettext(m_domain.constData(), singular.constData(), plural.constData(), n),
                       untranslated));
        }
    }

    static inline int lookups = 0;
    static inline QStringList differences;

private:
    void record(const QByteArray &key, unsigned long n, const QString &ours, const QString &libc)
    {
        ++lookups;
        if (ours == libc)
            return;
        // Only the first 20 differences are written out. Later ones are added as empty strings, so
        // that the size of the list still gives the total.
        if (differences.size() < 20) {
            // Not arg(): a translation's own "%1" would take the next argument.
            differences.append(m_where + QLatin1Char(' ')
                               + QString::fromUtf8(key.toPercentEncoding()) + QLatin1String(" n=")
                               + QString::number(n) + QLatin1String(": ") + ours
                               + QLatin1String(" / C library ") + libc);
        } else {
            differences.append(QString());
        }
    }

    const QByteArray m_domain;
    const QString m_where;
};

} // namespace

// initTestCase() runs first and writes catalogs into m_revisions, which sameAnswers_data() then
// offers as one of its roots. sameAnswers() walks a root and compares file by file;
// languageFallback() builds a small folder tree of its own for each row.
class tst_LibcDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameAnswers_data();
    void sameAnswers();
    void languageFallback_data();
    void languageFallback();

private:
    QTemporaryDir m_revisions;
    int m_fallbackDomains = 0;
};

void tst_LibcDifferential::initTestCase()
{
    // The C library reads "LANGUAGE" under any locale but "C".
    QVERIFY(std::setlocale(LC_ALL, "C.UTF-8"));
    // Every revision that the C library reads, made from compiled fixtures.
    const QString fixtures = qEnvironmentVariable("ZX6_TEST_LOCALE_LIBC");
    // The high 16 bits are the major revision and the low 16 bits the minor: 0x10001 is major 1,
    // minor 1. The two with a minor revision above 0 are made from the fixture with
    // system-dependent strings.
    const struct
    {
        const char *from;
        const char *to;
        quint32 revision;
    } revisions[] = {{"zx6charset", "zx6major1", 0x10000},
                     {"zx6sysdep", "zx6major1minor1", 0x10001},
                     {"zx6sysdep", "zx6minor5", 0x5}};
    QVERIFY(QDir().mkpath(m_revisions.filePath("de/LC_MESSAGES")));
    const auto write = [&](const char *domain, const QByteArray &mo) {
        return writeFile(m_revisions.filePath(QStringLiteral("de/LC_MESSAGES/%1.mo").arg(domain)),
                         mo);
    };
    for (const auto &r : revisions) {
        QByteArray mo = readFile(fixtures + "/de/LC_MESSAGES/" + r.from + ".mo");
        // The revision is overwritten in place, so the file must reach at least to the end of that
        // word.
        QVERIFY(mo.size() >= qsizetype(MoFormat::RevisionField + sizeof(quint32)));
        qToLittleEndian<quint32>(r.revision, mo.data() + MoFormat::RevisionField);
        QVERIFY(write(r.to, mo));
    }

    // System-dependent strings that msgfmt does not write: many of one key,
    // with their own translations or one for all, and with segments unknown
    // here.
    const QByteArray header = "Content-Type: text/plain; charset=UTF-8\n"
                              "Plural-Forms: nplurals=2; plural=(n != 1);\n";
    // The loop adds 50 strings for each of three keys, every one with its own translation. The 500
    // copies added after it share one descriptor for the key and one for the translation.
    MoBuilder alike;
    alike.add("", header);
    alike.add("Hello World", "Hallo Welt");
    for (int i = 0; i < 50; ++i) {
        const QByteArray n = QByteArray::number(i);
        alike.addSystemDependent("%<PRIu64> files", "%<PRIu64> Dateien " + n);
        alike.addSystemDependent("offset %<PRIx32>", "Versatz %<PRIx32> " + n);
        alike.addSystemDependent(QByteArray("%<PRIu64> item") + '\0' + "%<PRIu64> items",
                                 "%<PRIu64> Ding " + n + '\0' + "%<PRIu64> Dinge " + n);
    }
    alike.addSystemDependent("%<PRIdMAX> bytes", "%<PRIdMAX> Bytes", 500);
    // The first prime from 1000 is 1009, which leaves more slots than the 2 plain and 650
    // system-dependent strings together.
    alike.setHashSize(MoBuilder::primeFrom(1000));
    QVERIFY(write("zx6onekey", alike.build()));
    MoBuilder unknown;
    unknown.add("", header);
    unknown.add("Hello World", "Hallo Welt");
    unknown.addSystemDependent("%<PRIu128> items", "%<PRIu128> Dinge");
    unknown.addSystemDependent("%<PRIu64> files", "%<PRIu64> Dateien");
    // Here the key's segment is an ordinary one and only the translation's is unknown.
    unknown.addSystemDependent("%<PRIu64> things", "%<PRIq64> Sachen");
    unknown.setHashSize(11);
    QVERIFY(write("zx6unknownsegment", unknown.build()));
}

void tst_LibcDifferential::sameAnswers_data()
{
    // A row fails when fewer than minimumFiles catalogs were read, so a wrong or empty root can't
    // pass by comparing nothing.
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("minimumFiles");
    QTest::newRow("fixtures") << qEnvironmentVariable("ZX6_TEST_LOCALE_LIBC") << 15;
    QTest::newRow("test catalogs") << qEnvironmentVariable("ZX6_TEST_LOCALE") << 5;
    QTest::newRow("big endian") << qEnvironmentVariable("ZX6_TEST_LOCALE_BIG_ENDIAN") << 1;
    // The five files are the three patched revisions and the two built catalogs of initTestCase().
    QTest::newRow("revisions") << m_revisions.path() << 5;
    QTest::newRow("system") << QStringLiteral("/usr/share/locale") << 0;
}

void tst_LibcDifferential::sameAnswers()
{
    QFETCH(QString, root);
    QFETCH(int, minimumFiles);
    // Both are static and would otherwise carry over from the row before.
    Comparison::lookups = 0;
    Comparison::differences.clear();
    int files = 0;
    const QDir rootDir(root);
    for (const QString &language : rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The C library never translates into these.
        if (language == QLatin1String("C") || language == QLatin1String("POSIX"))
            continue;
        const QDir messages(rootDir.filePath(language + QStringLiteral("/LC_MESSAGES")));
        for (const QString &name : messages.entryList({QStringLiteral("*.mo")}, QDir::Files)) {
            QFile file(messages.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            std::shared_ptr<const MessageCatalog> catalog;
            CatalogFileIdentity identity;
            const char *reason = nullptr;
            if (MessageCatalog::readFile(QFile::encodeName(file.fileName()).constData(), &catalog,
                                         &identity, &reason)
                != MessageCatalog::ReadStatus::Loaded) {
                // A catalog that can't be read counts as a difference and fails the row, but isn't
                // counted in files.
                Comparison::differences.append(file.fileName() + QStringLiteral(" not read: ")
                                               + QString::fromLatin1(reason));
                continue;
            }
            ++files;
            // The domain is the file name without ".mo": "zx6test.mo" is asked as "zx6test".
            Comparison comparison(root, language, QFile::encodeName(name.chopped(3)));
            // The keys come from the file's bytes, not from the catalog, so a key that the catalog
            // fails to find is still asked for.
            const QByteArrayList keys = keysOf(bytes);
            for (const QByteArray &key : keys) {
                // The empty key holds the catalog's header, not a message.
                if (!key.isEmpty())
                    comparison.compare(*catalog, key);
            }
            // Again, now that the catalog remembers what it found and what
            // it did not, with a near miss of each key: its last byte changed.
            for (const QByteArray &key : keys) {
                if (key.isEmpty())
                    continue;
                comparison.compare(*catalog, key, 3);
                QByteArray nearMiss = key;
                // The choice of two letters makes sure that the byte changes: "file" becomes
                // "filx", and "box" becomes "boy". In a plural key the byte belongs to the plural,
                // so the singular stays as it was.
                nearMiss.back() = nearMiss.back() == 'x' ? 'y' : 'x';
                comparison.compare(*catalog, nearMiss, 3);
                comparison.compare(*catalog, nearMiss, 3);
            }
        }
    }
    // Only a root that may be empty is skipped; any other goes on to fail the check of
    // minimumFiles.
    if (files == 0 && minimumFiles == 0)
        QSKIP("No catalogs installed here");
    qInfo("%d catalogs, %d lookups", files, Comparison::lookups);
    QVERIFY(files >= minimumFiles);
    QVERIFY2(Comparison::differences.isEmpty(),
             qPrintable(QString::number(Comparison::differences.size()) + " differences:\n"
                        + Comparison::differences.join(QLatin1Char('\n'))));
}

void tst_LibcDifferential::languageFallback_data()
{
    QTest::addColumn<QByteArray>("language");
    // The folders below the catalog folder that have the catalog, and the
    // one whose copy each has: "name=source".
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("hello");

    // Each source translates "Hello" differently, so the answer alone tells which folder's copy
    // was taken.
    const QString de = QStringLiteral("Hallo");
    const QString fr = QStringLiteral("Bonjour");
    const QString other = QStringLiteral("Bonjour du second catalogue");
    QTest::newRow("fr_FR to fr") << QByteArray("fr_FR") << QStringList {u"fr=fr"_s} << fr;
    QTest::newRow("territory first")
        << QByteArray("fr_FR") << QStringList {u"fr_FR=de"_s, u"fr=fr"_s} << de;
    // Dropping the territory comes before dropping the modifier, so fr@euro wins over fr_FR.
    QTest::newRow("modifier kept longest")
        << QByteArray("fr_FR@euro") << QStringList {u"fr@euro=de"_s, u"fr_FR=fr"_s} << de;
    QTest::newRow("modifier left out")
        << QByteArray("fr_FR@euro") << QStringList {u"fr_FR=fr"_s, u"fr=de"_s} << fr;
    QTest::newRow("whole name first")
        << QByteArray("fr_FR.UTF-8@euro")
        << QStringList {u"fr_FR.UTF-8@euro=other"_s, u"fr_FR.utf8@euro=de"_s, u"fr=fr"_s} << other;
    QTest::newRow("codeset before territory alone")
        << QByteArray("fr_FR.UTF-8") << QStringList {u"fr_FR.UTF-8=de"_s, u"fr_FR=fr"_s} << de;
    // Normalizing a codeset drops its punctuation and lowers its letters: UTF-8 becomes utf8.
    QTest::newRow("normalized codeset")
        << QByteArray("fr_FR.UTF-8") << QStringList {u"fr_FR.utf8=de"_s, u"fr_FR=fr"_s} << de;
    // A name that asks for utf8 doesn't find a folder written UTF-8, so the search goes on to fr.
    QTest::newRow("codeset normalized one way only")
        << QByteArray("fr_FR.utf8") << QStringList {u"fr_FR.UTF-8=de"_s, u"fr=fr"_s} << fr;
    // A codeset of digits alone also gets "iso" in front: 8859-1 becomes iso88591.
    QTest::newRow("codeset of digits")
        << QByteArray("fr.8859-1") << QStringList {u"fr.iso88591=de"_s, u"fr=fr"_s} << de;
    QTest::newRow("codeset with the language alone")
        << QByteArray("fr_FR.UTF-8") << QStringList {u"fr.utf8=de"_s, u"fr=fr"_s} << de;
    QTest::newRow("no codeset written without one")
        << QByteArray("fr_FR") << QStringList {u"fr_FR.=de"_s, u"fr=fr"_s} << fr;
    QTest::newRow("no modifier written without one")
        << QByteArray("fr_FR") << QStringList {u"fr_FR@=de"_s, u"fr=fr"_s} << fr;
    // An empty codeset counts as none: the folder with the bare dot is passed over and fr_FR@euro
    // is taken.
    QTest::newRow("empty part left out")
        << QByteArray("fr_FR.@euro") << QStringList {u"fr_FR.@euro=de"_s, u"fr_FR@euro=fr"_s} << fr;
    // The shortened fr is tried before de, although de is named in full.
    QTest::newRow("each language's names before the next language")
        << QByteArray("fr_FR:de") << QStringList {u"de=de"_s, u"fr=fr"_s} << fr;
    // No folder fits, so the text comes back untranslated and no catalog is loaded.
    QTest::newRow("none") << QByteArray("xx_YY:zz") << QStringList {u"fr=fr"_s}
                          << QStringLiteral("Hello");
}

// Which file loadMessageCatalog() takes, against the one the C library's
// gettext reads.
void tst_LibcDifferential::languageFallback()
{
    QFETCH(QByteArray, language);
    QFETCH(QStringList, folders);
    QFETCH(QString, hello);
    // The C library remembers each file it looked for: a domain per row.
    const QByteArray domain = "zx6fallback" + QByteArray::number(++m_fallbackDomains);
    const QString locale = qEnvironmentVariable("ZX6_TEST_LOCALE");
    QTemporaryDir root;
    for (const QString &folder : std::as_const(folders)) {
        // "fr_FR=de" puts a copy of the German catalog into the folder fr_FR.
        const QString name = folder.section(u'=', 0, 0);
        const QString source = folder.section(u'=', 1);
        const QString file = source == u"other"_s
            ? locale + u"/fr/LC_MESSAGES/zx6other.mo"_s
            : locale + u'/' + source + u"/LC_MESSAGES/zx6test.mo"_s;
        QVERIFY(writeFile(
            root.filePath(name + u"/LC_MESSAGES/"_s + QString::fromLatin1(domain) + u".mo"_s),
            readFile(file)));
    }
    const QByteArray folder = QFile::encodeName(root.path());
    // This has to come before both lookups: neither loadMessageCatalog() nor dgettext() is handed
    // a language.
    qputenv("LANGUAGE", language);
    // One catalog is expected even where two folders would fit; none only in the row that expects
    // "Hello" back.
    QCOMPARE(loadMessageCatalog(domain.constData(), folder.constData()),
             hello == u"Hello"_s ? 0 : 1);
    const QString ours = QString::fromUtf8(MoRuntime::dgettext(domain.constData(), "Hello"));
    bindtextdomain(domain.constData(), folder.constData());
    bind_textdomain_codeset(domain.constData(), "UTF-8");
    ++_nl_msg_cat_cntr;
    QCOMPARE(ours, QString::fromUtf8(dgettext(domain.constData(), "Hello")));
    // Checked against the row as well, so that both sides giving the same wrong answer still
    // fails.
    QCOMPARE(ours, hello);
    closeLoadedMessageCatalog(domain.constData());
}

QTEST_GUILESS_MAIN(tst_LibcDifferential)
#include "tst_libcdifferential.moc"
