// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "localeinteger_p.h"

#include "coarseclock_p.h"
#include "threadobject_p.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <algorithm>

namespace {

constexpr int maxDigits = 20; // quint64 has up to 20 decimal digits
constexpr qint64 DefaultCheckInterval = 10; // ms

// The locale forms of 1, 10, 100 ... show where a number of each length
// has its digits and its group separators; a number is written into the
// template of its length. Locales whose digits take two code units are
// left to QLocale.
//
// Each QLocale() takes a process-wide lock in Qt 6.4, so threads that asked
// for the default locale at every argument would queue there. Qt asks that
// the default be set before other threads start: the main thread (and any
// thread while there is no application object) follows QLocale::setDefault
// at once, other threads look at the default again every few milliseconds.
class LocaleIntegerTemplates
{
public:
    QString format(quint64 magnitude, bool negative);

private:
    enum class Thread { Unknown, Main, Other };

    bool isDefaultCheckDue();
    void rebuild(const QLocale &locale);

    QLocale m_locale;
    Thread m_thread = Thread::Unknown;
    qint64 m_nextCheck = 0;
    bool m_built = false;
    bool m_usable = false;
    char16_t m_zero = u'0';
    QString m_negativePrefix;
    QString m_templates[maxDigits];
};

void LocaleIntegerTemplates::rebuild(const QLocale &locale)
{
    m_locale = locale;
    m_built = true;
    const QString zero = locale.zeroDigit();
    const QString one = locale.toString(1);
    const QString minusOne = locale.toString(-1);
    m_usable = zero.size() == 1 && one.size() == 1 && minusOne.endsWith(one);
    if (!m_usable)
        return;
    m_zero = zero.front().unicode();
    m_negativePrefix = minusOne.chopped(1);
    quint64 power = 1;
    for (QString &pattern : m_templates) {
        pattern = locale.toString(power);
        power *= 10;
    }
}

bool LocaleIntegerTemplates::isDefaultCheckDue()
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!m_built || !application)
        return true;
    if (m_thread == Thread::Unknown)
        m_thread = application->thread() == QThread::currentThread() ? Thread::Main : Thread::Other;
    if (m_thread == Thread::Main)
        return true;
    const qint64 now = coarseMilliseconds();
    if (now < m_nextCheck)
        return false;
    m_nextCheck = now + DefaultCheckInterval;
    return true;
}

QString LocaleIntegerTemplates::format(quint64 magnitude, bool negative)
{
    if (isDefaultCheckDue()) {
        const QLocale locale;
        if (!m_built || locale != m_locale)
            rebuild(locale);
    }
    if (!m_usable) {
        return negative ? m_locale.toString(qlonglong(-qlonglong(magnitude - 1) - 1))
                        : m_locale.toString(magnitude);
    }

    char16_t digits[maxDigits];
    int count = 0;
    do {
        digits[count++] = char16_t(m_zero + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);

    const QString &pattern = m_templates[count - 1];
    const QStringView prefix = negative ? QStringView(m_negativePrefix) : QStringView();
    QString result(prefix.size() + pattern.size(), Qt::Uninitialized);
    QChar *out = std::copy(prefix.begin(), prefix.end(), result.data());
    for (const QChar c : pattern) {
        const bool isDigit = c.unicode() == m_zero || c.unicode() == m_zero + 1;
        *out++ = isDigit ? QChar(digits[--count]) : c;
    }
    return result;
}

} // namespace

QString formatLocaleInteger(quint64 magnitude, bool negative)
{
    return ThreadObject<LocaleIntegerTemplates>::get().format(magnitude, negative);
}
