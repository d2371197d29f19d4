// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogcharset_p.h"
#include "messagecatalog_p.h"
#include "messagecatalogruntime_p.h"
#include "mobuilder.h"
#include "mofile.h"
#include "pluralforms_p.h"
#include "systemdependentstrings_p.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstdio>
#include <cstring>

namespace {

// Root of a tree laid out as language/LC_MESSAGES/domain.mo. It comes from the environment, so
// whatever runs the tests has to set the variable first; unset, it gives an empty string and the
// paths built from it start at "/".
QString localeDir()
{
    return qEnvironmentVariable("ZX6_TEST_LOCALE");
}

// moPath("de") gives "<root>/de/LC_MESSAGES/zx6test.mo", encoded for the file system. The result
// is often a temporary turned into a C string, which lasts only to the end of the calling
// statement.
QByteArray moPath(const char *language, const char *domain = "zx6test")
{
    return QFile::encodeName(
        QStringLiteral("%1/%2/LC_MESSAGES/%3.mo").arg(localeDir(), language, domain));
}

// The same catalog compiled without the file's hash table.
QByteArray moPathWithoutHash(const char *language, const char *domain = "zx6test")
{
    return QFile::encodeName(
        QStringLiteral("%1/%2/LC_MESSAGES/%3.mo")
            .arg(qEnvironmentVariable("ZX6_TEST_LOCALE_NO_HASH"), language, domain));
}

// Out of line: inlined where the file could be empty, GCC's array bounds
// check takes the empty array's shared byte for the file.
[[gnu::noinline]] quint32 wordAt(const QByteArray &mo, qsizetype offset)
{
    // Reads byte by byte as far as alignment goes, so any offset will do, but it checks no bounds:
    // the caller must know that 4 bytes follow the offset. Little-endian files only.
    return qFromLittleEndian<quint32>(mo.constData() + offset);
}

void setWord(QByteArray &mo, qsizetype offset, quint32 value)
{
    // The non-const data() detaches a shared byte array first. That is why rows can start with a
    // plain copy of the compiled file and change it without touching the source.
    qToLittleEndian<quint32>(value, mo.data() + offset);
}

// Index of `key` in the key table of a compiled file, -1 if absent.
int keyIndex(const QByteArray &mo, const QByteArray &key)
{
    // The word at 8 is the number of strings, those at 12 and 16 are the offsets of the key and
    // translation tables. The index found here is valid in both tables, since they run in
    // parallel.
    const quint32 count = wordAt(mo, 8);
    const quint32 keyTable = wordAt(mo, 12);
    for (quint32 i = 0; i < count; ++i) {
        // A descriptor is 8 bytes: the length without the closing NUL, then the offset. For entry
        // 3 of a table at 28 they lie at 52 and 56.
        const quint32 length = wordAt(mo, keyTable + 8 * i);
        const quint32 offset = wordAt(mo, keyTable + 8 * i + 4);
        // Whole keys are compared. A plural entry is stored as singular, NUL, plural, so it is not
        // found by its singular alone.
        if (mo.mid(offset, length) == key)
            return int(i);
    }
    // Callers that turn the index into a descriptor offset must know that the key exists.
    return -1;
}

// `mo` with `gap` bytes after its header, moving its tables and strings:
// far enough from the start, the table ends are read from the file rather
// than the mapping. In the file's own byte order.
QByteArray withGapAfterHeader(const QByteArray &mo, quint32 gap)
{
    // The magic number's first byte in the file is 0x95 when the file is big-endian and 0xde when
    // it is little-endian.
    const bool big = quint8(mo.at(0)) == 0x95;
    const auto word = [&](const QByteArray &file, qsizetype offset) {
        return big ? qFromBigEndian<quint32>(file.constData() + offset)
                   : qFromLittleEndian<quint32>(file.constData() + offset);
    };
    // Adds the gap to one stored offset, reading and writing in the file's byte order. It works on
    // the offset words alone; lengths and counts stay as they are.
    const auto moveWord = [&](QByteArray &file, qsizetype offset) {
        const quint32 moved = word(file, offset) + gap;
        if (big)
            qToBigEndian<quint32>(moved, file.data() + offset);
        else
            qToLittleEndian<quint32>(moved, file.data() + offset);
    };
    // Seven 32-bit words. Bytes put in after them shift everything the header points to by the
    // same amount, so one addition corrects each offset.
    const qsizetype headerSize = 28;
    QByteArray file = mo.left(headerSize) + QByteArray(gap, '\0') + mo.mid(headerSize);
    const quint32 count = word(file, 8);
    // The header's three table offsets are moved first because the loop below reads them back to
    // find the tables at their new place: with a gap of 262144, a key table at 28 is then sought
    // at 262172.
    for (const qsizetype field : {12, 16, 24})
        moveWord(file, field);
    // Each descriptor's second word, its string's offset, moves too. The hash table's slots need
    // no change: they hold entry numbers, not offsets.
    for (const qsizetype table : {word(file, 12), word(file, 16)}) {
        for (quint32 i = 0; i < count; ++i)
            moveWord(file, table + 8 * i + 4);
    }
    return file;
}

// Reads a catalog straight from a file without giving it a domain. The status is dropped: the
// pointer starts out null, and callers check it before use.
std::shared_ptr<const MessageCatalog> readCatalog(const QString &path)
{
    std::shared_ptr<const MessageCatalog> catalog;
    CatalogFileIdentity identity;
    const char *reason = nullptr;
    MessageCatalog::readFile(QFile::encodeName(path).constData(), &catalog, &identity, &reason);
    return catalog;
}

// A header that declares a charset and no plural formula, so catalogs built with it choose forms
// by the default rule: the first form for 1, the second for any other number.
QByteArray headerOf(const QByteArray &charset)
{
    return "Content-Type: text/plain; charset=" + charset + "\n";
}

// Two steps can fail, wrapping the buffer and reading the catalog, and both come out as Failed.
// The bytes are handed over to the catalog's reader; the reason text is not passed on.
MessageCatalog::ReadStatus readBytes(const QByteArray &mo,
                                     std::shared_ptr<const MessageCatalog> *catalog)
{
    const char *reason = nullptr;
    std::unique_ptr<CatalogBytes> bytes = CatalogBytes::fromBuffer(mo, &reason);
    return bytes ? MessageCatalog::read(std::move(bytes), catalog, &reason)
                 : MessageCatalog::ReadStatus::Failed;
}

// A system-dependent text as this platform expands it.
QByteArray expanded(QByteArray text)
{
    // Just these two names are expanded. Where PRIu64 stands for "lu", "%<PRIu64> files" becomes
    // "%lu files"; any other segment, such as "%<PRIu128>", stays in the text as written.
    for (const char *name : {"PRIu64", "PRIx32"}) {
        const QByteArray segment = QByteArray("%<") + name + '>';
        text.replace(segment,
                     QByteArray('%' + QByteArray(SystemDependentStrings::segmentValue(name))));
    }
    return text;
}

// The expansion of a file's system-dependent strings, as loading makes it.
std::unique_ptr<SystemDependentStrings> expansionOf(const QByteArray &mo)
{
    // Runs the expansion on its own, outside a catalog, so that a test can ask the result how much
    // work it took. Null when the expansion refuses the file.
    auto sysdep = std::make_unique<SystemDependentStrings>();
    const MoFormat::Bytes file {mo.constData(), quint64(mo.size()), false};
    if (!sysdep->expand(file, file.word(MoFormat::CountField), file.word(MoFormat::HashSizeField),
                        file.word(MoFormat::HashTableField)))
        return nullptr;
    return sysdep;
}

// `count` system-dependent strings of one key in a table with room for them.
QByteArray oneKeyCatalog(int count)
{
    // All the strings share one key, so each of them starts its probe at the same slot, which is
    // the hard case for filling the hash table. For 5000 strings the size is the first prime from
    // 5000 * 4 / 3 + 2 = 6668, which leaves about a quarter of the slots free.
    MoBuilder mo;
    mo.add("", headerOf("UTF-8"));
    mo.addSystemDependent("%<PRIu64> files", "%<PRIu64> Dateien", count);
    mo.setHashSize(MoBuilder::primeFrom(quint32(count) * 4 / 3 + 2));
    return mo.build();
}

using Lookups = QList<std::pair<QByteArray, QByteArray>>;

// Meant for comparing a count before a call with one after it; the number itself depends on what
// the process has open. It needs Linux's /proc, and QDir::System so that pipes, sockets and
// devices are counted besides regular files.
int openDescriptorCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

// Tests catalogs at two levels. Some load a file under a domain and ask through MoRuntime, as a
// program using gettext does; others read a MessageCatalog directly from a file or from bytes put
// together in memory and ask the object. The first kind shares process-wide state, the loaded
// catalogs, the default domain and the LANGUAGE variable, which init() clears before each row.
// Rows mostly start from a compiled catalog and change single words of it, so they rely on the
// layout of .mo files.
class tst_MessageCatalog : public QObject
{
    Q_OBJECT

private:
    // Kept out of the slots below because Qt Test runs each private slot as a test of its own, and
    // this one takes arguments.
    void addDamagedFiles(const char *prefix, const QByteArray &mo);

private Q_SLOTS:
    // Qt Test calls this before every row of every test, so no row sees the catalogs, the default
    // domain or the language left by the one before it.
    void init()
    {
        closeAllLoadedMessageCatalogs();
        qunsetenv("LANGUAGE");
    }

