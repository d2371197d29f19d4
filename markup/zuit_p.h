// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUIT_P_H
#define ZUIT_P_H

#include <QString>
#include <QStringView>

namespace Zuit {

// The entity reference that stands for one of the five XML special
// characters; empty for any other character.
QLatin1String entityReferenceOf(QChar c);
// Appends text with the five XML special characters as entity references.
void appendEscaped(QString &out, QStringView text);

// White space as a regular expression's \s matches it without Unicode properties.
inline bool isAsciiSpace(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return true;
    default:
        return false;
    }
}

// The kind of user-interface text a UI marker names (@role).
enum Role {
    UndefinedRole = 0,
    ActionRole = 1,
    TitleRole = 2,
    OptionRole = 3,
    LabelRole = 4,
    ItemRole = 5,
    InfoRole = 6,
};

// The subcue of a UI marker (@role:cue).
enum Cue {
    UndefinedCue = 0,
    ButtonCue,
    InmenuCue,
    IntoolbarCue,
    WindowCue,
    MenuCue,
    TabCue,
    GroupCue,
    ColumnCue,
    RowCue,
    SliderCue,
    SpinboxCue,
    ListboxCue,
    TextboxCue,
    ChooserCue,
    CheckCue,
    RadioCue,
    InlistboxCue,
    IntableCue,
    InrangeCue,
    IntextCue,
    ValuesuffixCue,
    TooltipCue,
    WhatsthisCue,
    PlaceholderCue,
    StatusCue,
    ProgressCue,
    TipofthedayCue,
    UsagetipCue,
    CreditCue,
    ShellCue,
};

} // namespace Zuit

#endif
