// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zlocalizedstring.h"
#include "zlocalizedstring_p.h"

#include "conversioncontext_p.h"
#include "localeinteger_p.h"
#include "messagecomposition_p.h"
#include "threadobject_p.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace {

// Builds messages as shared records and hands them to composeMessage() when a toString() is
// called. The entry functions pack context, text and plural form into one buffer; the modifiers
// then copy the message and change the record that ownedBy() gives them. Each subs() stores an
// argument twice, as formatted text and as a typed value, and the integer overloads also offer
// their magnitude as the plural number. The toString() overloads differ only in the domain,
// languages or format they pass on. Memory of freed records is kept per thread for the next ones.
template<typename T> bool isNegative(T value)
{
    if constexpr (std::is_signed_v<T>)
        return value < 0;
    else
        return false;
}

// The absolute value in the argument's own width, so that the smallest
// value of each signed type has a magnitude.
template<typename T> quint64 absoluteValue(T value)
{
    using Unsigned = std::make_unsigned_t<T>;
    // Conversion to unsigned wraps modulo the type's range, so negating there cannot overflow: the
    // int -5 becomes 4294967291, and 0 minus that is 5. For -2147483648 the result is 2147483648,
    // which int could not hold.
    const auto magnitude = Unsigned(value);
    return isNegative(value) ? quint64(Unsigned(Unsigned(0) - magnitude)) : quint64(magnitude);
}

// "%L1" with the value; without padding in base 10 that is the default
// locale's own form of the number.
template<typename T> QString formatInteger(T value, int fieldWidth, int base, QChar fillChar)
{
    // Sign and magnitude are passed apart, so the smallest qlonglong needs no special case. The
    // fill character plays no part at width 0.
    if (fieldWidth == 0 && base == 10)
        return formatLocaleInteger(absoluteValue(value), isNegative(value));
    return QStringLiteral("%L1").arg(value, fieldWidth, base, fillChar);
}

QByteArray fromCString(const char *text)
{
    // Null gives a null array and "" an empty one that is not null, which keeps an absent domain
    // distinguishable from an empty one.
    return text ? QByteArray(text) : QByteArray();
}

} // namespace

// Works in two passes: the first measures the given strings and assigns offsets, the second copies
// them into one buffer. The context "menu" with the text "Open" gets the offsets 0 and 5 and a
// size of 10, both terminators counted.
ZLocalizedStringPrivate::ZLocalizedStringPrivate(const char *domain, const char *context,
                                                 const char *text, const char *plural,
                                                 bool markupAware)
    : domain(fromCString(domain))
    , markupAware(markupAware)
{
    const char *const given[] = {context, text, plural};
    Span *const spans[] = {&m_context, &m_text, &m_plural};
    qsizetype size = 0;
    for (int i = 0; i < 3; ++i) {
        // An absent string takes no space and its span is left as it was initialised, whereas an
        // empty string takes one byte for its terminator.
        if (!given[i])
            continue;
        spans[i]->offset = size;
        spans[i]->length = qsizetype(std::strlen(given[i]));
        size += spans[i]->length + 1;
    }
    char *at = m_inline;
    // Short messages fit in the record itself and need no second allocation. The spilled buffer
    // may start uninitialised because the copies below, terminators included, fill all of its
    // bytes. Spans hold offsets and not pointers, so they suit either buffer and stay right when a
    // record is copied.
    if (size > InlineSize) {
        m_spilled = QByteArray(size, Qt::Uninitialized);
        at = m_spilled.data();
    }
    for (int i = 0; i < 3; ++i) {
        if (given[i])
            std::memcpy(at + spans[i]->offset, given[i], std::size_t(spans[i]->length) + 1);
    }
    // Overwriting the context's terminator joins context and text into gettext's lookup key,
    // "menu", the byte 4, "Open", with no further copying. It must follow the copy loop, which
    // writes the terminator there, and from then on the context's end is known only by its length.
    if (context)
        at[m_context.length] = '\004';
}