    // Qt Test pairs a function with the one of the same name ending in _data and runs that first
    // to fill the table of rows.
    void lookup_data();
    void lookup();
    void nullArguments();
    void defaultDomain();
    void pathCandidates_data();
    void pathCandidates();
    void streamStaysOpen();
    void damagedFile_data();
    void damagedFile();
    void headerRead_data();
    void headerRead();
    void charsetKind_data();
    void charsetKind();
    void emptyTranslation();
    void replaceAndClose();
    void bigEndian();
    void pluralForms_data();
    void pluralForms();
    void pluralExpression_data();
    void pluralExpression();
    void decodedForms_data();
    void decodedForms();
    void lookupKinds_data();
    void lookupKinds();
    void systemDependentStrings_data();
    void systemDependentStrings();
    void systemDependentLoadLinear();
    void crowdedHashTable();
    void unusableHashTable_data();
    void unusableHashTable();
    void soundHashTable();
    void minorRevisionWithoutSystemDependentStrings_data();
    void minorRevisionWithoutSystemDependentStrings();
};

void tst_MessageCatalog::lookup_data()
{
    QTest::addColumn<QByteArray>("key");
    // Null and empty differ here: QByteArray() marks a key that must come back untranslated, while
    // an empty array would ask for an empty translation.
    QTest::addColumn<QByteArray>("expected"); // null: untranslated

    QTest::newRow("plain") << QByteArray("Hello") << QByteArray("Hallo");
    // "Save" is a prefix of "Save As". This row and the three after it fail if the search compares
    // only as many bytes as the shorter of the two texts has.
    QTest::newRow("key and its extension") << QByteArray("Save") << QByteArray("Speichern");
    QTest::newRow("extension") << QByteArray("Save As") << QByteArray("Speichern unter");
    QTest::newRow("proper prefix") << QByteArray("Sav") << QByteArray();
    QTest::newRow("extends a key") << QByteArray("Save As Copy") << QByteArray();
    // Byte 4 joins a context to its text, and the two together form the key; the next row shows
    // that the text alone does not reach the entry.
    QTest::newRow("context") << QByteArray("menu\004Open") << QByteArray("Öffnen");
    QTest::newRow("text without its context") << QByteArray("Open") << QByteArray();
    // The stored key is "%1 file", NUL, "%1 files". Read as a C string it ends at the first NUL,
    // so the singular finds the entry, and the answer ends after the first form in the same way.
    // The plural text is no key of its own.
    QTest::newRow("plural entry by singular") << QByteArray("%1 file") << QByteArray("%1 Datei");
    QTest::newRow("plural text alone") << QByteArray("%1 files") << QByteArray();
    QTest::newRow("before every key") << QByteArray("!") << QByteArray();
    // 0xff is the greatest byte only in an unsigned comparison; taken as a signed char it would
    // sort before the letters.
    QTest::newRow("after every key") << QByteArray("\xff") << QByteArray();
}

void tst_MessageCatalog::lookup()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    // The same strings with and without a hash table, so that both ways of searching must give the
    // same answers. The second load replaces the first under the same domain.
    for (const QByteArray &path : {moPath("de"), moPathWithoutHash("de")}) {
        QCOMPARE(loadMessageCatalog("zx6test", path), 1);
        const char *result = MoRuntime::dgettext("zx6test", key.constData());
        // An untranslated text is answered with the caller's own pointer. The casts make QCOMPARE
        // compare addresses; given two char pointers it would compare the texts and accept a copy.
        if (expected.isNull())
            QCOMPARE(static_cast<const void *>(result), static_cast<const void *>(key.constData()));
        else
            QCOMPARE(QByteArray(result), expected);
    }
}

void tst_MessageCatalog::nullArguments()
{
    // A valid stream, so that the null domain alone accounts for the 0 returned further down. It
    // is still the caller's to close afterwards.
    FILE *stream = std::fopen(moPath("de"), "rb");
    QVERIFY(stream);
    QCOMPARE(loadMessageCatalog(nullptr, moPath("de")), 0);
    QCOMPARE(loadMessageCatalog("zx6test", nullptr), 0);
    QCOMPARE(loadMessageCatalogFile(nullptr, stream), 0);
    QCOMPARE(loadMessageCatalogFile("zx6test", nullptr), 0);
    std::fclose(stream);
    // None of the refused calls may have put a catalog under the domain.
    QCOMPARE(MoRuntime::dgettext("zx6test", "Hello"), "Hello");

    QVERIFY(!MoRuntime::dgettext("zx6test", nullptr));
    QVERIFY(!MoRuntime::gettext(nullptr));
    // No catalog is loaded and the count is 2, so the untranslated answer would be the plural
    // argument, which is null here.
    QVERIFY(!MoRuntime::dngettext("zx6test", "%1 file", nullptr, 2));
    // Nothing to check but that the call returns.
    closeLoadedMessageCatalog(nullptr);
    QCOMPARE(MoRuntime::bind_textdomain_codeset("zx6test", "UTF-8"), nullptr);
}

void tst_MessageCatalog::defaultDomain()
{
    // Loading a catalog does not make its domain the default: gettext() keeps returning its
    // argument until textdomain() names the domain.
    QCOMPARE(loadMessageCatalog("zx6test", moPath("de")), 1);
    const char *hello = "Hello";
    QCOMPARE(static_cast<const void *>(MoRuntime::gettext(hello)),
             static_cast<const void *>(hello));

    char *domain = MoRuntime::textdomain("zx6test");
    QCOMPARE(domain, "zx6test");
    // Asking with null gives null even while a default domain is set, and it does not reset that
    // domain: the next lines still translate through it.
    QVERIFY(!MoRuntime::textdomain(nullptr));
    QCOMPARE(MoRuntime::gettext("Hello"), "Hallo");
    QCOMPARE(MoRuntime::ngettext("%1 file", "%1 files", 3), "%1 Dateien");

    // Closing everything also forgets the default domain. After the same file is loaded again,
    // gettext() is back to returning its argument, while dgettext(), which names the domain, finds
    // the translation.
    closeAllLoadedMessageCatalogs();
    QCOMPARE(loadMessageCatalog("zx6test", moPath("de")), 1);
    QCOMPARE(static_cast<const void *>(MoRuntime::gettext(hello)),
             static_cast<const void *>(hello));
    QCOMPARE(MoRuntime::dgettext("zx6test", "Hello"), "Hallo");
}

// The path may name a file or a directory. A file is loaded whatever LANGUAGE says; in a directory
// the languages of LANGUAGE are tried from left to right and the first catalog found is taken.
// "Hello" as the answer means that nothing was loaded.
void tst_MessageCatalog::pathCandidates_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("language"); // null: unset
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("hello");

    const QByteArray dir = QFile::encodeName(localeDir());
    QTest::newRow("file itself") << moPath("fr") << QByteArray("de") << 1 << QByteArray("Bonjour");
    QTest::newRow("missing file") << dir + "/none.mo" << QByteArray() << 0 << QByteArray("Hello");
    QTest::newRow("directory, unset") << dir << QByteArray() << 0 << QByteArray("Hello");
    // Set but empty, which must behave as unset does in the row above.
    QTest::newRow("directory, empty") << dir << QByteArray("") << 0 << QByteArray("Hello");
    // Empty parts between and after the colons are passed over. German is found first, so French
    // is not reached.
    QTest::newRow("first language") << dir << QByteArray("de::fr:") << 1 << QByteArray("Hallo");
    QTest::newRow("missing language skipped")
        << dir << QByteArray("xx::fr:") << 1 << QByteArray("Bonjour");
    // The C library's fallback from each language (tst_libcdifferential
    // compares its order).
    QTest::newRow("bare language") << dir << QByteArray("de_DE") << 1 << QByteArray("Hallo");
    // Territory, codeset and modifier are all dropped until "de" is left, the directory that has a
    // catalog.
    QTest::newRow("bare language of every part")
        << dir << QByteArray("de_DE.UTF-8@euro") << 1 << QByteArray("Hallo");
    // "fr" is tried as the fallback of "fr_FR" before "de" gets its turn, although "de" is named
    // outright.
    QTest::newRow("a language's fallback before the next language")
        << dir << QByteArray("fr_FR:de") << 1 << QByteArray("Bonjour");
    QTest::newRow("none found") << dir << QByteArray("xx:yy") << 0 << QByteArray("Hello");
}

void tst_MessageCatalog::pathCandidates()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, language);
    QFETCH(int, status);
    QFETCH(QByteArray, hello);
    // A null language leaves the variable as init() left it, unset. A value put here lasts until
    // the next row's init().
    if (!language.isNull())
        qputenv("LANGUAGE", language);

    // The count must be the same after the load whether it succeeds or not, so neither a loaded
    // file nor a candidate tried on the way may keep its descriptor open.
    const int descriptors = openDescriptorCount();
    QCOMPARE(loadMessageCatalog("zx6test", path), status);
    QCOMPARE(openDescriptorCount(), descriptors);
    QCOMPARE(MoRuntime::dgettext("zx6test", "Hello"), hello);
}

