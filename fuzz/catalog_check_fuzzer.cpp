// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// The catalog checker on any file, and the pseudo-languages on any text. The
// input is a PO file; each message text is also pseudo-localised: mirroring
// adds direction marks only, and both forms keep the placeholders.
#include "fuzz_input.h"
#include "messages/messagecomposition_p.h"
#include "messages/pseudolanguage_p.h"
#include "tools/zi18n-check/catalogchecker.h"
#include "tools/zi18n-check/pofile.h"

#include <cstdlib>

namespace {

QString withoutDirectionMarks(QString text)
{
    text.remove(QChar(0x200f));
    text.remove(QChar(0x202e));
    text.remove(QChar(0x202c));
    return text;
}

// The text with every placeholder replaced by one marker character, the
// rest dropped: the placeholders in order.
QString placeholdersOf(const QString &text)
{
    static const QStringList markers = [] {
        QStringList list;
        for (int i = 0; i < 9; ++i)
            list.append(QChar(char16_t(0xE000 + i)));
        return list;
    }();
    QString found;
    for (const QChar c : substitutePlaceholders(text, markers, QLatin1Char('%'))) {
        if (c.unicode() >= 0xE000 && c.unicode() < 0xE009)
            found += c;
    }
    return found;
}

void checkPseudoLanguages(const QString &text)
{
    if (text.contains(QChar(0x200f)) || text.contains(QChar(0x202e)) || text.contains(QChar(0x202c))
        || text.contains(QChar(0xE000)))
        return;
    const QString mirrored = pseudoLocalized(u"ar_XB", text);
    if (withoutDirectionMarks(mirrored) != text)
        abort();
    const QString accented = pseudoLocalized(u"en_XA", text);
    if (placeholdersOf(accented) != placeholdersOf(text))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const PoFile file = PoFile::parse(content);
    for (const Diagnostic &diagnostic : CatalogChecker::check(file)) {
        if (diagnostic.line < 0 || diagnostic.text.isEmpty())
            abort();
    }
    for (const PoEntry &entry : file.entries())
        checkPseudoLanguages(entry.text);
    return 0;
}