namespace {

// Blocks of records freed on the thread, for the next records it makes.
// A sanitizer build lets each go, so that a use after free is seen.
struct RecordBlocks
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr int Capacity = 0;
#else
    static constexpr int Capacity = 8;
#endif
    // An array must have at least one element, so a capacity of 0 still declares one slot, which
    // stays unused.
    void *blocks[Capacity > 0 ? Capacity : 1];
    int count = 0;

    RecordBlocks() = default;
    // The blocks are owned here; a copy would free each of them a second time.
    RecordBlocks(const RecordBlocks &) = delete;
    RecordBlocks &operator=(const RecordBlocks &) = delete;
    ~RecordBlocks()
    {
        // These are raw blocks whose records are already destroyed, so only the memory is
        // released.
        while (count > 0)
            ::operator delete(blocks[--count]);
    }
};

} // namespace

void *ZLocalizedStringPrivate::operator new(std::size_t size)
{
    // The kept blocks all have this one size; a larger derived class would overrun a reused block.
    Q_ASSERT(size == sizeof(ZLocalizedStringPrivate));
    if constexpr (RecordBlocks::Capacity == 0)
        return ::operator new(size);
    RecordBlocks &kept = ThreadObject<RecordBlocks>::get();
    // The block freed last is reused first, as its memory is the likeliest to be still in the
    // processor's cache.
    return kept.count > 0 ? kept.blocks[--kept.count] : ::operator new(size);
}

// A thread that is ending keeps nothing.
void ZLocalizedStringPrivate::operator delete(void *block)
{
    if constexpr (RecordBlocks::Capacity == 0)
        return ::operator delete(block);
    // This may be another thread than the one that allocated the block. That does no harm, since
    // each block comes from the global operator new and can be kept or released anywhere. With the
    // store full or absent, the block goes back to the heap.
    RecordBlocks *kept = ThreadObject<RecordBlocks>::existing();
    if (kept && kept->count < RecordBlocks::Capacity)
        kept->blocks[kept->count++] = block;
    else
        ::operator delete(block);
}

const ZLocalizedStringPrivate &ZLocalizedStringPrivate::empty()
{
    // Initialised on the first call, once even when threads race for it. Being static, it must not
    // be put under a QSharedDataPointer, which would delete it with the last reference.
    static const ZLocalizedStringPrivate record;
    return record;
}

// Has to run before appendArgument(), while the size of arguments is still the index of the
// argument at hand. In a plural message, subs(name).subs(-3) records the number 3 and the ordinal
// 1; a later integer changes neither. An empty plural form counts as none.
void ZLocalizedStringPrivate::capturePluralNumber(quint64 absoluteValue)
{
    if (plural().isEmpty() || numberSet)
        return;
    numberSet = true;
    number = absoluteValue;
    numberOrdinal = int(arguments.size());
}

// Both lists grow together, so that index i in each belongs to the placeholder numbered i + 1.
void ZLocalizedStringPrivate::appendArgument(QString argument, QVariant value)
{
    arguments.append(std::move(argument));
    values.append(std::move(value));
}

ZLocalizedString::ZLocalizedString()
    : d(new ZLocalizedStringPrivate)
{ }

ZLocalizedString::ZLocalizedString(const char *domain, const char *context, const char *text,
                                   const char *plural, bool markupAware)
    : d(new ZLocalizedStringPrivate(domain, context, text, plural, markupAware))
{ }

// These members are defaulted here and not in the header because QSharedDataPointer needs the
// complete ZLocalizedStringPrivate to clone or delete it.
ZLocalizedString::ZLocalizedString(const ZLocalizedString &other) = default;

// The source is left with a null d, so readers go through ZLocalizedStringPrivate::of() instead of
// dereferencing d.
ZLocalizedString::ZLocalizedString(ZLocalizedString &&other) noexcept = default;

ZLocalizedString &ZLocalizedString::operator=(const ZLocalizedString &other) = default;

ZLocalizedString::~ZLocalizedString() = default;

QString ZLocalizedString::toString() const
{
    const ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::of(*this);
    return composeMessage(r, r.domain, r.languages, Zuit::VisualFormat(r.format), false,
                          ConversionContext::current());
}