// The stream belongs to the caller before, during and after the load.
void tst_MessageCatalog::streamStaysOpen()
{
    const QByteArray mo = readFile(QFile::decodeName(moPath("de")));
    // A stream over memory has no file descriptor behind it, so its contents can only be had by
    // reading the stream. Opened with "r" it does not write, which is why the const_cast does no
    // harm; the byte array has to outlive the stream.
    FILE *stream = fmemopen(const_cast<char *>(mo.constData()), size_t(mo.size()), "r");
    QVERIFY(stream);
    QCOMPARE(loadMessageCatalogFile("zx6test", stream), 1);
    QCOMPARE(std::fseek(stream, 0, SEEK_SET), 0);
    // fgetc() returns the byte as an unsigned char widened to int. Without the cast a first byte
    // of 0xde would compare as -34 instead of 222.
    QCOMPARE(std::fgetc(stream), int(static_cast<unsigned char>(mo.at(0))));
    std::fclose(stream);
    // Asked after the stream is closed: the catalog must not need it any longer.
    QCOMPARE(MoRuntime::dgettext("zx6test", "Hello"), "Hallo");
}

void tst_MessageCatalog::damagedFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    // A key whose string is damaged: the file loads, that key answers nothing.
    QTest::addColumn<QByteArray>("lost");

    const QByteArray compiled = readFile(QFile::decodeName(moPath("de")));
    QVERIFY(!compiled.isEmpty());
    // Keeps the two groups below apart: in the first every table lies within 64 KiB of the start,
    // in the second the gap puts them all beyond 256 KiB.
    QVERIFY(compiled.size() < 64 * 1024);
    addDamagedFiles("", compiled);
    addDamagedFiles("tables far in, ", withGapAfterHeader(compiled, 256 * 1024));
}

// The rows of damagedFile() made from `mo`, their names after `prefix`.
void tst_MessageCatalog::addDamagedFiles(const char *prefix, const QByteArray &mo)
{
    QVERIFY(!mo.isEmpty());
    // Puts the prefix before each row name. Qt Test copies the name, so the temporary may go at
    // the end of the statement. The return type is spelled out because a deduced one would try to
    // copy the row object.
    const auto newRow = [prefix](const char *name) -> QTestData & {
        return QTest::newRow((QByteArray(prefix) + name).constData());
    };
    const quint32 count = wordAt(mo, 8);
    const quint32 keyTable = wordAt(mo, 12);
    const quint32 translationTable = wordAt(mo, 16);
    // Descriptor of the last translation. With 5 strings and the table at 68 it lies at 68 + 8 * 4
    // = 100.
    const qsizetype lastTranslation = translationTable + 8 * (count - 1);

    QByteArray file = mo;
    setWord(file, 0, 0x12345678);
    newRow("magic") << file << 0 << QByteArray();
    file = mo;
    // The upper half of the revision word is the major revision, the lower half the minor one;
    // 0x20000 is 2.0.
    setWord(file, 4, 0x20000);
    newRow("major revision 2") << file << 0 << QByteArray();
    file = mo;
    setWord(file, 8, 0);
    newRow("no strings") << file << 1 << QByteArray();
    // Ten bytes end in the middle of the word that holds the number of strings.
    newRow("cut in the header") << mo.left(10) << 0 << QByteArray();
    // Four bytes short of the table's end: the last key has a length but no offset.
    newRow("cut in the key table") << mo.left(keyTable + 8 * count - 4) << 0 << QByteArray();
    // Leaves the header's descriptor and the length of the second translation, whose offset is cut
    // off.
    newRow("cut in the translation table") << mo.left(translationTable + 12) << 0 << QByteArray();
    // Offset plus length of the last translation is the position of its closing NUL. Cutting at
    // end - 2 loses text, cutting at end loses just the NUL; both are refused at load, unlike
    // damage to a string further inside, which shows only when that string is reached.
    const qsizetype end = wordAt(mo, lastTranslation + 4) + wordAt(mo, lastTranslation);
    newRow("cut in the string block") << mo.left(end - 2) << 0 << QByteArray();
    newRow("cut before the last NUL") << mo.left(end) << 0 << QByteArray();
    file = mo;
    setWord(file, lastTranslation, wordAt(mo, lastTranslation) + 1000);
    newRow("length past the block") << file << 0 << QByteArray();
    file = mo;
    const qsizetype save = keyTable + 8 * keyIndex(mo, "Save");
    // The length of "Save" goes from 4 to 5, which takes its closing NUL into the text. The byte
    // after it is then expected to be a NUL and belongs to something else.
    setWord(file, save, wordAt(mo, save) + 1);
    newRow("length past its NUL") << file << 1 << QByteArray("Save");
    file = mo;
    // With a length of 4 the string would end at 0xfffffff4, far beyond the file. The entry is
    // lost, the file is not.
    setWord(file, save + 4, 0xfffffff0);
    newRow("offset past the file") << file << 1 << QByteArray("Save");
    file = mo;
    // The first key is the empty one, that of the header. The lost key is therefore an empty array
    // rather than a null one, and damagedFile() does look it up.
    setWord(file, keyTable + 4, 0xfffffff0);
    newRow("header offset past the file") << file << 1 << QByteArray("");
    file = mo;
    // Eight times 0x7fffffff is 0x3fffffff8, too much for 32 bits. Cut to 0xfffffff8 and added to
    // a table offset of 28 it would wrap around to 20 and seem to lie inside the file, so the
    // refusal depends on a wider sum.
    setWord(file, 8, 0x7fffffff);
    newRow("count past the file") << file << 0 << QByteArray();
    const quint32 hashSize = wordAt(mo, 20);
    const quint32 hashTable = wordAt(mo, 24);
    // The rows below change the hash table and would test nothing if the file had none.
    QVERIFY(hashSize > 0);
    file = mo;
    setWord(file, 20, 0x7fffffff);
    newRow("hash table past the file") << file << 1 << QByteArray();
    file = mo;
    // Slots hold entry numbers counted from 1, with 0 for a free slot. A file of less than 64 KiB
    // cannot hold 0xffff strings, so each slot names an entry that does not exist.
    for (quint32 i = 0; i < hashSize; ++i)
        setWord(file, hashTable + 4 * i, 0xffff);
    newRow("hash entries past the strings") << file << 1 << QByteArray();
    file = mo;
    // Every number is a valid entry, from 1 to count and round again, but no slot is 0. A probe
    // for an absent key would find no free slot to end at.
    for (quint32 i = 0; i < hashSize; ++i)
        setWord(file, hashTable + 4 * i, 1 + i % count);
    newRow("hash table without a free slot") << file << 1 << QByteArray();
}

// A failed load, or one without strings, leaves the earlier catalog in place;
// a file whose hash table is unusable is searched without it. Strings are
// checked as they are reached: a damaged one answers nothing.
void tst_MessageCatalog::damagedFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QByteArray, lost);
    // French goes in before German so that a failed load which brought back an older catalog would
    // answer "Bonjour" instead of "Hallo" below.
    QCOMPARE(loadMessageCatalog("zx6test", moPath("fr")), 1);
    QCOMPARE(loadMessageCatalog("zx6test", moPath("de")), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.mo"));
    QVERIFY(writeFile(path, file));
    QCOMPARE(loadMessageCatalog("zx6test", QFile::encodeName(path)), status);
    // Null for most rows. The empty key of the header row is not null and is checked too.
    if (!lost.isNull()) {
        QCOMPARE(static_cast<const void *>(MoRuntime::dgettext("zx6test", lost.constData())),
                 static_cast<const void *>(lost.constData()));
        // The neighbour of the damaged key still answers, so the damage stays with its own entry.
        QCOMPARE(MoRuntime::dgettext("zx6test", "Save As"), "Speichern unter");
    }
    // Holds for either status: after a refused file the answers come from the German catalog
    // loaded before it, after an accepted one from the changed file, which has the same strings.
    QCOMPARE(MoRuntime::dgettext("zx6test", "Hello"), "Hallo");
    QCOMPARE(MoRuntime::dgettext("zx6test", "menu\004Open"), "Öffnen");
    QCOMPARE(MoRuntime::dngettext("zx6test", "%1 file", "%1 files", 2), "%1 Dateien");
}

