// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITSETUP_H
#define ZUITSETUP_H

#include <ZX6I18n/zuitvisualformat.h>
#include <ZX6I18n/zx6i18n_export.h>

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>
#include <QStringList>

class ZLocalizedString;
class ZuitSetup;
class ZuitSetupPrivate;

/*!
    \namespace Zuit
    \brief Types and functions of the Zuit semantic markup.

    Markup-aware messages (zxi18n() ...) carry semantic tags such as
    `<filename>`, `<shortcut>` or `<para>`; they are rendered into plain,
    rich or terminal text by the patterns of the message's domain.

    \sa ZuitSetup, \ref md_docs_programming_guide "programming guide"
*/
namespace Zuit {

/*! Where a tag may stand. */
enum TagClass {
    PhraseTag = 0, //!< Inside a sentence: `<filename>`, `<shortcut>` ...
    StructTag = 1, //!< Around sentences: `<para>`, `<title>`, `<list>` ...
};

/*! Where the arguments of the domain's messages are isolated from the text
    around them: put between FIRST STRONG ISOLATE and POP DIRECTIONAL
    ISOLATE (U+2068, U+2069), in plain, rich and terminal text alike, so that
    the bidi algorithm places a left-to-right file name, number or address as
    one unit where the translator put it in a right-to-left sentence. An
    isolated argument's own embeddings, overrides and isolates are closed at
    its end, and a pop it did not open is left out. Arguments inside a tag of
    a markup-aware message (a link's target, say) are never isolated.
    \sa ZuitSetup::setArgumentIsolation() */
enum ArgumentIsolation {
    //! In messages found in a right-to-left language (Arabic, Hebrew,
    //! Persian, Urdu, the pseudo-language ar_XB ...); the default.
    IsolateInRightToLeft = 0,
    IsolateAlways = 1, //!< In every message, whatever its language.
    IsolateNever = 2, //!< In no message.
};

/*! A function that prepares a tag's formatted content before its pattern is
    applied. Its arguments are the languages of the markup's own messages
    for the message rendered (the language it was found in first), the
    tag's name, its attributes, its content, the tag path (innermost tag
    first) and the target format; it returns the new content.
    \sa ZuitSetup::setTagPattern() */
using TagFormatter
    = QString (*)(const QStringList &, const QString &, const QHash<QString, QString> &,
                  const QString &, const QStringList &, Zuit::VisualFormat);

/*! \a text with the five XML special characters `<`, `>`, `&`, `'` and `"`
    replaced by entity references, so that it can stand in markup as text. */
ZX6I18N_EXPORT QString escape(const QString &text);

/*! The markup setup of \a domain, made with the built-in tags on first use;
    it lives as long as the process. */
ZX6I18N_EXPORT ZuitSetup &setupForDomain(const QByteArray &domain);

} // namespace Zuit

/*!
    \class ZuitSetup
    \brief The markup setup of one translation domain: the tags it knows,
    how each is rendered, and the format of each UI marker.

    Get it with Zuit::setupForDomain(). Every domain starts with the built-in
    tags; an application may change them for its own domain:

    \code
    ZuitSetup &setup = Zuit::setupForDomain("myapp");
    setup.setTagPattern(QStringLiteral("filename"), {}, Zuit::PlainText,
                        zi18ndc("myapp", "tag-format-pattern <filename> plain", "[%1]"));
    setup.setFormatForMarker(QStringLiteral("@info:tooltip"), Zuit::PlainText);
    \endcode

    Setters may run while other threads render: a rendering reads the setup
    as it stood when the rendering started, and the change applies to the
    renderings that start after the setter returns.
*/
class ZX6I18N_EXPORT ZuitSetup
{
public:
    /*! Destroyed with the markup's static data at exit. */
    ~ZuitSetup();

    ZuitSetup(const ZuitSetup &) = delete;
    ZuitSetup &operator=(const ZuitSetup &) = delete;

    /*! Sets how \a tagName is rendered into \a format when it carries
        exactly the attributes \a attribNames: \a pattern is a message whose
        \c %1 is the content and whose further placeholders are the
        attribute values in the order of \a attribNames. \a formatter, when
        given, prepares the content first; \a leadingNewlines is the number
        of newlines needed before the element when text precedes it, for the
        tag as a whole. A new tag is a phrase tag. Names from message texts
        are lower-cased before they are looked up, so only lower-case names
        match. The pattern is translated into the language the message was
        found in, then the rest of the message's languages (an untranslated
        message takes the pattern as written); a thread keeps its
        translation until a setting, a setup or the catalog folders change,
        or a catalog of the domain "zi18n6" reads its file again. */
    void setTagPattern(const QString &tagName, const QStringList &attribNames,
                       Zuit::VisualFormat format, const ZLocalizedString &pattern,
                       Zuit::TagFormatter formatter = nullptr, int leadingNewlines = 0);
    /*! Makes \a tagName a phrase or a structuring tag (\a aClass); an
        unknown tag becomes known without any pattern. */
    void setTagClass(const QString &tagName, Zuit::TagClass aClass);
    /*! Makes messages whose UI \a marker (`@role:cue`, or `@role` for every
        cue of the role without an entry of its own) render into \a format.
        A format part in the marker is ignored; an empty or unknown role, an
        unknown cue or one of another role leaves the setup unchanged with a
        warning in "zx.i18n.zuit". */
    void setFormatForMarker(const QString &marker, Zuit::VisualFormat format);
    /*! Sets where the arguments of the domain's messages are isolated;
        Zuit::IsolateInRightToLeft unless set. Messages found in a
        left-to-right language come out as they always did by default. */
    void setArgumentIsolation(Zuit::ArgumentIsolation isolation);

private:
    explicit ZuitSetup(const QByteArray &domain);
    // Replaced, never changed, once a rendering may read it.
    QExplicitlySharedDataPointer<ZuitSetupPrivate> d;

    friend class ZuitStaticData;
};

#endif
