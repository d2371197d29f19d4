// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITTAGFORMATTERS_P_H
#define ZUITTAGFORMATTERS_P_H

#include "zuitsetup.h"

// The content formatters of the built-in tags (see Zuit::TagFormatter).
namespace Zuit {

// Path separators in the platform's native form.
QString formatFilename(const QStringList &languages, const QString &tagName,
                       const QHash<QString, QString> &attributes, const QString &text,
                       const QStringList &tagPath, Zuit::VisualFormat format);

// A key combination such as "ctrl+shift+f5" with translated key names.
QString formatShortcut(const QStringList &languages, const QString &tagName,
                       const QHash<QString, QString> &attributes, const QString &text,
                       const QStringList &tagPath, Zuit::VisualFormat format);

// An interface path such as "File|Save As" with the translated path delimiter.
QString formatInterface(const QStringList &languages, const QString &tagName,
                        const QHash<QString, QString> &attributes, const QString &text,
                        const QStringList &tagPath, Zuit::VisualFormat format);

} // namespace Zuit

#endif