QString ZLocalizedString::toString(const char *domain) const
{
    const ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::of(*this);
    // A null pointer is passed on as a null domain; it does not bring back the message's own
    // domain.
    return composeMessage(r, fromCString(domain), r.languages, Zuit::VisualFormat(r.format), false,
                          ConversionContext::current());
}

QString ZLocalizedString::toString(const QStringList &languages) const
{
    const ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::of(*this);
    return composeMessage(r, r.domain, languages, Zuit::VisualFormat(r.format), false,
                          ConversionContext::current());
}

QString ZLocalizedString::toString(Zuit::VisualFormat format) const
{
    const ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::of(*this);
    return composeMessage(r, r.domain, r.languages, format, false, ConversionContext::current());
}

bool ZLocalizedString::isEmpty() const
{
    return ZLocalizedStringPrivate::of(*this).text().isEmpty();
}

// The record keeps the text: the caller gets bytes of its own.
QByteArray ZLocalizedString::untranslatedText() const
{
    const QByteArray text = ZLocalizedStringPrivate::of(*this).text();
    // The constructor taking pointer and length copies the bytes. It would turn a null text into
    // an empty one, hence the separate case.
    return text.isNull() ? QByteArray() : QByteArray(text.constData(), text.size());
}

ZLocalizedString ZLocalizedString::withLanguages(const QStringList &languages) const
{
    // The copy shares its record until ownedBy() is asked for one to change, so this message keeps
    // its own languages. The modifiers below follow the same pattern.
    ZLocalizedString copy(*this);
    ZLocalizedStringPrivate::ownedBy(copy).languages = languages;
    return copy;
}

ZLocalizedString ZLocalizedString::withDomain(const char *domain) const
{
    ZLocalizedString copy(*this);
    ZLocalizedStringPrivate::ownedBy(copy).domain = fromCString(domain);
    return copy;
}

ZLocalizedString ZLocalizedString::withFormat(Zuit::VisualFormat format) const
{
    ZLocalizedString copy(*this);
    ZLocalizedStringPrivate::ownedBy(copy).format = format;
    return copy;
}

// Each subs() is such a pair: this overload copies the message and lets the one for temporaries do
// the work on the copy.
ZLocalizedString ZLocalizedString::subs(int a, int fieldWidth, int base, QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, base, fillChar);
}

// Extends the record in place and moves it into the result, so a chain of subs() calls on a
// temporary hands one record along instead of copying it at each step.
ZLocalizedString ZLocalizedString::subs(int a, int fieldWidth, int base, QChar fillChar) &&
{
    ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::ownedBy(*this);
    r.capturePluralNumber(absoluteValue(a));
    // Signed arguments are widened to qlonglong and unsigned ones to qulonglong, so the stored
    // value has one of two integer types whichever overload was called.
    r.appendArgument(formatInteger(qlonglong(a), fieldWidth, base, fillChar),
                     QVariant(qlonglong(a)));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::subs(uint a, int fieldWidth, int base, QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, base, fillChar);
}

ZLocalizedString ZLocalizedString::subs(uint a, int fieldWidth, int base, QChar fillChar) &&
{
    ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::ownedBy(*this);
    r.capturePluralNumber(absoluteValue(a));
    // Widening as unsigned keeps 4294967295 what it is; by way of int it would turn into -1.
    r.appendArgument(formatInteger(qulonglong(a), fieldWidth, base, fillChar),
                     QVariant(qulonglong(a)));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::subs(long a, int fieldWidth, int base, QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, base, fillChar);
}

ZLocalizedString ZLocalizedString::subs(long a, int fieldWidth, int base, QChar fillChar) &&
{
    ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::ownedBy(*this);
    r.capturePluralNumber(absoluteValue(a));
    // long has 32 bits on Windows and 64 on other common 64-bit systems; the cast gives the stored
    // value the same type on both.
    r.appendArgument(formatInteger(qlonglong(a), fieldWidth, base, fillChar),
                     QVariant(qlonglong(a)));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::subs(ulong a, int fieldWidth, int base, QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, base, fillChar);
}