// Russian, because its three forms make it visible whether the header was used: for 5 its formula
// gives index 2, the default rule index 1.
void tst_MessageCatalog::headerRead_data()
{
    QTest::addColumn<QByteArray>("file");
    // The form of "%1 file" for 5: 2 by the header's formula, 1 without it.
    QTest::addColumn<QByteArray>("five");

    const QByteArray compiled = readFile(QFile::decodeName(moPath("ru")));
    QVERIFY(!compiled.isEmpty());
    const QByteArray far = withGapAfterHeader(compiled, 256 * 1024);
    // The header is the translation of the empty key, which sorts first, so its descriptor is the
    // first in the translation table.
    const qsizetype headerDescriptor = wordAt(far, 16);
    QTest::newRow("in place") << compiled << QByteArray("%1 файлов");
    QTest::newRow("tables far in") << far << QByteArray("%1 файлов");
    // Too long to be copied: read in place.
    QByteArray file = far;
    // The original header with one more line of 8000 bytes, still a well-formed header with the
    // same formula.
    const QByteArray header
        = far.mid(wordAt(far, headerDescriptor + 4), wordAt(far, headerDescriptor))
        + "X-Padding: " + QByteArray(8000, 'x') + '\n';
    // The new header goes to the end of the file and the descriptor is pointed at it. The offset
    // is the file's size before the text is added, so it has to be stored ahead of the append. The
    // old header stays where it was, no longer referred to.
    setWord(file, headerDescriptor, quint32(header.size()));
    setWord(file, headerDescriptor + 4, quint32(file.size()));
    file += header + '\0';
    QTest::newRow("tables far in, long header") << file << QByteArray("%1 файлов");
    file = far;
    // One byte too long, the header does not end at its NUL and is not used. The default rule then
    // picks the second form for 5.
    setWord(file, headerDescriptor, wordAt(far, headerDescriptor) + 1);
    QTest::newRow("tables far in, header past its NUL") << file << QByteArray("%1 файла");
}

// The header is read wherever the file keeps it, and only as a C string.
void tst_MessageCatalog::headerRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, five);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ru.mo"));
    QVERIFY(writeFile(path, file));
    // An unusable header does not keep the file from loading.
    QCOMPARE(loadMessageCatalog("zx6test", QFile::encodeName(path)), 1);
    QCOMPARE(MoRuntime::dngettext("zx6test", "%1 file", "%1 files", 5), five.constData());
    // One takes the first form under the header's formula and under the default rule alike, so
    // this holds for every row.
    QCOMPARE(MoRuntime::dngettext("zx6test", "%1 file", "%1 files", 1), "%1 файл");
}

// Names are compared without regard to case and with "-" and "_" left out, so "-U-t_f8_" reads as
// "utf8". A header without a charset counts as UTF-8.
void tst_MessageCatalog::charsetKind_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<CatalogCharset::Kind>("kind");

    using Kind = CatalogCharset::Kind;
    const QByteArray field = "Content-Type: text/plain; charset=";
    QTest::newRow("UTF-8") << field + "UTF-8\n" << Kind::Utf8;
    QTest::newRow("folded") << field + "utf_8\n" << Kind::Utf8;
    QTest::newRow("separators anywhere") << field + "-U-t_f8_\n" << Kind::Utf8;
    QTest::newRow("none declared") << QByteArray("Language: de\n") << Kind::Utf8;
    QTest::newRow("ends at a blank") << field + "UTF-8 UTF-16\n" << Kind::Utf8;
    QTest::newRow("UTF-16") << field + "UTF-16\n" << Kind::Converted;
    QTest::newRow("ISO-8859-1") << field + "ISO-8859-1\n" << Kind::Converted;
    // This row and the next hold a name that goes on after "UTF-8" and one that stops before its
    // end: neither may pass as UTF-8.
    QTest::newRow("longer") << field + "UTF-88\n" << Kind::Unknown;
    QTest::newRow("shorter") << field + "UTF\n" << Kind::Unknown;
    // Byte 0x18 with bit 0x20 set is 0x38, the digit "8". Folding case by setting that bit in
    // every byte would read this name as "UTF8".
    QTest::newRow("control byte") << field + "UTF\x18\n" << Kind::Unknown;
    // The placeholder xgettext writes into a new template, which names no charset.
    QTest::newRow("unknown") << field + "CHARSET\n" << Kind::Unknown;
}

void tst_MessageCatalog::charsetKind()
{
    QFETCH(QByteArray, header);
    QFETCH(CatalogCharset::Kind, kind);
    QCOMPARE(CatalogCharset::fromHeader(header.constData(), std::size_t(header.size())).kind(),
             kind);
}

void tst_MessageCatalog::emptyTranslation()
{
    QByteArray mo = readFile(QFile::decodeName(moPath("de")));
    const int index = keyIndex(mo, "Empty");
    // Rules out both an absent key, -1, and the header's entry, 0.
    QVERIFY(index > 0);
    // Point the translation at its own NUL: a valid file with an empty string.
    const qsizetype descriptor = wordAt(mo, 16) + 8 * index;
    // The offset is moved on by the length, so this has to come before the length is set to 0. A
    // translation of 5 bytes at 700 becomes one of 0 bytes at 705, where its NUL is.
    setWord(mo, descriptor + 4, wordAt(mo, descriptor + 4) + wordAt(mo, descriptor));
    setWord(mo, descriptor, 0);

    FILE *stream = fmemopen(mo.data(), size_t(mo.size()), "r");
    QVERIFY(stream);
    QCOMPARE(loadMessageCatalogFile("zx6test", stream), 1);
    std::fclose(stream);
    const char *key = "Empty";
    const char *result = MoRuntime::dgettext("zx6test", key);
    // Compares addresses: any pointer other than the argument means that the entry was found. An
    // empty translation is thus told apart from none.
    QVERIFY(result != key);
    QCOMPARE(result, "");
}

void tst_MessageCatalog::replaceAndClose()
{
    QCOMPARE(loadMessageCatalog("zx6test", moPath("de")), 1);
    // The domain is whatever name the caller gives; it need not match the file's name.
    QCOMPARE(loadMessageCatalog("zx6other", moPath("fr")), 1);
    // The empty key answers with the whole header text.
    QCOMPARE(MoRuntime::dgettext("zx6test", ""),
             QByteArray("Project-Id-Version: zx6test\nLanguage: de\n"
                        "Content-Type: text/plain; charset=UTF-8\n"
                        "Plural-Forms: nplurals=2; plural=(n != 1);\n"));

    // The new file takes the place of the old one under this domain and leaves the other domain
    // alone. Closing works by domain as well, and a name that was never loaded is ignored.
    QCOMPARE(loadMessageCatalog("zx6test", moPath("fr")), 1);
    QCOMPARE(MoRuntime::dgettext("zx6test", "Hello"), "Bonjour");
    closeLoadedMessageCatalog("zx6test");
    QCOMPARE(MoRuntime::dgettext("zx6test", "Hello"), "Hello");
    QCOMPARE(MoRuntime::dgettext("zx6other", "Hello"), "Bonjour");
    closeLoadedMessageCatalog("never loaded");
    closeAllLoadedMessageCatalogs();
    QCOMPARE(MoRuntime::dgettext("zx6other", "Hello"), "Hello");
}

void tst_MessageCatalog::bigEndian()
{
    const QByteArray path = QFile::encodeName(qEnvironmentVariable("ZX6_TEST_LOCALE_BIG_ENDIAN")
                                              + "/de/LC_MESSAGES/zx6test.mo");
    // Makes sure the file really is big-endian; a little-endian one would pass everything below
    // without testing the byte order.
    QCOMPARE(quint8(readFile(QFile::decodeName(path)).at(0)), quint8(0x95));
    QCOMPARE(loadMessageCatalog("zx6test", path), 1);
    QCOMPARE(MoRuntime::dgettext("zx6test", "Hello"), "Hallo");
    QCOMPARE(MoRuntime::dgettext("zx6test", "menu\004Open"), "Öffnen");
    QCOMPARE(MoRuntime::dngettext("zx6test", "%1 file", "%1 files", 4), "%1 Dateien");

    // The ends of its tables read from the file, in its byte order.
    QTemporaryDir dir;
    const QString far = dir.filePath(QStringLiteral("far.mo"));
    const QByteArray withGap = withGapAfterHeader(readFile(QFile::decodeName(path)), 256 * 1024);
    QVERIFY(writeFile(far, withGap));
    QCOMPARE(loadMessageCatalog("zx6test", QFile::encodeName(far)), 1);
    QCOMPARE(MoRuntime::dgettext("zx6test", "Save As"), "Speichern unter");
    // Takes away the last translation's NUL and the byte before it. The load must notice, which it
    // can only do if it reads the last descriptor in the file's byte order.
    QVERIFY(QFile::resize(far, withGap.size() - 2));
    QCOMPARE(loadMessageCatalog("zx6test", QFile::encodeName(far)), 0);
}

