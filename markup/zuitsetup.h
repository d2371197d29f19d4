#ifndef ZUITSETUP_H
#define ZUITSETUP_H

#include <zx6i18n_export.h>

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>
#include <QStringList>

class ZLocalizedString;
class ZuitSetup;
class ZuitSetupPrivate;

namespace Zuit {

// A fixed underlying type: any int may be passed as a format, and values
// outside the named ones must stay well-defined.
enum VisualFormat : int {
    UndefinedFormat = 0,
    PlainText = 10,
    RichText = 20,
    TermText = 30,
};

enum TagClass {
    PhraseTag = 0,
    StructTag = 1,
};

// Pre-processes a tag's formatted content: languages, tag name, attributes,
// content, tag path (innermost first), target format.
using TagFormatter
    = QString (*)(const QStringList &, const QString &, const QHash<QString, QString> &,
                  const QString &, const QStringList &, Zuit::VisualFormat);

// Replaces the five XML special characters by entity references.
ZX6I18N_EXPORT QString escape(const QString &text);

ZX6I18N_EXPORT ZuitSetup &setupForDomain(const QByteArray &domain);

} // namespace Zuit

// The markup setup of one translation domain, owned by the markup's static
// data. Setters may run while other threads render: a rendering reads the
// setup as it stood when the rendering started.
class ZX6I18N_EXPORT ZuitSetup
{
public:
    ~ZuitSetup();

    ZuitSetup(const ZuitSetup &) = delete;
    ZuitSetup &operator=(const ZuitSetup &) = delete;

    void setTagPattern(const QString &tagName, const QStringList &attribNames,
                       Zuit::VisualFormat format, const ZLocalizedString &pattern,
                       Zuit::TagFormatter formatter = nullptr, int leadingNewlines = 0);
    void setTagClass(const QString &tagName, Zuit::TagClass aClass);
    void setFormatForMarker(const QString &marker, Zuit::VisualFormat format);

private:
    explicit ZuitSetup(const QByteArray &domain);
    // Replaced, never changed, once a rendering may read it.
    QExplicitlySharedDataPointer<ZuitSetupPrivate> d;

    friend class ZuitStaticData;
};

#endif
