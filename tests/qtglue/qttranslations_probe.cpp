// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Constructs an application object linked with ZX6I18n and prints the Qt
// translators its start-up installed, in installation order, and the
// translation of "Cancel" in the context "QProgressDialog".

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const auto translators = app.findChildren<QTranslator *>(Qt::FindDirectChildrenOnly);
    for (const QTranslator *translator : translators)
        out << "translator " << QFileInfo(translator->filePath()).fileName() << '\n';
    out << "text " << QCoreApplication::translate("QProgressDialog", "Cancel") << '\n';
    return 0;
}
