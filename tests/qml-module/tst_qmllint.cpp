// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "testfiles.h"

using namespace Qt::StringLiterals;

// Runs Qt's qmllint over small files that use the module from the folder
// named by ZX6_QML_IMPORT_DIR: what the lookups give is typed, so a
// misspelt member of a result is reported and a correct use is not.
class tst_QmlLint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void members_data();
    void members();

private:
    // Holds the generated QML file and is removed with its contents when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

void tst_QmlLint::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // An unset variable gives an empty path, which does not exist, so the run stops here rather
    // than in each row.
    QVERIFY(QFile::exists(qEnvironmentVariable("ZX6_QMLLINT")));
}

void tst_QmlLint::members_data()
{
    QTest::addColumn<QByteArray>("expression");
    // The member that qmllint reports; none for a correct use.
    QTest::addColumn<QString>("reported");

    QTest::newRow("country name") << "Country.fromAlpha2('DE').name"_ba << QString();
    QTest::newRow("country name, misspelt") << "Country.fromAlpha2('DE').nmae"_ba << u"nmae"_s;
    QTest::newRow("by alpha-3, misspelt") << "Country.fromAlpha3('FRA').alpah2"_ba << u"alpah2"_s;
    QTest::newRow("by name, misspelt") << "Country.fromName('Italy').alpha4"_ba << u"alpha4"_s;
    QTest::newRow("at location, misspelt")
        << "Country.fromLocation(52.5, 13.4).emojiFlags"_ba << u"emojiFlags"_s;
    QTest::newRow("subdivision") << "CountrySubdivision.fromCode('DE-BY').country.alpha3"_ba
                                 << QString();
    QTest::newRow("subdivision, misspelt")
        << "CountrySubdivision.fromCode('DE-BY').coed"_ba << u"coed"_s;
    // Only the last member is misspelt. qmllint can report "nam" only if it knows the type of both
    // fromLocation() and parent.
    QTest::newRow("subdivision at location, misspelt")
        << "CountrySubdivision.fromLocation(48.1, 11.6).parent.nam"_ba << u"nam"_s;
    QTest::newRow("country of a subdivision, misspelt")
        << "CountrySubdivision.fromCode('DE-BY').country.nmae"_ba << u"nmae"_s;
    QTest::newRow("country of a zone")
        << "TimeZone.country('Europe/Berlin').currencyCode"_ba << QString();
    QTest::newRow("country of a zone, misspelt")
        << "TimeZone.country('Europe/Berlin').currency"_ba << u"currency"_s;
    // The result is a plain string here, so length is a valid member and no warning is expected.
    QTest::newRow("zone at location") << "TimeZone.fromLocation(52.5, 13.4).length"_ba << QString();
}

void tst_QmlLint::members()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, reported);

    // Rows run one after another, so they can share one file name.
    const QString file = m_dir.filePath(u"Uses.qml"_s);
    // The expression becomes the binding of a property, for example "property var value:
    // Country.fromAlpha2('DE').name".
    writeFile(file,
              "import QtQml\nimport zanfor.i18n.localeData\n\nQtObject {\n    property var value: "
                  + expression + "\n}\n");
    QProcess lint;
    // Warnings may go to standard error; merging the channels lets the single readAll() below see
    // them.
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(qEnvironmentVariable("ZX6_QMLLINT"),
               {u"-I"_s, qEnvironmentVariable("ZX6_QML_IMPORT_DIR"), file});
    // False after 30 seconds, and also when the program could not be started, so the exit code
    // below belongs to a finished run.
    QVERIFY(lint.waitForFinished(30000));
    const QString output = QString::fromUtf8(lint.readAll());
    // A correct use must produce no output at all, so an unrelated warning, such as an import that
    // was not found, fails the row too.
    if (reported.isEmpty()) {
        QVERIFY2(output.trimmed().isEmpty(), qPrintable(output));
        QCOMPARE(lint.exitCode(), 0);
    } else {
        // For "nmae" this gives: Property "nmae" not found on type. The text stops before the
        // type's name, so rows need not state it.
        const QString warning = u"Property \"%1\" not found on type"_s.arg(reported);
        QVERIFY2(output.contains(warning), qPrintable(output));
        QVERIFY(lint.exitCode() != 0);
    }
}

QTEST_GUILESS_MAIN(tst_QmlLint)
#include "tst_qmllint.moc"
