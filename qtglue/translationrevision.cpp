// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "translationrevision_p.h"

#include <QJSEngine>

TranslationRevision::TranslationRevision(QObject *parent)
    : QObject(parent)
{
    // Reached from scripts, but never theirs to collect.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// The engine records each property read through it for the binding it is
// evaluating; a read from C++ through a script value counts the same.
void TranslationRevision::captureIn(QJSEngine *engine)
{
    engine->newQObject(this).property(QStringLiteral("value"));
}

void TranslationRevision::advance()
{
    ++m_value;
    emit changed();
}
