// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITCHARACTERS_P_H
#define ZUITCHARACTERS_P_H

#include "zuitsetup.h"

#include <QString>
#include <QStringView>

// Characters that the XML reader refuses (most C0 controls, U+FFFE, U+FFFF)
// and controls that must not reach a terminal travel through rendering as a
// pair: the noncharacter U+FDD0, then U+E000 plus the code. Both are legal
// XML, are no name characters, and no tag formatter splits or trims them, so
// such a character stays text whatever markup surrounds it. Lone surrogates,
// which no output can carry, become U+FFFD.
namespace Zuit {

// An argument of a markup-aware message as the markup must hold it: the five
// special characters as entity references, every control character (C0,
// DEL, C1), U+FFFE and U+FFFF protected.
void appendEscapedArgument(QString &out, QStringView text);
QString escapeArgument(const QString &text);

// A character resolved from a reference, protected when it is a control
// character, so that terminal text shows it escaped like any other.
void appendResolvedCharacter(QString &out, QStringView character);

// The text of a token as rendering holds it: the five special characters as
// entity references and, in terminal text, the control characters that
// references stood for protected (those written as they are were protected
// before reading).
void appendTokenText(QString &out, QStringView text, Zuit::VisualFormat format);

// The text with what the XML reader refuses protected, and in terminal text
// also what XML allows but a terminal must not get raw: DEL, the C1
// controls and a carriage return that ends no line. The text itself when
// there is nothing to protect.
QString protectForReader(const QString &text, Zuit::VisualFormat format);

// The protected characters back in place; in terminal text the control
// characters among them are shown escaped ("\x1b").
QString restoreProtected(const QString &text, Zuit::VisualFormat format);

// Rendered or protected text as a warning may quote it: the protected
// characters back in place, then escaped like any text a log line quotes.
QString quotedForLog(QStringView text);

} // namespace Zuit

#endif
