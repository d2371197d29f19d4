// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitsetup.h"

#include "logtext_p.h"
#include "zlocalizedstring.h"
#include "zuitformatter_p.h"
#include "zuitlogging_p.h"
#include "zuitsetup_p.h"
#include "zuitstaticdata_p.h"
#include "zuittagformatters_p.h"

// The lookup adds the tag when the name is new, so class and patterns can be set in either order.
// A tag that never comes through here keeps the class that a new ZuitTag starts with.
void ZuitSetupPrivate::setTagClass(const QString &tagName, Zuit::TagClass aClass)
{
    ZuitTag &tag = knownTags[tagName];
    tag.name = tagName;
    tag.tagClass = aClass;
}

// Adds or replaces one pattern, found by tag, set of attributes and format; the tag's other
// patterns stay. Both setBuiltinPattern and the public setter end here, so a later call for the
// same three wins.
void ZuitSetupPrivate::setTagPattern(const QString &tagName, const QStringList &attribNames,
                                     Zuit::VisualFormat format, const ZLocalizedString &pattern,
                                     Zuit::TagFormatter formatter, int leadingNewlines,
                                     ZuitBuiltinFormatter builtinFormatter)
{
    // The reference points into knownTags, so nothing below may add another tag while it is in
    // use: a growing hash moves its entries.
    ZuitTag &tag = knownTags[tagName];
    tag.name = tagName;
    // The tag's attributes only accumulate: after the patterns for <note> and <note label=>, the
    // tag knows "label", whichever pattern was set first.
    for (const QString &attribute : attribNames)
        tag.knownAttributes.insert(attribute);
    // Each combination of attributes has a key of its own, which is how <link> and <link url=>
    // keep separate patterns in one tag. The names are stored beside the pattern as well, in the
    // caller's order.
    const QString key = attributeKey(attribNames);
    // Stored ready for use: applying a pattern fills placeholders but never
    // reports missing arguments, and never renders the pattern as markup.
    tag.patterns[key][format]
        = {attribNames, pattern.relaxSubs().ignoreMarkup(), formatter, builtinFormatter};
    // Kept once per tag, not per pattern: the last call decides for all its formats and attribute
    // combinations.
    tag.leadingNewlines = leadingNewlines;
}

// Fills the formats by role, then by cue. The entry under UndefinedCue is the one that
// setFormatForMarker writes for a marker with a role but no cue.
void ZuitSetupPrivate::setDefaultFormats()
{
    formatsByRoleCue[Zuit::ActionRole][Zuit::UndefinedCue] = Zuit::PlainText;
    formatsByRoleCue[Zuit::TitleRole][Zuit::UndefinedCue] = Zuit::PlainText;
    formatsByRoleCue[Zuit::OptionRole][Zuit::UndefinedCue] = Zuit::PlainText;
    formatsByRoleCue[Zuit::LabelRole][Zuit::UndefinedCue] = Zuit::PlainText;
    formatsByRoleCue[Zuit::ItemRole][Zuit::UndefinedCue] = Zuit::PlainText;
    // A reference into the outer hash: adding another role while it is in use could move the inner
    // hash away from under it.
    QHash<Zuit::Cue, Zuit::VisualFormat> &info = formatsByRoleCue[Zuit::InfoRole];
    // Only this role starts out as rich text, and only it has entries for particular cues. A cue
    // of it that is not listed here has no entry of its own.
    info[Zuit::UndefinedCue] = Zuit::RichText;
    info[Zuit::StatusCue] = Zuit::PlainText;
    info[Zuit::ProgressCue] = Zuit::PlainText;
    info[Zuit::CreditCue] = Zuit::PlainText;
    info[Zuit::ShellCue] = Zuit::TermText;
}

