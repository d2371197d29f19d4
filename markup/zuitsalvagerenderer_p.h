// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITSALVAGERENDERER_P_H
#define ZUITSALVAGERENDERER_P_H

#include "zuitoutputbudget_p.h"
#include "zuitsalvagescanner_p.h"
#include "zuitsetup.h"

#include <QString>

#include <optional>

class ConversionContext;
class ZuitSetupPrivate;

// Renders a text that the reader rejects: formats the well-formed known
// elements that ZuitSalvageScanner still finds in it, and leaves the rest as
// it stands. It is held to an output budget like the markup renderer.
class ZuitSalvageRenderer
{
public:
    // The conversion, the text and the setup outlive the renderer.
    ZuitSalvageRenderer(ConversionContext &context, const QString &text, Zuit::VisualFormat format,
                        const ZuitSetupPrivate &setup);

    // The text with its salvaged elements formatted, its entity references
    // unresolved; nothing when it would exceed the budget.
    std::optional<QString> render();

private:
    QString salvageElements(const QString &text, int depth);
    QString salvageFilledElements(const QString &text, int depth);
    QString salvageEmptyElements(const QString &text);
    QString salvageElement(QStringView text, const ZuitSalvageScanner::Match &match,
                           const QString &content);
    void appendTagAsText(QString &out, QStringView tag) const;

    ConversionContext &m_context;
    const QString &m_text;
    const Zuit::VisualFormat m_format;
    const ZuitSetupPrivate &m_setup;
    ZuitOutputBudget m_budget;
};

#endif
