// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LOOKUPMEMO_P_H
#define LOOKUPMEMO_P_H

#include "messagecatalog_p.h"

#include <QByteArray>
#include <QStringList>
#include <QVarLengthArray>

#include <memory>
#include <vector>

class ZCatalog;
class ZLocalizedStringPrivate;

// Where a thread's search for a message through its languages ended, so
// that the next search for it goes to that catalog at once: a message found
// in the tenth language costs one lookup instead of ten. Each catalog passed
// over still looks at its file when that is due, as its lookup would. The
// answers hold for one conversion generation (no setting changed, no
// catalog read anew); the memo starts over when it moves, and when it is
// full. Kept by the thread (ConversionThread), which alone uses it.
class LookupMemo
{
public:
    struct Answer
    {
        // The catalogs of the languages passed over, in order, and the time
        // from which one of them looks at its file again (ZCatalogPrivate::
        // checkDue()): until then a search would not look at theirs.
        QVarLengthArray<const ZCatalog *, 4> passedOver;
        qint64 passedOverCheckDue = 0;
        // The index in the list of the language that translates, its
        // catalog, and what that catalog read from its file then with the
        // form found there; -1 when none translates.
        qsizetype language = -1;
        const ZCatalog *catalog = nullptr;
        const MessageCatalog *answeredFrom = nullptr;
        MessageCatalog::Form form;
        // The language list searched: the answer holds for that list alone
        // (a conversion may read older settings than the last change).
        QStringList languages;
    };

    LookupMemo();
    ~LookupMemo();
    LookupMemo(const LookupMemo &) = delete;
    LookupMemo &operator=(const LookupMemo &) = delete;

    // The answer for the message searched in `languages` in the current
    // generation, or null. `keyHash` is the hash of its catalog key
    // (LookupKey).
    Answer *find(const QByteArray &domain, const ZLocalizedStringPrivate &message,
                 const QStringList &languages, quint64 keyHash);
    // Keeps the answer of a search that started in the current generation.
    void remember(const QByteArray &domain, const ZLocalizedStringPrivate &message, quint64 keyHash,
                  Answer answer);

private:
    struct Entry;
    // A message as the memo tells it apart: the texts in place, their hash.
    struct Key
    {
        const QByteArray &domain;
        const ZLocalizedStringPrivate &message;
        const QStringList &languages;
        quint64 hash;
    };
    static Key keyOf(const QByteArray &domain, const ZLocalizedStringPrivate &message,
                     const QStringList &languages, quint64 keyHash);
    static bool matches(const Entry &entry, const Key &key);
    std::size_t slotOf(const Key &key) const;
    void clear();
    void grow();

    static constexpr std::size_t InitialSlots = 64;
    static constexpr std::size_t MaxSlots = 8192;

    quint64 m_generation = 0;
    // Open addressing, at most half full; an empty slot ends a probe. The
    // hash beside the entry spares a probe reading entries of other keys.
    struct Slot
    {
        quint64 hash = 0;
        std::unique_ptr<Entry> entry;
    };
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

#endif