ZLocalizedString ZLocalizedString::subs(ulong a, int fieldWidth, int base, QChar fillChar) &&
{
    ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::ownedBy(*this);
    r.capturePluralNumber(absoluteValue(a));
    r.appendArgument(formatInteger(qulonglong(a), fieldWidth, base, fillChar),
                     QVariant(qulonglong(a)));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::subs(qlonglong a, int fieldWidth, int base,
                                        QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, base, fillChar);
}

ZLocalizedString ZLocalizedString::subs(qlonglong a, int fieldWidth, int base, QChar fillChar) &&
{
    ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::ownedBy(*this);
    r.capturePluralNumber(absoluteValue(a));
    r.appendArgument(formatInteger(qlonglong(a), fieldWidth, base, fillChar),
                     QVariant(qlonglong(a)));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::subs(qulonglong a, int fieldWidth, int base,
                                        QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, base, fillChar);
}

ZLocalizedString ZLocalizedString::subs(qulonglong a, int fieldWidth, int base, QChar fillChar) &&
{
    ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::ownedBy(*this);
    r.capturePluralNumber(absoluteValue(a));
    // Values above 9223372036854775807 fit no signed type, so both the text and the stored value
    // stay unsigned.
    r.appendArgument(formatInteger(qulonglong(a), fieldWidth, base, fillChar),
                     QVariant(qulonglong(a)));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::subs(double a, int fieldWidth, char format, int precision,
                                        QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, format, precision, fillChar);
}

ZLocalizedString ZLocalizedString::subs(double a, int fieldWidth, char format, int precision,
                                        QChar fillChar) &&
{
    // A double is not offered as the plural number: after subs(2.5).subs(4) the form is chosen by
    // 4. The value is kept unrounded, so 3.14159 with format 'f' and precision 2 is shown with two
    // decimals but stored in full.
    ZLocalizedStringPrivate::ownedBy(*this).appendArgument(
        QStringLiteral("%L1").arg(a, fieldWidth, format, precision, fillChar), QVariant(a));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::subs(QChar a, int fieldWidth, QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, fillChar);
}

ZLocalizedString ZLocalizedString::subs(QChar a, int fieldWidth, QChar fillChar) &&
{
    // The stored value is a string without the padding, as for QString arguments.
    ZLocalizedStringPrivate::ownedBy(*this).appendArgument(
        QStringLiteral("%1").arg(a, fieldWidth, fillChar), QVariant(QString(a)));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::subs(const QString &a, int fieldWidth, QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, fillChar);
}