// Terminal text takes the plain pattern unless the tag already has one of its
// own for the combination; only the built-in table derives it.
void ZuitSetupPrivate::setBuiltinPattern(const QString &tagName, const QStringList &attribNames,
                                         const ZLocalizedString &plain,
                                         const ZLocalizedString &rich,
                                         ZuitBuiltinFormatter formatter, int leadingNewlines)
{
    // This call comes first, so the tag and its entry for these attributes exist when the check
    // below looks for a terminal pattern. The three calls pass the same newline count because each
    // one overwrites the tag's.
    setTagPattern(tagName, attribNames, Zuit::PlainText, plain, nullptr, leadingNewlines,
                  formatter);
    // The check is per attribute combination: a terminal pattern for <note> would not keep <note
    // label=> from getting the plain one. Reading with value() adds no empty entries, as the []
    // operator would.
    if (!knownTags.value(tagName)
             .patterns.value(attributeKey(attribNames))
             .contains(Zuit::TermText))
        setTagPattern(tagName, attribNames, Zuit::TermText, plain, nullptr, leadingNewlines,
                      formatter);
    // The same built-in formatter serves all three formats; the public formatter stays null for
    // built-in patterns.
    setTagPattern(tagName, attribNames, Zuit::RichText, rich, nullptr, leadingNewlines, formatter);
}

