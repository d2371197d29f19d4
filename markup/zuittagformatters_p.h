// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITTAGFORMATTERS_P_H
#define ZUITTAGFORMATTERS_P_H

#include "zuitsetup.h"

class ConversionContext;

// The content formatters of the built-in tags (see ZuitBuiltinFormatter).
namespace Zuit {

// Path separators in the platform's native form.
QString formatFilename(ConversionContext &context, const QString &text, Zuit::VisualFormat format);

// A key combination such as "ctrl+shift+f5" with translated key names.
QString formatShortcut(ConversionContext &context, const QString &text, Zuit::VisualFormat format);

// An interface path such as "File|Save As" with the translated path delimiter.
QString formatInterface(ConversionContext &context, const QString &text, Zuit::VisualFormat format);

} // namespace Zuit

#endif