void tst_MessageCatalog::pluralForms_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("domain");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ulong>("n");
    QTest::addColumn<QByteArray>("expected"); // null: untranslated

    const QByteArray file = "%1 file";
    QTest::newRow("de 0") << QByteArray("de") << QByteArray("zx6test") << file << 0ul
                          << QByteArray("%1 Dateien");
    QTest::newRow("de 1") << QByteArray("de") << QByteArray("zx6test") << file << 1ul
                          << QByteArray("%1 Datei");
    QTest::newRow("de 2") << QByteArray("de") << QByteArray("zx6test") << file << 2ul
                          << QByteArray("%1 Dateien");
    // French uses the singular form for 0 as well, where German uses the plural.
    QTest::newRow("fr 0") << QByteArray("fr") << QByteArray("zx6test") << file << 0ul
                          << QByteArray("%1 fichier");
    const char *const ru[] = {"%1 файл", "%1 файла", "%1 файлов"};
    const struct
    {
        ulong n;
        int form;
    } ruCases[] = {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {111, 2}};
    // The last two digits decide before the last one does: 21 takes the first form and 22 the
    // second, but 11, 12 and 111 take the third.
    for (const auto &c : ruCases) {
        QTest::addRow("ru %lu", c.n)
            << QByteArray("ru") << QByteArray("zx6test") << file << c.n << QByteArray(ru[c.form]);
    }
    // Japanese has a single form, so the count makes no difference.
    QTest::newRow("ja 1") << QByteArray("ja") << QByteArray("zx6test") << file << 1ul
                          << QByteArray("%1 個のファイル");
    QTest::newRow("ja 7") << QByteArray("ja") << QByteArray("zx6test") << file << 7ul
                          << QByteArray("%1 個のファイル");
    QTest::newRow("context 1") << QByteArray("de") << QByteArray("zx6test")
                               << QByteArray("folder\004%1 item") << 1ul
                               << QByteArray("%1 Element im Ordner");
    QTest::newRow("context 3") << QByteArray("de") << QByteArray("zx6test")
                               << QByteArray("folder\004%1 item") << 3ul
                               << QByteArray("%1 Elemente im Ordner");
    // This row and the next ask for the same text: for 2 there is a translation, for 1 the
    // caller's singular comes back.
    QTest::newRow("exact plural key") << QByteArray("de") << QByteArray("zx6test")
                                      << QByteArray("%1 thing") << 2ul << QByteArray("%1 Dinge");
    QTest::newRow("exact key, count 1") << QByteArray("de") << QByteArray("zx6test")
                                        << QByteArray("%1 thing") << 1ul << QByteArray();
    // A formula that cannot be parsed is replaced by the default rule, and the catalog stays in
    // use: 1 gives the first form, 5 the second.
    QTest::newRow("malformed formula 1")
        << QByteArray("de") << QByteArray("zx6badplural") << file << 1ul << QByteArray("%1 Datei");
    QTest::newRow("malformed formula 5") << QByteArray("de") << QByteArray("zx6badplural") << file
                                         << 5ul << QByteArray("%1 Dateien");
    // As the C library: the first form when the entry has fewer forms than
    // the index, or the index is past the header's number of forms.
    QTest::newRow("form outside") << QByteArray("de") << QByteArray("zx6fewforms") << file << 7ul
                                  << QByteArray("%1 Datei");
    QTest::newRow("index past nplurals")
        << QByteArray("de") << QByteArray("zx6outofrange") << file << 7ul << QByteArray("%1 Datei");
    QTest::newRow("index inside nplurals") << QByteArray("de") << QByteArray("zx6outofrange")
                                           << file << 3ul << QByteArray("%1 Dateien");
    QTest::newRow("form inside") << QByteArray("de") << QByteArray("zx6fewforms") << file << 3ul
                                 << QByteArray("%1 Dateien");
    // As GNU gettext's own runtime: a formula that divides by zero for n
    // gives the first form (the C library dies of SIGFPE).
    QTest::newRow("formula that divides")
        << QByteArray("de") << QByteArray("zx6divzero") << file << 1ul << QByteArray("y");
    QTest::newRow("division by zero")
        << QByteArray("de") << QByteArray("zx6divzero") << file << 1666ul << QByteArray("x");
    QTest::newRow("modulo by zero")
        << QByteArray("de") << QByteArray("zx6divzero") << file << 1667ul << QByteArray("x");
}

void tst_MessageCatalog::pluralForms()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, domain);
    QFETCH(QByteArray, text);
    QFETCH(ulong, n);
    QFETCH(QByteArray, expected);
    QByteArrayList paths = {moPath(language, domain)};
    // Only some of the catalogs were also compiled without a hash table; the others are tested in
    // one variant.
    if (QFile::exists(QFile::decodeName(moPathWithoutHash(language, domain))))
        paths.append(moPathWithoutHash(language, domain));

    const QByteArray plural = text.endsWith("thing") ? "%1 things" : "%1 files";
    for (const QByteArray &path : std::as_const(paths)) {
        QCOMPARE(loadMessageCatalog(domain, path), 1);
        const char *result = MoRuntime::dngettext(domain, text.constData(), plural.constData(), n);
        if (expected.isNull()) {
            // Without a translation the choice follows the English rule, the first argument for 1
            // and the second otherwise, and the caller's pointer itself is returned.
            const char *untranslated = n == 1 ? text.constData() : plural.constData();
            QCOMPARE(static_cast<const void *>(result), static_cast<const void *>(untranslated));
        } else {
            QCOMPARE(QByteArray(result), expected);
        }
    }
}

void tst_MessageCatalog::pluralExpression_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<ulong>("n");
    QTest::addColumn<ulong>("index");
    // False when the parser must refuse the text. The index is then that of the default rule, 1
    // for 2 or 3 and 0 for 1.
    QTest::addColumn<bool>("valid");

    QTest::newRow("constant") << QByteArray("0") << 5ul << 0ul << true;
    QTest::newRow("n") << QByteArray(" n ") << 7ul << 7ul << true;
    // For 4: 2 * 4 is 8, 8 % 5 is 3, and 1 + 3 - 1 is 3.
    QTest::newRow("precedence") << QByteArray("1 + 2 * n % 5 - 1") << 4ul << 3ul << true;
    QTest::newRow("parentheses") << QByteArray("(1 + 2) * n") << 2ul << 6ul << true;
    // For 2 each of the four comparisons is true and counts 1.
    QTest::newRow("comparisons") << QByteArray("(n < 3) + (n > 1) + (n <= 2) + (n >= 2)") << 2ul
                                 << 4ul << true;
    QTest::newRow("equality") << QByteArray("(n == 2) * 10 + (n != 2)") << 2ul << 10ul << true;
    // For 0: !n is 1 and !!n is 0, so the sum is 1 + 0 * 2.
    QTest::newRow("not") << QByteArray("!n + !!n * 2") << 0ul << 1ul << true;
    QTest::newRow("and or") << QByteArray("n > 1 && n < 5 || n == 9") << 9ul << 1ul << true;
    // The right side would divide by zero and turn the result into 0; the expected 1 shows that it
    // is not evaluated.
    QTest::newRow("short circuit") << QByteArray("n == 0 || 1 / n") << 0ul << 1ul << true;
    QTest::newRow("right-nested conditional")
        << QByteArray("n == 1 ? 0 : n == 2 ? 1 : 2") << 2ul << 1ul << true;
    // (10 - 3) - 1 is 6; grouped from the right, 10 - (3 - 1) would be 8.
    QTest::newRow("left to right") << QByteArray("10 - n - 1") << 3ul << 6ul << true;
    QTest::newRow("division left to right") << QByteArray("100 / n / 5") << 2ul << 10ul << true;
    // (1 < 5) < 2 is 1 < 2, which is true; grouped from the right, 1 < (5 < 2) would be 1 < 0.
    QTest::newRow("comparisons left to right") << QByteArray("1 < n < 2") << 5ul << 1ul << true;
    QTest::newRow("conditional inside a condition's operand")
        << QByteArray("n ? n == 1 ? 1 : 2 : 0") << 2ul << 2ul << true;
    QTest::newRow("conditional's last operand takes a sum")
        << QByteArray("n ? 1 : 2 + 3") << 0ul << 5ul << true;
    // Both operators give 1 here, not the value of an operand, so the sum is 1 + 1 * 10.
    QTest::newRow("and or give 0 or 1")
        << QByteArray("(n && 5) + (n || 0) * 10") << 7ul << 11ul << true;
    QTest::newRow("or skips its right operand") << QByteArray("n || 1 / 0") << 3ul << 1ul << true;
    QTest::newRow("and skips its right operand")
        << QByteArray("(n && 1 / 0) + 2") << 0ul << 2ul << true;
    // For 1 the right operand is evaluated and divides by zero. That ends the whole evaluation
    // with 0; the 2 is not added.
    QTest::newRow("and evaluates its right operand")
        << QByteArray("(n && 1 / 0) + 2") << 1ul << 0ul << true;
    QTest::newRow("conditional skips an operand")
        << QByteArray("n == 0 ? 7 : 10 / n") << 0ul << 7ul << true;
    // As GNU gettext's own runtime: an evaluation that divides by zero
    // gives the first form, not the fallback's.
    QTest::newRow("division by zero") << QByteArray("n / 0") << 3ul << 0ul << true;
    // For 3 this is 3 % 0 and the result is 0 although 4 would be added. In the next row, for 5,
    // it is 5 % 2 + 4 = 5.
    QTest::newRow("modulo by zero") << QByteArray("n % (n - 3) + 4") << 3ul << 0ul << true;
    QTest::newRow("modulo") << QByteArray("n % (n - 3) + 4") << 5ul << 5ul << true;
    QTest::newRow("unbalanced") << QByteArray("(n == 1") << 1ul << 0ul << false;
    QTest::newRow("closed twice") << QByteArray("(n))") << 2ul << 1ul << false;
    QTest::newRow("empty parentheses") << QByteArray("()") << 2ul << 1ul << false;
    QTest::newRow("trailing text") << QByteArray("n != 1 x") << 2ul << 1ul << false;
    QTest::newRow("two operands") << QByteArray("n 1") << 2ul << 1ul << false;
    QTest::newRow("missing operand") << QByteArray("n %") << 1ul << 0ul << false;
    QTest::newRow("conditional without else") << QByteArray("n ? 1") << 1ul << 0ul << false;
    QTest::newRow("else without conditional") << QByteArray("n : 1") << 2ul << 1ul << false;
    QTest::newRow("else twice") << QByteArray("n ? 1 : 2 : 3") << 2ul << 1ul << false;
    QTest::newRow("conditional closed early") << QByteArray("(n ? 1) : 2") << 2ul << 1ul << false;
    QTest::newRow("spaced operator") << QByteArray("n ! = 0") << 2ul << 1ul << false;
    QTest::newRow("unknown variable") << QByteArray("m") << 1ul << 0ul << false;
    QTest::newRow("empty") << QByteArray("") << 3ul << 1ul << false;
    // As the C library reads numbers: 2^64 + 1 is 1.
    QTest::newRow("number wraps around")
        << QByteArray("18446744073709551617 * n") << 3ul << 3ul << true;
    // No depth or length is refused: the C library evaluates each of these.
    QByteArray chain = "n";
    // One operand to begin with and 100 more, so the sum is 101 for n = 1.
    for (int i = 0; i < 100; ++i)
        chain += "+n";
    QTest::newRow("long chain") << chain << 1ul << 101ul << true;
    QTest::newRow("long") << QByteArray("n") + QByteArray(2000, ' ') << 1ul << 1ul << true;
    // Deeper than any call stack would go.
    QTest::newRow("deep nesting") << QByteArray(1000000, '(') + "n % 3" + QByteArray(1000000, ')')
                                  << 5ul << 2ul << true;
    // An odd number of negations turns 0 into 1.
    QTest::newRow("deep negation") << QByteArray(1000001, '!') + "n" << 0ul << 1ul << true;
    QByteArray conditionals;
    // Each condition sits in the last operand of the one before, 100000 levels deep. For 99999 the
    // innermost condition holds and gives 99999 % 7 = 4; for 100000 none does, and the closing 9
    // is the answer.
    for (int i = 0; i < 100000; ++i)
        conditionals += "n == " + QByteArray::number(i) + " ? " + QByteArray::number(i % 7) + " : ";
    QTest::newRow("deep conditionals") << conditionals + "9" << 99999ul << 99999ul % 7 << true;
    QTest::newRow("past deep conditionals") << conditionals + "9" << 100000ul << 9ul << true;
    // Each operand waits for the one on its right: the evaluation holds them all.
    for (const int depth : {20, 1000}) {
        QByteArray rightToLeft = "n";
        // Builds "n + (n + (n ...))" with as many operands as the depth says. For n = 3 the sum is
        // three times the depth: 60 for 20 operands, 3000 for 1000.
        for (int i = 1; i < depth; ++i)
            rightToLeft = "n + (" + rightToLeft + ")";
        QTest::addRow("%d operands held", depth) << rightToLeft << 3ul << ulong(3 * depth) << true;
    }
}