// Registers the built-in tags. The patterns are stored as messages, not as finished text, so one
// setup serves every language a rendering asks for. %1 is the element's content and %2 the
// attribute's value; the context strings tell translators which is which. Tags given no class here
// keep the default one.
void ZuitSetupPrivate::setBuiltinTags()
{
    const QString label = QStringLiteral("label");

    // The pattern is the bare content in each format, so formatting with this tag adds no text of
    // its own.
    setTagClass(QStringLiteral("__zuit_internal_top__"), Zuit::StructTag);
    setBuiltinPattern(QStringLiteral("__zuit_internal_top__"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <> plain", "%1"),
                      zi18ndc("zi18n6", "tag-format-pattern <> rich", "%1"));

    // As an example, the content "Files" becomes "== Files ==" in plain and terminal text and
    // "<h2>Files</h2>" in rich text. The final 2 is the tag's count of leading newlines.
    setTagClass(QStringLiteral("title"), Zuit::StructTag);
    setBuiltinPattern(QStringLiteral("title"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <title> plain", "== %1 =="),
                      zi18ndc("zi18n6", "tag-format-pattern <title> rich", "<h2>%1</h2>"), nullptr,
                      2);

    setTagClass(QStringLiteral("subtitle"), Zuit::StructTag);
    setBuiltinPattern(QStringLiteral("subtitle"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <subtitle> plain", "~ %1 ~"),
                      zi18ndc("zi18n6", "tag-format-pattern <subtitle> rich", "<h3>%1</h3>"),
                      nullptr, 2);

    // The plain pattern adds nothing to the content, so in plain text the newline count is all
    // that is set here to mark off a paragraph.
    setTagClass(QStringLiteral("para"), Zuit::StructTag);
    setBuiltinPattern(QStringLiteral("para"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <para> plain", "%1"),
                      zi18ndc("zi18n6", "tag-format-pattern <para> rich", "<p>%1</p>"), nullptr, 2);

    setTagClass(QStringLiteral("list"), Zuit::StructTag);
    setBuiltinPattern(
        QStringLiteral("list"), {}, zi18ndc("zi18n6", "tag-format-pattern <list> plain", "%1"),
        zi18ndc("zi18n6", "tag-format-pattern <list> rich", "<ul>%1</ul>"), nullptr, 1);

    // An item's plain pattern brings its own indent and bullet, while the list around it adds
    // none; both ask for one leading newline instead of two.
    setTagClass(QStringLiteral("item"), Zuit::StructTag);
    setBuiltinPattern(
        QStringLiteral("item"), {}, zi18ndc("zi18n6", "tag-format-pattern <item> plain", "  * %1"),
        zi18ndc("zi18n6", "tag-format-pattern <item> rich", "<li>%1</li>"), nullptr, 1);

    setBuiltinPattern(QStringLiteral("note"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <note> plain", "Note: %1"),
                      zi18ndc("zi18n6", "tag-format-pattern <note> rich", "<i>Note</i>: %1"));
    // A second pattern beside the first, not a replacement, as the attributes differ. The label is
    // written before the text although it is %2: <note label="Tip">Save first</note> gives "Tip:
    // Save first" in plain text.
    setBuiltinPattern(QStringLiteral("note"), {label},
                      zi18ndc("zi18n6",
                              "tag-format-pattern <note label=> plain\n"
                              "%1 is the text, %2 is the note label",
                              "%2: %1"),
                      zi18ndc("zi18n6",
                              "tag-format-pattern <note label=> rich\n"
                              "%1 is the text, %2 is the note label",
                              "<i>%2</i>: %1"));

    setBuiltinPattern(QStringLiteral("warning"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <warning> plain", "WARNING: %1"),
                      zi18ndc("zi18n6", "tag-format-pattern <warning> rich", "<b>Warning</b>: %1"));
    setBuiltinPattern(QStringLiteral("warning"), {label},
                      zi18ndc("zi18n6",
                              "tag-format-pattern <warning label=> plain\n"
                              "%1 is the text, %2 is the warning label",
                              "%2: %1"),
                      zi18ndc("zi18n6",
                              "tag-format-pattern <warning label=> rich\n"
                              "%1 is the text, %2 is the warning label",
                              "<b>%2</b>: %1"));

    // Without the url attribute the content serves twice in rich text, as the link's target and as
    // the text shown, so it has to be an address itself.
    setBuiltinPattern(QStringLiteral("link"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <link> plain", "%1"),
                      zi18ndc("zi18n6", "tag-format-pattern <link> rich", "<a href=\"%1\">%1</a>"));
    // Plain text cannot hide the target, so it follows the description in parentheses; rich text
    // puts it into the href only.
    setBuiltinPattern(QStringLiteral("link"), {QStringLiteral("url")},
                      zi18ndc("zi18n6",
                              "tag-format-pattern <link url=> plain\n"
                              "%1 is the descriptive text, %2 is the URL",
                              "%1 (%2)"),
                      zi18ndc("zi18n6",
                              "tag-format-pattern <link url=> rich\n"
                              "%1 is the descriptive text, %2 is the URL",
                              "<a href=\"%2\">%1</a>"));

    // The extra argument is the built-in formatter, which setTagPattern stores with the pattern of
    // each format. Only filename, shortcut and interface have one.
    setBuiltinPattern(QStringLiteral("filename"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <filename> plain", "‘%1’"),
                      zi18ndc("zi18n6", "tag-format-pattern <filename> rich", "‘<tt>%1</tt>’"),
                      Zuit::formatFilename);

    setBuiltinPattern(QStringLiteral("application"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <application> plain", "%1"),
                      zi18ndc("zi18n6", "tag-format-pattern <application> rich", "%1"));

    setBuiltinPattern(QStringLiteral("command"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <command> plain", "%1"),
                      zi18ndc("zi18n6", "tag-format-pattern <command> rich", "<tt>%1</tt>"));
    // For example, <command section="1">ls</command> gives "ls(1)" in plain text and
    // "<tt>ls(1)</tt>" in rich text.
    setBuiltinPattern(QStringLiteral("command"), {QStringLiteral("section")},
                      zi18ndc("zi18n6",
                              "tag-format-pattern <command section=> plain\n"
                              "%1 is the command name, %2 is its man section",
                              "%1(%2)"),
                      zi18ndc("zi18n6",
                              "tag-format-pattern <command section=> rich\n"
                              "%1 is the command name, %2 is its man section",
                              "<tt>%1(%2)</tt>"));

    setBuiltinPattern(QStringLiteral("resource"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <resource> plain", "“%1”"),
                      zi18ndc("zi18n6", "tag-format-pattern <resource> rich", "“%1”"));

    setBuiltinPattern(QStringLiteral("icode"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <icode> plain", "“%1”"),
                      zi18ndc("zi18n6", "tag-format-pattern <icode> rich", "<tt>%1</tt>"));

    // The plain pattern has line breaks around the content in addition to the two leading newlines
    // of the tag. It is the one tag here with a newline count but no class set.
    setBuiltinPattern(QStringLiteral("bcode"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <bcode> plain", "\n%1\n"),
                      zi18ndc("zi18n6", "tag-format-pattern <bcode> rich", "<pre>%1</pre>"),
                      nullptr, 2);

    setBuiltinPattern(QStringLiteral("shortcut"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <shortcut> plain", "%1"),
                      zi18ndc("zi18n6", "tag-format-pattern <shortcut> rich", "<b>%1</b>"),
                      Zuit::formatShortcut);

    setBuiltinPattern(QStringLiteral("interface"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <interface> plain", "|%1|"),
                      zi18ndc("zi18n6", "tag-format-pattern <interface> rich", "<i>%1</i>"),
                      Zuit::formatInterface);

    setBuiltinPattern(QStringLiteral("emphasis"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <emphasis> plain", "*%1*"),
                      zi18ndc("zi18n6", "tag-format-pattern <emphasis> rich", "<i>%1</i>"));
    // The attribute selects this pattern, but its value does not appear, as the pattern has no %2:
    // <emphasis strong="1">now</emphasis> becomes "**now**" in plain text.
    setBuiltinPattern(QStringLiteral("emphasis"), {QStringLiteral("strong")},
                      zi18ndc("zi18n6", "tag-format-pattern <emphasis-strong> plain", "**%1**"),
                      zi18ndc("zi18n6", "tag-format-pattern <emphasis-strong> rich", "<b>%1</b>"));

    // The brackets are entity references even in the plain pattern. A bare "<" in the formatted
    // text could be taken for markup, since salvageEmptyElements searches text that has already
    // been formatted.
    setBuiltinPattern(
        QStringLiteral("placeholder"), {},
        zi18ndc("zi18n6", "tag-format-pattern <placeholder> plain", "&lt;%1&gt;"),
        zi18ndc("zi18n6", "tag-format-pattern <placeholder> rich", "&lt;<i>%1</i>&gt;"));

    setBuiltinPattern(QStringLiteral("email"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <email> plain", "&lt;%1&gt;"),
                      zi18ndc("zi18n6", "tag-format-pattern <email> rich",
                              "&lt;<a href=\"mailto:%1\">%1</a>&gt;"));
    // Plain text shows the name followed by the address in brackets; rich text shows only the name
    // and keeps the address in the mailto link.
    setBuiltinPattern(QStringLiteral("email"), {QStringLiteral("address")},
                      zi18ndc("zi18n6",
                              "tag-format-pattern <email address=> plain\n"
                              "%1 is name, %2 is address",
                              "%1 &lt;%2&gt;"),
                      zi18ndc("zi18n6",
                              "tag-format-pattern <email address=> rich\n"
                              "%1 is name, %2 is address",
                              "<a href=\"mailto:%2\">%1</a>"));

    setBuiltinPattern(QStringLiteral("envar"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <envar> plain", "$%1"),
                      zi18ndc("zi18n6", "tag-format-pattern <envar> rich", "<tt>$%1</tt>"));

    setBuiltinPattern(QStringLiteral("message"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <message> plain", "/%1/"),
                      zi18ndc("zi18n6", "tag-format-pattern <message> rich", "<i>%1</i>"));

    // Written as an empty element, the tag has no content, so %1 is filled with nothing and only
    // the line break remains.
    setBuiltinPattern(QStringLiteral("nl"), {},
                      zi18ndc("zi18n6", "tag-format-pattern <nl> plain", "%1\n"),
                      zi18ndc("zi18n6", "tag-format-pattern <nl> rich", "%1<br/>"));
}

// Fills the new private object directly instead of through changeSetup, as no rendering can be
// reading a setup that is still being built. Every setup therefore starts with its own full set of
// built-in tags and formats.
ZuitSetup::ZuitSetup(const QByteArray &domain)
    : d(new ZuitSetupPrivate)
{
    d->domain = domain;
    d->setBuiltinTags();
    d->setDefaultFormats();
}

ZuitSetup::~ZuitSetup() = default;

// Only the given format changes. A new plain pattern for <title> leaves the terminal pattern as it
// was, because the built-in table stored that one as a separate entry. The newline count, however,
// applies to the whole tag.
void ZuitSetup::setTagPattern(const QString &tagName, const QStringList &attribNames,
                              Zuit::VisualFormat format, const ZLocalizedString &pattern,
                              Zuit::TagFormatter formatter, int leadingNewlines)
{
    // A setter replaces the setup instead of editing it in place, so a rendering under way, even
    // one whose tag formatter calls this, goes on with the tags it started with.
    ZuitStaticData::changeSetup(*this, [&](ZuitSetupPrivate &setup) {
        setup.setTagPattern(tagName, attribNames, format, pattern, formatter, leadingNewlines);
    });
}

// Patterns that the tag already has are kept. A name not known before becomes a known tag without
// any pattern until setTagPattern adds one.
void ZuitSetup::setTagClass(const QString &tagName, Zuit::TagClass aClass)
{
    ZuitStaticData::changeSetup(
        *this, [&](ZuitSetupPrivate &setup) { setup.setTagClass(tagName, aClass); });
}

// Sets the format for a role, or for one cue of a role. A marker with an unknown role, an unknown
// cue or a cue foreign to its role changes nothing and leaves a warning in the log.
void ZuitSetup::setFormatForMarker(const QString &marker, Zuit::VisualFormat format)
{
    // The names of roles and cues come from the shared static data. When there is none, the marker
    // cannot be checked, and the call returns without a warning.
    const ZuitStaticData *data = ZuitStaticData::instance();
    if (!data)
        return;
    const ZuitMarker parsed = ZuitFormatter::parseMarker(marker);

    const auto role = data->roleIds.constFind(parsed.role);
    if (role == data->roleIds.cend()) {
        // An empty role fails the lookup like an unknown one; it only gets a message of its own,
        // since there is no name to quote.
        if (parsed.role.isEmpty())
            qCWarning(ZUIT_LOG).noquote()
                << QStringLiteral("Empty role in UI marker {%1}, visual format not set.")
                       .arg(LogText::escaped(marker));
        else
            qCWarning(ZUIT_LOG).noquote()
                << QStringLiteral("Unknown role '@%1' in UI marker {%2}, visual format not set.")
                       .arg(LogText::escaped(parsed.role), LogText::escaped(marker));
        return;
    }

    const auto cue = data->cueIds.constFind(parsed.cue);
    if (cue != data->cueIds.cend()) {
        // A role with no entry in roleCues yields an empty collection here, so any cue given with
        // it is refused.
        if (!data->roleCues.value(*role).contains(*cue)) {
            // All three texts go in with one arg() call. With chained calls, a "%2" inside the
            // first text would be taken for the next placeholder.
            qCWarning(ZUIT_LOG).noquote()
                << QStringLiteral("Subcue ':%1' does not belong to role '@%2' in UI marker "
                                  "{%3}, visual format not set.")
                       .arg(LogText::escaped(parsed.cue), LogText::escaped(parsed.role),
                            LogText::escaped(marker));
            return;
        }
        // Overwrites the default if there is one: RichText for InfoRole with StatusCue takes the
        // place of the PlainText from setDefaultFormats.
        ZuitStaticData::changeSetup(
            *this, [&](ZuitSetupPrivate &setup) { setup.formatsByRoleCue[*role][*cue] = format; });
    } else if (!parsed.cue.isEmpty()) {
        qCWarning(ZUIT_LOG).noquote()
            << QStringLiteral("Unknown subcue ':%1' in UI marker {%2}, visual format not set.")
                   .arg(LogText::escaped(parsed.cue), LogText::escaped(marker));
    } else {
        // The marker names no cue, so only the role's general entry changes. Entries for single
        // cues stay: after InfoRole is set to PlainText, its ShellCue is still TermText.
        ZuitStaticData::changeSetup(*this, [&](ZuitSetupPrivate &setup) {
            setup.formatsByRoleCue[*role][Zuit::UndefinedCue] = format;
        });
    }
}

// One value for the whole setup, whatever the tag or role. The constructor here does not set it,
// so until this call it is what a new ZuitSetupPrivate holds.
void ZuitSetup::setArgumentIsolation(Zuit::ArgumentIsolation isolation)
{
    ZuitStaticData::changeSetup(
        *this, [&](ZuitSetupPrivate &setup) { setup.argumentIsolation = isolation; });
}
