// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITVISUALFORMAT_H
#define ZUITVISUALFORMAT_H

namespace Zuit {

/*! The text format that markup is rendered into. The underlying type is
    fixed, so any int may be passed as a format and stays well defined. */
enum VisualFormat : int {
    UndefinedFormat = 0, //!< No format chosen: the UI marker's, else plain text
    PlainText = 10, //!< Plain text, for labels, buttons and logs.
    RichText = 20, //!< Qt's rich text (a small HTML subset in `<html>`).
    TermText = 30, //!< Text for a terminal, with bold and underline escapes.
};

} // namespace Zuit

#endif