void tst_MessageCatalog::pluralExpression()
{
    QFETCH(QByteArray, expression);
    QFETCH(ulong, n);
    QFETCH(ulong, index);
    QFETCH(bool, valid);

    PluralForms forms;
    // The index is asked for even when parsing failed: the object must then still give a form,
    // that of the default rule.
    QCOMPARE(forms.parseExpression(expression.constData(), size_t(expression.size())), valid);
    QCOMPARE(forms.index(n), index);
}

void tst_MessageCatalog::decodedForms_data()
{
    QTest::addColumn<quint32>("count");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QByteArray>("key"); // a plural entry's with its plural
    QTest::addColumn<QByteArray>("translation");
    QTest::addColumn<ulong>("n");
    QTest::addColumn<QString>("expected"); // null: no form

    // The length is given because the text holds a NUL: 4 + 1 + 5 bytes. Without it the array
    // would end after "file".
    const QByteArray file("file\0files", 10);
    // Catalogs of more entries than are kept decoded decode at each lookup.
    for (const quint32 count : {2u, (1u << 24) + 1}) {
        const char *const kind = count == 2 ? "kept" : "decoded each time";
        const auto row
            = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", kind, name); };
        row("text") << count << QByteArray("UTF-8") << QByteArray("Hello") << QByteArray("Hallo")
                    << 1ul << QStringLiteral("Hallo");
        // QStringLiteral("") is empty but not null, while QString() in the rows below is null: an
        // empty translation is an answer, an undecodable one is not.
        row("empty text") << count << QByteArray("UTF-8") << QByteArray("Hello") << QByteArray("")
                          << 1ul << QStringLiteral("");
        // In ISO-8859-1 the bytes 0xfc and 0xdf are "ü" and "ß". The next row has the same bytes
        // under ASCII, which ends at 0x7f.
        row("converted") << count << QByteArray("ISO-8859-1") << QByteArray("Hello")
                         << QByteArray("Gr\xfc\xdf") << 1ul << QStringLiteral("Grüß");
        row("not valid in the charset") << count << QByteArray("ASCII") << QByteArray("Hello")
                                        << QByteArray("Gr\xfc\xdf") << 1ul << QString();
        // Only a plural entry's forms are split at NUL.
        row("NUL in a singular decoding")
            << count << QByteArray("UTF-7") << QByteArray("Hello") << QByteArray("a+AAA-b") << 1ul
            << QString::fromUtf16(u"a\0b", 3);
        row("charset without a converter") << count << QByteArray("ZX6-NONE") << QByteArray("Hello")
                                           << QByteArray("Hallo") << 1ul << QString();
        row("plural form") << count << QByteArray("UTF-8") << file
                           << QByteArray("Datei\0Dateien", 13) << 2ul << QStringLiteral("Dateien");
        row("first plural form") << count << QByteArray("UTF-8") << file
                                 << QByteArray("Datei\0Dateien", 13) << 1ul
                                 << QStringLiteral("Datei");
        row("fewer forms than the index") << count << QByteArray("UTF-8") << file
                                          << QByteArray("Datei") << 2ul << QStringLiteral("Datei");
        // The NUL after "Datei" starts a second form that is empty. It exists, so it is the answer
        // for 2; in the row above there is no second form and the first is used.
        row("empty plural form") << count << QByteArray("UTF-8") << file << QByteArray("Datei\0", 6)
                                 << 2ul << QStringLiteral("");
        row("plural not valid in the charset")
            << count << QByteArray("ASCII") << file << QByteArray("Datei\0Dat\xe9ien", 14) << 2ul
            << QString();
    }
}

// A form that decodes to no text stays null, in place and through the
// thread's answer buffer, and an empty one stays empty.
void tst_MessageCatalog::decodedForms()
{
    QFETCH(quint32, count);
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, translation);
    QFETCH(ulong, n);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("forms.mo"));
    QVERIFY(writeCatalog(path, {{"", headerOf(charset)}, {key, translation}}, count));
    const std::shared_ptr<const MessageCatalog> catalog = readCatalog(path);
    QVERIFY(catalog);

    // Splits the key at its NUL: "file", NUL, "files" gives the singular "file" and the plural
    // "files". A key without a NUL is all singular, and its plural stays null, which is what marks
    // a singular lookup below.
    const qsizetype nul = key.indexOf('\0');
    const QByteArray singular = key.left(nul < 0 ? key.size() : nul);
    const QByteArray plural = nul < 0 ? QByteArray() : key.mid(nul + 1);
    const bool kept = count == 2;
    QStringView first;
    // The first round looks up without the lookup cache, the others with it.
    for (int round = 0; round < 3; ++round) {
        QString spare;
        // The view points into the catalog or into the spare string, so both have to live as long
        // as the view is used.
        const QStringView view
            = catalog->formAt(catalog->find(singular.constData(), std::size_t(singular.size()),
                                            plural.isNull() ? nullptr : plural.constData(),
                                            std::size_t(plural.size()), n),
                              &spare);
        QCOMPARE(view.toString(), expected);
        // Checked apart from the text because a null string and an empty one compare equal.
        QCOMPARE(view.isNull(), expected.isNull());
        // Kept: decoded once, in the catalog. Else in the spare.
        if (round == 0)
            first = view;
        if (kept) {
            // A kept form leaves the spare untouched, and each round has to see the same address,
            // which shows that the text was decoded once. The view from the first round is
            // compared only here, where it does not point into a spare that is already gone.
            QVERIFY(spare.isNull());
            QCOMPARE(view.data(), first.data());
        } else {
            QCOMPARE(view.data(), spare.isNull() ? nullptr : spare.constData());
        }

        // The calls that return a QString have to agree with the form found above, including
        // whether it is null.
        const QString answer = plural.isNull()
            ? catalog->translation(singular.constData(), std::size_t(singular.size()))
            : catalog->pluralTranslation(singular.constData(), std::size_t(singular.size()),
                                         plural.constData(), std::size_t(plural.size()), n);
        QCOMPARE(answer, expected);
        QCOMPARE(answer.isNull(), expected.isNull());
    }
}

void tst_MessageCatalog::lookupKinds_data()
{
    QTest::addColumn<bool>("singularFirst");
    QTest::newRow("singular first") << true;
    QTest::newRow("plural first") << false;
}

