// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef PSEUDOLANGUAGE_P_H
#define PSEUDOLANGUAGE_P_H

#include <QString>
#include <QStringView>

// Pseudo-languages answer every message from its source text, so that an
// application can be tried before any translation exists: en_XA accents the
// text and makes it about 40 % longer in brackets, ar_XB shows it mirrored
// between right-to-left marks. Placeholders, markup tags and entities,
// accelerator markers and scripted parts stay as they are, and nothing is
// put inside a character or a grapheme.
bool isPseudoLanguage(QStringView language);
QString pseudoLocalized(QStringView language, QStringView text);

#endif
