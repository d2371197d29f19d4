// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Every translation path of the application follows setLanguages(): the
// application installs the tr() bridge and gives its QML engine a
// localization context, and calls neither retranslate() nor
// addContextToMonitor().

#include "settingsdialog.h"

#include <ZX6I18n/zlocalizedcontext.h>
#include <ZX6I18n/zlocalizedstring.h>
#include <ZX6I18n/zlocalizedtranslator.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A widgets window that translates itself on LanguageChange, as Qt's
// widgets do.
class MainWindow : public QMainWindow
{
public:
    MainWindow()
        : status(new QLabel(this))
    {
        setCentralWidget(status);
        retranslateUi();
    }

    QLabel *status;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslateUi();
        QMainWindow::changeEvent(event);
    }

private:
    void retranslateUi() { status->setText(zi18n("Ready").toString()); }
};

} // namespace

class tst_QtApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void switchesToFrench();

private:
    // Made once the application domain is set.
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SettingsDialog> m_dialog;
    QQmlApplicationEngine m_engine;
    QObject *m_qml = nullptr;
};

void tst_QtApplication::initTestCase()
{
    ZLocalizedString::setApplicationDomain("zx6qtapp");
    ZLocalizedString::addDomainLocaleDir("zx6qtapp", QStringLiteral(ZX6QTAPP_LOCALE_DIR));
    ZLocalizedString::setLanguages({u"en_US"_s});
    // The two lines the application needs.
    QCoreApplication::installTranslator(new ZLocalizedTranslator(qApp));
    m_engine.rootContext()->setContextObject(new ZLocalizedContext(&m_engine));

    m_engine.load(QUrl(u"qrc:/qt/qml/QtApplication/Main.qml"_s));
    QCOMPARE(m_engine.rootObjects().size(), 1);
    m_qml = m_engine.rootObjects().constFirst();
    m_window = std::make_unique<MainWindow>();
    m_dialog = std::make_unique<SettingsDialog>();
    m_window->show();
    m_dialog->show();
}

void tst_QtApplication::switchesToFrench()
{
    QCOMPARE(m_qml->property("quit").toString(), u"Quit"_s);
    QCOMPARE(m_dialog->buttons->button(QDialogButtonBox::Yes)->text(), u"&Yes"_s);
    QCOMPARE(m_qml->property("tokyo").toString(), u"Japan"_s);

    ZLocalizedString::setLanguages({u"fr"_s});
    // Widgets get their LanguageChange through the event loop.
    QCoreApplication::processEvents();

    QCOMPARE(m_window->status->text(), u"Prêt"_s);
    QCOMPARE(m_dialog->windowTitle(), u"Paramètres"_s);
    QCOMPARE(m_dialog->title->text(), u"&Quitter"_s);
    QCOMPARE(QCoreApplication::translate("SettingsDialog", "&Quit"), u"&Quitter"_s);
    QCOMPARE(m_dialog->buttons->button(QDialogButtonBox::Yes)->text(), u"&Oui"_s);
    QCOMPARE(m_qml->property("title").toString(), u"Client"_s);
    QCOMPARE(m_qml->property("quit").toString(), u"Quitter"_s);
    QCOMPARE(m_qml->property("files").toString(), u"2 fichiers"_s);
    QCOMPARE(m_qml->property("tokyo").toString(), u"Japon"_s);
}

QTEST_MAIN(tst_QtApplication)
#include "main.moc"