// A key that is both a singular entry and the singular text of a plural
// entry: the lookup cache, which remembers both under the key's hash, answers
// each kind of lookup with its own entry.
void tst_MessageCatalog::lookupKinds()
{
    QFETCH(bool, singularFirst);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.mo"));
    QVERIFY(writeCatalog(path,
                         {{"", headerOf("UTF-8")},
                          {"file", "Datei allein"},
                          {QByteArray("file\0files", 10), QByteArray("Datei\0Dateien", 13)}},
                         3));
    const std::shared_ptr<const MessageCatalog> catalog = readCatalog(path);
    QVERIFY(catalog);

    // A QCOMPARE that fails inside a lambda leaves just the lambda; the failure is still recorded
    // for the test.
    const auto singular = [&] {
        QCOMPARE(catalog->getTranslatedStrPtr("file", 4), "Datei allein");
        QCOMPARE(catalog->translation("file", 4), QStringLiteral("Datei allein"));
    };
    const auto plural = [&] {
        for (const ulong n : {1ul, 2ul}) {
            const char *expected = n == 1 ? "Datei" : "Dateien";
            QCOMPARE(catalog->pluralTranslatedStrPtr("file", 4, "files", 5, n), expected);
            QCOMPARE(catalog->pluralTranslation("file", 4, "files", 5, n),
                     QString::fromLatin1(expected));
        }
    };
    // Repeated so that the later rounds are answered from what the earlier ones put into the
    // cache.
    for (int round = 0; round < 3; ++round) {
        if (singularFirst)
            singular();
        plural();
        if (!singularFirst)
            singular();
    }
}

void tst_MessageCatalog::systemDependentStrings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Lookups>("lookups"); // key, translation (null: none)

    MoBuilder alike;
    alike.add("", headerOf("UTF-8"));
    alike.add("Hello", "Hallo");
    // Three strings for each of two keys, in turn. Their translations end in 0, 1 and 2, so an
    // answer shows which of them was taken.
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        alike.addSystemDependent("%<PRIu64> files", "%<PRIu64> Dateien " + n);
        alike.addSystemDependent("offset %<PRIx32>", "Versatz %<PRIx32> " + n);
    }
    // The header, one plain string and six system-dependent ones make 8 entries, which leaves 3 of
    // the 11 slots free.
    alike.setHashSize(11);
    QTest::newRow("the first string of a key wins")
        << alike.build()
        << Lookups {{expanded("%<PRIu64> files"), expanded("%<PRIu64> Dateien 0")},
                    {expanded("offset %<PRIx32>"), expanded("Versatz %<PRIx32> 0")},
                    {"Hello", "Hallo"}};

    MoBuilder unknown;
    unknown.add("", headerOf("UTF-8"));
    unknown.add("Hello", "Hallo");
    unknown.addSystemDependent("%<PRIu128> items", "%<PRIu128> Dinge");
    unknown.addSystemDependent("%<PRIu64> files", "%<PRIu64> Dateien");
    // The key can be expanded but the translation cannot. The pair is left out as a whole, so
    // looking up the key finds nothing.
    unknown.addSystemDependent("%<PRIu64> things", "%<PRIq64> Sachen");
    unknown.addSystemDependent("offset %<PRIx32>", "Versatz %<PRIx32>");
    unknown.setHashSize(11);
    // The key that would result if the unknown segment were given the value of PRIu64. It must not
    // be found.
    const QByteArray items
        = "%" + QByteArray(SystemDependentStrings::segmentValue("PRIu64")) + " items";
    QTest::newRow("a segment unknown here")
        << unknown.build()
        << Lookups {{expanded("%<PRIu64> files"), expanded("%<PRIu64> Dateien")},
                    {expanded("offset %<PRIx32>"), expanded("Versatz %<PRIx32>")},
                    {expanded("%<PRIu64> things"), QByteArray()},
                    {items, QByteArray()},
                    {"%<PRIu128> items", QByteArray()},
                    {"Hello", "Hallo"}};
}

// Strings that use a segment unknown here are left out, the others of the
// file stay; of strings that expand to one key, the first answers, as with
// the C library.
void tst_MessageCatalog::systemDependentStrings()
{
    QFETCH(QByteArray, file);
    QFETCH(Lookups, lookups);
    std::shared_ptr<const MessageCatalog> catalog;
    QCOMPARE(readBytes(file, &catalog), MessageCatalog::ReadStatus::Loaded);
    for (int round = 0; round < 2; ++round) {
        for (const auto &[key, translation] : lookups) {
            const char *found
                = catalog->getTranslatedStrPtr(key.constData(), std::size_t(key.size()));
            // No row has an empty translation, so an empty array here can only mean that nothing
            // was found.
            QCOMPARE(found ? QByteArray(found) : QByteArray(), translation);
        }
    }
}

// Strings that all expand to one key cost the same each, however many: the
// work of 4 times as many is about 4 times as much.
void tst_MessageCatalog::systemDependentLoadLinear()
{
    std::uint64_t work[2];
    // The catalog is read first, to see that it loads and answers; the expansion is then run once
    // more by itself on the same bytes to get its count of work.
    for (const int i : {0, 1}) {
        const QByteArray mo = oneKeyCatalog(i == 0 ? 5000 : 20000);
        std::shared_ptr<const MessageCatalog> catalog;
        QCOMPARE(readBytes(mo, &catalog), MessageCatalog::ReadStatus::Loaded);
        const QByteArray key = expanded("%<PRIu64> files");
        QCOMPARE(catalog->translation(key.constData(), std::size_t(key.size())),
                 QString::fromLatin1(expanded("%<PRIu64> Dateien")));
        const std::unique_ptr<SystemDependentStrings> sysdep = expansionOf(mo);
        QVERIFY(sysdep);
        work[i] = sysdep->work();
        // A bound in proportion to the file's size, checked for each size by itself.
        QVERIFY2(work[i] <= SystemDependentStrings::WorkPerByte * quint64(mo.size()),
                 qPrintable(QString::number(work[i])));
    }
    // Counts of work are compared, not times, so a busy machine does not matter. Four times the
    // strings may cost up to 5 times the work; growth with the square would give about 16 times.
    QVERIFY2(work[1] <= 5 * work[0],
             qPrintable(QStringLiteral("%1 against %2").arg(work[1]).arg(work[0])));
}

// Keys that all step by one slot, and a table full but for its last slots:
// each key would probe most of the table. Refused rather than read in time
// that grows with the square of its size.
void tst_MessageCatalog::crowdedHashTable()
{
    const quint32 size = 1031;
    const quint32 free = 300;
    MoBuilder mo;
    mo.add("", headerOf("UTF-8"));
    int keys = 0;
    // Tries numbered keys until enough of them fit. About one in 1029 has the wanted step, and of
    // those only the ones that start in the taken part are kept.
    for (int i = 0; keys < int(free); ++i) {
        const QByteArray key = "key " + QByteArray::number(i) + " %<PRIu64>";
        // The hash is that of the expanded text, since that is the key which goes into the table.
        const quint32 hash = MoBuilder::hashOf(expanded(key));
        // The step between probes is 1 + hash % (size - 2), so a remainder of 0 means a step of
        // one slot. The second condition drops keys that start in the last 300 slots, where they
        // would find a free one at once.
        if (hash % (size - 2) != 0 || hash % size >= size - free)
            continue;
        mo.addSystemDependent(key, "Schlüssel");
        ++keys;
    }
    // Slots 0 to 730 all name entry 1, the header; 731 to 1030 are free. A key that starts at slot
    // 100 has to pass 631 taken slots before the first free one.
    QList<quint32> table(size, 1);
    for (quint32 slot = size - free; slot < size; ++slot)
        table[slot] = 0;
    mo.setHashTable(table);
    std::shared_ptr<const MessageCatalog> catalog;
    QCOMPARE(readBytes(mo.build(), &catalog), MessageCatalog::ReadStatus::Failed);

    // The same keys in a table with room for them load.
    QList<quint32> roomy(size, 0);
    roomy[0] = 1;
    // The builder keeps its strings, so only the table differs between the two files.
    mo.setHashTable(roomy);
    QCOMPARE(readBytes(mo.build(), &catalog), MessageCatalog::ReadStatus::Loaded);
}