ZLocalizedString ZLocalizedString::subs(const QString &a, int fieldWidth, QChar fillChar) &&
{
    // Without a width the string is shared as it is. subs("ab", 5) stores three spaces and "ab" as
    // the text, a width of -5 puts the spaces after it, and the value is "ab" in both cases.
    const QString padded = fieldWidth == 0 ? a : QStringLiteral("%1").arg(a, fieldWidth, fillChar);
    ZLocalizedStringPrivate::ownedBy(*this).appendArgument(padded, QVariant(a));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::subs(const ZLocalizedString &a, int fieldWidth,
                                        QChar fillChar) const &
{
    return ZLocalizedString(*this).subs(a, fieldWidth, fillChar);
}

// The nested message is converted with the outer one; its slot keeps an
// empty string and the int 0 until then. It is copied first, as it may be
// this very message.
ZLocalizedString ZLocalizedString::subs(const ZLocalizedString &a, int fieldWidth,
                                        QChar fillChar) &&
{
    ZLocalizedString nested(a);
    ZLocalizedStringPrivate &r = ZLocalizedStringPrivate::ownedBy(*this);
    // The index is read before appendArgument() adds the slot, so it names that very slot: 1 when
    // one argument came before. The width and fill character are kept because there is no text to
    // pad yet. A nested message does not supply the plural number.
    r.nestedArguments.append({r.arguments.size(), std::move(nested), fieldWidth, fillChar});
    r.appendArgument(QString(), QVariant(0));
    return std::move(*this);
}

ZLocalizedString ZLocalizedString::inContext(const QString &key, const QString &value) const
{
    ZLocalizedString copy(*this);
    ZLocalizedStringPrivate::ownedBy(copy).dynamicContext.insert(key, value);
    return copy;
}

ZLocalizedString ZLocalizedString::relaxSubs() const
{
    ZLocalizedString copy(*this);
    ZLocalizedStringPrivate::ownedBy(copy).relaxedSubs = true;
    return copy;
}

ZLocalizedString ZLocalizedString::ignoreMarkup() const
{
    ZLocalizedString copy(*this);
    // Arguments are stored unescaped, so this works the same before and after the subs() calls.
    ZLocalizedStringPrivate::ownedBy(copy).markupAware = false;
    return copy;
}

// This function and the next seven make plain messages and differ only in the fields they leave
// null. Null and not "" is passed for a missing context, since an empty context would add its
// separator to the lookup key.
ZLocalizedString zi18n(const char *text)
{
    return ZLocalizedString(nullptr, nullptr, text, nullptr, false);
}

ZLocalizedString zi18nc(const char *context, const char *text)
{
    return ZLocalizedString(nullptr, context, text, nullptr, false);
}

ZLocalizedString zi18np(const char *singular, const char *plural)
{
    // The singular takes the place of the text, so isEmpty() and untranslatedText() look at it and
    // not at the plural.
    return ZLocalizedString(nullptr, nullptr, singular, plural, false);
}

ZLocalizedString zi18ncp(const char *context, const char *singular, const char *plural)
{
    return ZLocalizedString(nullptr, context, singular, plural, false);
}

ZLocalizedString zi18nd(const char *domain, const char *text)
{
    // Passing a null domain here gives the same message as zi18n().
    return ZLocalizedString(domain, nullptr, text, nullptr, false);
}

ZLocalizedString zi18ndc(const char *domain, const char *context, const char *text)
{
    return ZLocalizedString(domain, context, text, nullptr, false);
}

ZLocalizedString zi18ndp(const char *domain, const char *singular, const char *plural)
{
    return ZLocalizedString(domain, nullptr, singular, plural, false);
}

ZLocalizedString zi18ndcp(const char *domain, const char *context, const char *singular,
                          const char *plural)
{
    // All four parameters have the same type, so the compiler does not notice two of them swapped;
    // the order is domain, context, singular, plural throughout.
    return ZLocalizedString(domain, context, singular, plural, false);
}

// From here on markupAware is true, the one difference from the functions above; ignoreMarkup()
// turns such a message into its plain counterpart.
ZLocalizedString zxi18n(const char *text)
{
    return ZLocalizedString(nullptr, nullptr, text, nullptr, true);
}

ZLocalizedString zxi18nc(const char *context, const char *text)
{
    return ZLocalizedString(nullptr, context, text, nullptr, true);
}

ZLocalizedString zxi18np(const char *singular, const char *plural)
{
    return ZLocalizedString(nullptr, nullptr, singular, plural, true);
}

ZLocalizedString zxi18ncp(const char *context, const char *singular, const char *plural)
{
    return ZLocalizedString(nullptr, context, singular, plural, true);
}

ZLocalizedString zxi18nd(const char *domain, const char *text)
{
    return ZLocalizedString(domain, nullptr, text, nullptr, true);
}

ZLocalizedString zxi18ndc(const char *domain, const char *context, const char *text)
{
    return ZLocalizedString(domain, context, text, nullptr, true);
}

ZLocalizedString zxi18ndp(const char *domain, const char *singular, const char *plural)
{
    return ZLocalizedString(domain, nullptr, singular, plural, true);
}

ZLocalizedString zxi18ndcp(const char *domain, const char *context, const char *singular,
                           const char *plural)
{
    // With the context "@info", the singular "a" and the plural "b", the packed buffer has 6 + 2 +
    // 2 = 10 bytes; the domain is kept apart from it.
    return ZLocalizedString(domain, context, singular, plural, true);
}
