// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <zcountrysubdivision.h>

#include <QFile>
#include <QMetaProperty>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Against the installed iso-codes data.
class tst_ZCountrySubdivision : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fromCode_data();
    void fromCode();
    void codes_data();
    void codes();
    void hierarchy();
    void gadget();
    void invalidSubdivision();

private:
    // Serves as HOME during the run and is deleted with the test object.
    QTemporaryDir m_home;
};

// Runs once before the other functions, so that lookups start with a fresh home and test-only
// standard paths.
void tst_ZCountrySubdivision::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
}

// The codes are bytes because each row feeds both overloads; the string for the other one is made
// from them. An empty "found" means that no subdivision may result.
void tst_ZCountrySubdivision::fromCode_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("found");
    QTest::newRow("DE-BY") << QByteArray("DE-BY") << "DE-BY";
    QTest::newRow("de-by") << QByteArray("de-by") << "DE-BY";
    QTest::newRow("three symbols") << QByteArray("AU-NSW") << "AU-NSW";
    // The start of an assigned code such as DE-BY is not completed to it.
    QTest::newRow("not assigned") << QByteArray("DE-B") << "";
    // The dash is required and is not supplied for the caller.
    QTest::newRow("no dash") << QByteArray("DEBY") << "";
    // A code has at most three symbols after the dash. This one has four and must be rejected, not
    // shortened to an existing code.
    QTest::newRow("too long") << QByteArray("DE-BYXX") << "";
    // Begins with a valid code, so reading only the leading characters would wrongly find DE-BY.
    QTest::newRow("much too long") << QByteArray("DE-BY and more") << "";
    QTest::newRow("empty") << QByteArray("") << "";
}

void tst_ZCountrySubdivision::fromCode()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, found);
    const ZCountrySubdivision fromView = ZCountrySubdivision::fromCode(QString::fromLatin1(code));
    QCOMPARE(fromView.code(), found.isEmpty() ? QString() : found);
    // The byte overload has to agree with the string overload for hits and misses alike.
    QCOMPARE(ZCountrySubdivision::fromCode(code.constData()), fromView);
    // A null pointer counts as no code; the cast names the byte overload explicitly.
    QVERIFY(!ZCountrySubdivision::fromCode(static_cast<const char *>(nullptr)).isValid());
}

// The part after the dash varies from one to three symbols and may mix digits with letters; the
// rows cover each form, as all of them have to survive the way in and out.
void tst_ZCountrySubdivision::codes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("name");
    QTest::newRow("two digits") << "FR-75"
                                << "FR"
                                << "Paris";
    QTest::newRow("one digit") << "AT-9"
                               << "AT"
                               << "Wien";
    QTest::newRow("digit and letter") << "FR-20R"
                                      << "FR"
                                      << "Corse";
    QTest::newRow("letters") << "GB-KEN"
                             << "GB"
                             << "Kent";
}

void tst_ZCountrySubdivision::codes()
{
    QFETCH(QString, code);
    QFETCH(QString, country);
    QFETCH(QString, name);
    const ZCountrySubdivision subdivision = ZCountrySubdivision::fromCode(code);
    // The code must come back exactly, with digits kept as digits and nothing padded: "AT-9" may
    // not return as "AT-09".
    QCOMPARE(subdivision.code(), code);
    QCOMPARE(subdivision.country().alpha2(), country);
    QCOMPARE(subdivision.name(), name);
}

// Checks the links upwards and downwards on known places: Kent names England as its parent, and
// England lists Kent among its children.
void tst_ZCountrySubdivision::hierarchy()
{
    const ZCountrySubdivision england = ZCountrySubdivision::fromCode(u"GB-ENG");
    // A subdivision directly below its country has an invalid parent; the country itself is
    // reached through country().
    QVERIFY(!england.parent().isValid());
    QCOMPARE(ZCountrySubdivision::fromCode(u"GB-KEN").parent(), england);
    // The parent written as a bare part (IDF) in the JSON.
    QCOMPARE(ZCountrySubdivision::fromCode(u"FR-75").parent().code(), u"FR-IDF"_s);

    const QList<ZCountrySubdivision> children = england.subdivisions();
    QVERIFY(children.contains(ZCountrySubdivision::fromCode(u"GB-KEN")));
    QVERIFY(!children.contains(ZCountrySubdivision::fromCode(u"GB-FIF"))); // in Scotland
    // Children come in ascending order of their codes, so callers can show them without sorting.
    QVERIFY(std::is_sorted(children.begin(), children.end(),
                           [](const auto &a, const auto &b) { return a.code() < b.code(); }));
    // The lowest level gives an empty list, which is what ends a walk down the tree.
    QVERIFY(ZCountrySubdivision::fromCode(u"GB-KEN").subdivisions().isEmpty());
}

// Reads the properties through the meta-object, without calling the getters by name. Their names
// are compared in declaration order, so a moved, renamed or added property fails here.
void tst_ZCountrySubdivision::gadget()
{
    const QMetaObject &mo = ZCountrySubdivision::staticMetaObject;
    QStringList names;
    // Starts after any inherited properties.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        names.append(QString::fromLatin1(mo.property(i).name()));
    QCOMPARE(names,
             (QStringList {u"code"_s, u"name"_s, u"country"_s, u"parent"_s, u"subdivisions"_s,
                           u"timeZoneIds"_s}));
    const ZCountrySubdivision kent = ZCountrySubdivision::fromCode(u"GB-KEN");
    // readOnGadget() takes the address of the object, since a gadget is a plain value and no
    // QObject. The result is a QVariant holding a whole subdivision, from which value() takes a
    // copy.
    const QVariant parent = mo.property(mo.indexOfProperty("parent")).readOnGadget(&kent);
    QCOMPARE(parent.value<ZCountrySubdivision>().code(), u"GB-ENG"_s);
    const QVariant country = mo.property(mo.indexOfProperty("country")).readOnGadget(&kent);
    QCOMPARE(country.value<ZCountry>().alpha2(), u"GB"_s);
}

void tst_ZCountrySubdivision::invalidSubdivision()
{
    // The state a failed lookup also gives. Each getter must cope with it: strings are null and
    // lists are empty.
    const ZCountrySubdivision none;
    QVERIFY(!none.isValid());
    QVERIFY(none.code().isNull());
    QVERIFY(none.name().isNull());
    QVERIFY(!none.country().isValid());
    // The parent of an invalid subdivision is invalid again, so chained calls such as
    // parent().parent() need no check in between.
    QVERIFY(!none.parent().isValid());
    QVERIFY(none.subdivisions().isEmpty());
    QVERIFY(none.timeZoneIds().isEmpty());
}

QTEST_GUILESS_MAIN(tst_ZCountrySubdivision)
#include "tst_zcountrysubdivision.moc"
