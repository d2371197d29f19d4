// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITMARKERFORMATS_P_H
#define ZUITMARKERFORMATS_P_H

#include "zuitsetup.h"
#include "zuitsetup_p.h"

#include <QExplicitlySharedDataPointer>
#include <QString>

#include <iterator>

// The formats of the UI markers a thread rendered last, for the setups they
// were resolved in: a thread's messages share a few markers. Kept by the
// thread (ConversionThread); the entries hold their setups.
class ZuitMarkerFormats
{
public:
    // The format remembered for the marker context in the setup, else
    // Zuit::UndefinedFormat.
    Zuit::VisualFormat find(const ZuitSetupPrivate &setup, const QString &context) const
    {
        for (const Entry &entry : m_entries) {
            if (entry.setup.data() == &setup && entry.context == context)
                return entry.format;
        }
        return Zuit::UndefinedFormat;
    }

    void remember(const ZuitSetupPrivate &setup, const QString &context, Zuit::VisualFormat format)
    {
        m_entries[m_next]
            = {QExplicitlySharedDataPointer<const ZuitSetupPrivate>(&setup), context, format};
        m_next = (m_next + 1) % int(std::size(m_entries));
    }

private:
    struct Entry
    {
        QExplicitlySharedDataPointer<const ZuitSetupPrivate> setup;
        QString context;
        Zuit::VisualFormat format = Zuit::UndefinedFormat;
    };
    Entry m_entries[4];
    int m_next = 0;
};

#endif
