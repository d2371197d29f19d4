// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITSETUP_P_H
#define ZUITSETUP_P_H

#include "zuit_p.h"
#include "zuitsetup.h"
#include "zuittag_p.h"

#include <QByteArray>
#include <QHash>
#include <QSharedData>

// The markup setup of one translation domain, shared by the renderings that
// read it and copied by a setter that changes it meanwhile.
class ZuitSetupPrivate : public QSharedData
{
public:
    void setTagClass(const QString &tagName, Zuit::TagClass aClass);
    void setTagPattern(const QString &tagName, const QStringList &attribNames,
                       Zuit::VisualFormat format, const ZLocalizedString &pattern,
                       Zuit::TagFormatter formatter, int leadingNewlines,
                       ZuitBuiltinFormatter builtinFormatter = nullptr);
    void setDefaultFormats();
    void setBuiltinTags();

    QByteArray domain;
    QHash<QString, ZuitTag> knownTags;
    QHash<Zuit::Role, QHash<Zuit::Cue, Zuit::VisualFormat>> formatsByRoleCue;
    Zuit::ArgumentIsolation argumentIsolation = Zuit::IsolateInRightToLeft;

private:
    void setBuiltinPattern(const QString &tagName, const QStringList &attribNames,
                           const ZLocalizedString &plain, const ZLocalizedString &rich,
                           ZuitBuiltinFormatter formatter = nullptr, int leadingNewlines = 0);
};

#endif
