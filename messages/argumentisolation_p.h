// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ARGUMENTISOLATION_P_H
#define ARGUMENTISOLATION_P_H

#include <QString>
#include <QStringView>

// An argument between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so
// that the bidi algorithm orders it as one unit in the sentence around it.
// The argument's own embeddings, overrides and isolates are closed before
// the end, and a pop without an opening of its own is left out: nothing the
// argument holds reaches the text after it.
QString isolatedArgument(QStringView argument);

// Whether text in `language` (ar, he_IL, ur@..., ar_XB ...) runs right to left.
bool isRightToLeftLanguage(QStringView language);

#endif