void tst_MessageCatalog::unusableHashTable_data()
{
    QTest::addColumn<QList<quint32>>("table");
    // A key looked up first in one of the catalogs read from the table.
    QTest::addColumn<QByteArray>("absent");

    // The slots name the second of two entries of one key ("dup"); the
    // sorted keys give the first. Entries: 1 the header, 2 and 3 "dup", 4
    // "other".
    const quint32 second = 3;
    // Used to put entry 3 where a lookup of "dup" starts. If the table were used in spite of its
    // fault, the answer would be "second" instead of "first".
    const quint32 dupHash = MoBuilder::hashOf("dup");
    QTest::newRow("no free slot") << QList<quint32>(7, second) << QByteArray("absent");
    // Fewer slots than entries, all taken.
    QTest::newRow("no free slot, few slots") << QList<quint32>(3, second) << QByteArray("absent");
    QList<quint32> noEntry(7, 0);
    // The slot for "dup" is good and the one after it names entry 99 of 4, so the fault lies
    // outside the path of a lookup of "dup".
    noEntry[dupHash % 7] = second;
    noEntry[(dupHash + 1) % 7] = 99;
    QTest::newRow("a slot names no entry") << noEntry << QByteArray("absent");
    QList<quint32> crowded(11, 0);
    // Five slots taken by 4 entries. Each number is valid and free slots remain, so only the count
    // gives the table away.
    for (quint32 i = 0; i < 5; ++i)
        crowded[(dupHash + i) % 11] = second;
    QTest::newRow("more slots taken than entries") << crowded << QByteArray("absent");
    // The table is checked several words at a time, then word by word: a
    // fault shows wherever it lies, the first entry past the last included.
    const quint32 wide = 13;
    for (quint32 at = 0; at < wide; ++at) {
        // This slot must keep entry 3, so that a lookup through the table would be noticed; the
        // other 12 each get a row.
        if (at == dupHash % wide)
            continue;
        QList<quint32> table(wide, 0);
        table[dupHash % wide] = second;
        // With 4 entries, 5 is the smallest number that names none.
        table[at] = 5;
        QTest::addRow("a slot names entry 5 of 4, slot %u of %u", at, wide)
            << table << QByteArray("absent");
    }
    // Five taken slots at the front, at the end and spread over the table, to have them counted
    // wherever they lie.
    for (const QList<quint32> &taken :
         {QList<quint32> {0, 1, 2, 3, 4}, QList<quint32> {8, 9, 10, 11, 12},
          QList<quint32> {0, 5, 9, 11, 12}}) {
        QList<quint32> table(wide, 0);
        for (const quint32 at : taken)
            table[at] = second;
        QTest::addRow("5 of %u slots taken from slot %u", wide, taken.first())
            << table << QByteArray("absent");
    }

    // In 9 slots, a square, a step of 3 or 6 comes back to its start: the
    // absent key's round is taken, the free slots lie off it.
    const quint32 size = 9;
    for (int i = 0;; ++i) {
        const QByteArray absent = "absent " + QByteArray::number(i);
        const quint32 hash = MoBuilder::hashOf(absent);
        const quint32 step = 1 + hash % (size - 2);
        // The step is between 1 and 7 here, so 3 and 6 are the ones that share a factor with 9.
        // From slot 1 with a step of 3 the probe visits 1, 4 and 7, then 1 again.
        if (step % 3 != 0)
            continue;
        QList<quint32> table(size, 0);
        // Nine steps, but they mark just the three slots of the round.
        for (quint32 k = 0; k < size; ++k)
            table[(hash % size + k * step) % size] = second;
        table[dupHash % size] = second;
        // No more slots may be taken than there are entries, or the row would test the count
        // rather than the loop.
        if (table.count(second) > 4)
            continue;
        QTest::newRow("a probe that loops") << table << absent;
        break;
    }
}

// A hash table that some probe could not use is left aside at load: every
// lookup searches the sorted keys, which give the first entry of a key,
// whichever key is looked up first.
void tst_MessageCatalog::unusableHashTable()
{
    QFETCH(QList<quint32>, table);
    QFETCH(QByteArray, absent);
    MoBuilder mo;
    mo.add("", headerOf("UTF-8"));
    // The two entries of one key are numbers 2 and 3. Searching the sorted keys gives "first";
    // "second" would mean that the table was used.
    mo.add("dup", "first");
    mo.add("dup", "second");
    mo.add("other", "andere");
    mo.setHashTable(table);
    std::shared_ptr<const MessageCatalog> catalog;
    // The file still loads: only the table is left aside.
    QCOMPARE(readBytes(mo.build(), &catalog), MessageCatalog::ReadStatus::Loaded);
    for (int round = 0; round < 2; ++round) {
        QVERIFY(!catalog->getTranslatedStrPtr(absent.constData(), std::size_t(absent.size())));
        QCOMPARE(catalog->getTranslatedStrPtr("dup", 3), "first");
        QCOMPARE(catalog->getTranslatedStrPtr("other", 5), "andere");
    }
    // A newly read catalog, this time with "dup" asked for before the absent key.
    QCOMPARE(readBytes(mo.build(), &catalog), MessageCatalog::ReadStatus::Loaded);
    QCOMPARE(catalog->getTranslatedStrPtr("dup", 3), "first");
    QVERIFY(!catalog->getTranslatedStrPtr(absent.constData(), std::size_t(absent.size())));
    QCOMPARE(catalog->getTranslatedStrPtr("dup", 3), "first");
}

// A sound table is the one searched, however its taken and free slots lie
// among the words checked together: it names the second entry of "dup".
void tst_MessageCatalog::soundHashTable()
{
    const quint32 dupHash = MoBuilder::hashOf("dup");
    // Small sizes and larger ones, each leaving a different number of slots over when the table is
    // checked in blocks.
    for (const quint32 size : {13u, 17u, 4099u, 4111u}) {
        MoBuilder mo;
        mo.add("", headerOf("UTF-8"));
        mo.add("dup", "first");
        mo.add("dup", "second");
        mo.add("other", "andere");
        QList<quint32> table(size, 0);
        // Entry 3 is the second "dup". The sorted keys would give "first", so the answer "second"
        // proves that the table was searched.
        table[dupHash % size] = 3;
        // Takes the next slot, going round to 0 after the last. It is not where a lookup of
        // "other" would start, so that key is not asked for here.
        table[(dupHash + 1) % size] = 4;
        // The last slot is taken as well, unless one of the lines above has filled it already.
        // With 13 slots and a hash that falls on slot 12, entry 3 is there and stays.
        table[size - 1] = table[size - 1] ? table[size - 1] : 1;
        mo.setHashTable(table);
        std::shared_ptr<const MessageCatalog> catalog;
        QCOMPARE(readBytes(mo.build(), &catalog), MessageCatalog::ReadStatus::Loaded);
        QCOMPARE(catalog->getTranslatedStrPtr("dup", 3), "second");
    }
}

void tst_MessageCatalog::minorRevisionWithoutSystemDependentStrings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint32>("revision");

    const QByteArray compiled = readFile(QFile::decodeName(moPath("de")));
    const QByteArray withoutHash = readFile(QFile::decodeName(moPathWithoutHash("de")));
    const QByteArray bigEndian = readFile(qEnvironmentVariable("ZX6_TEST_LOCALE_BIG_ENDIAN")
                                          + QStringLiteral("/de/LC_MESSAGES/zx6test.mo"));
    QVERIFY(!compiled.isEmpty() && !withoutHash.isEmpty() && !bigEndian.isEmpty());
    // The tables right after the plain header, where the header of the
    // system-dependent strings would be.
    QTest::newRow("0.7") << compiled << 7u;
    // Major revision 1 in the upper half, minor revision 7 in the lower.
    QTest::newRow("1.7") << compiled << 0x10007u;
    QTest::newRow("0.7 without a hash table") << withoutHash << 7u;
    QTest::newRow("0.7 big-endian") << bigEndian << 7u;
    // Room for that header, all zeros: none of those strings.
    QTest::newRow("0.7, none counted, without a hash table")
        << withGapAfterHeader(withoutHash, 20) << 7u;
}

// Read as revision 0: its keys answer as in the file it was made from.
void tst_MessageCatalog::minorRevisionWithoutSystemDependentStrings()
{
    QFETCH(QByteArray, file);
    QFETCH(quint32, revision);
    std::shared_ptr<const MessageCatalog> original;
    // Read before the revision is changed, to have the answers to compare with.
    QCOMPARE(readBytes(file, &original), MessageCatalog::ReadStatus::Loaded);
    const bool big = quint8(file.at(0)) == 0x95;
    // The revision is written in the file's own byte order. data() detaches the array, so the
    // row's stored copy does not change.
    if (big)
        qToBigEndian(revision, file.data() + MoFormat::RevisionField);
    else
        qToLittleEndian(revision, file.data() + MoFormat::RevisionField);
    std::shared_ptr<const MessageCatalog> relabelled;
    QCOMPARE(readBytes(file, &relabelled), MessageCatalog::ReadStatus::Loaded);

    for (const QByteArray &key :
         {QByteArray("Hello"), QByteArray("Save As"), QByteArray("menu\004Open"), QByteArray("")}) {
        QCOMPARE(relabelled->translation(key.constData(), std::size_t(key.size())),
                 original->translation(key.constData(), std::size_t(key.size())));
        // Two null answers would pass as equal above, so the key must also be shown to have a
        // translation.
        QVERIFY(!relabelled->translation(key.constData(), std::size_t(key.size())).isNull());
    }
    for (const ulong n : {1ul, 2ul, 5ul}) {
        QCOMPARE(relabelled->pluralTranslation("%1 file", 7, "%1 files", 8, n),
                 original->pluralTranslation("%1 file", 7, "%1 files", 8, n));
    }
    // One answer is checked against its text, for the same reason: two equal answers alone do not
    // show that a form was found.
    QCOMPARE(relabelled->pluralTranslation("%1 file", 7, "%1 files", 8, 2),
             QStringLiteral("%1 Dateien"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file comes after it
// because the class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(tst_MessageCatalog)
#include "tst_messagecatalog.moc"
