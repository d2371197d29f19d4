// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitstaticdata_p.h"

#include "zuitsetup_p.h"

#include <QGlobalStatic>
#include <QMutexLocker>

#include <iterator>

// Builds the markup's lookup tables once, on first use, and keeps the registry of setups per
// domain. The registry has two sides: handles owns the ZuitSetup objects that callers change,
// while setups holds the records that renderings read. setupForDomain() creates a setup and
// publishes its record; changeSetup() copies the record, changes the copy and publishes that, both
// under handlesLock. Once the static object is destroyed at exit, instance() returns null and
// these functions fall back to a separate setup outside the registry.
Q_GLOBAL_STATIC(ZuitStaticData, staticData)

static QHash<QString, QString> builtinEntityTexts()
{
    // Keys are bare entity names, without the ampersand and semicolon. Besides the five XML
    // entities there is nbsp, which gives U+00A0.
    return {
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("nbsp"), QString(QChar(0x00a0))},
    };
}

// entityResolver is built from entityTexts, so entityTexts must stay declared before it in the
// class: members are initialized in declaration order.
ZuitStaticData::ZuitStaticData()
    : entityTexts(builtinEntityTexts())
    , entityResolver(entityTexts)
{
    setRolesAndCues();
    setKeyNamesAndDelimiters();
}

ZuitStaticData::~ZuitStaticData()
{
    // The registry owns the setups, so references handed out by setupForDomain() end here. The
    // records are reference-counted and go with their last holder.
    qDeleteAll(handles);
}

ZuitStaticData *ZuitStaticData::instance()
{
    return staticData();
}

void ZuitStaticData::setRolesAndCues()
{
    using namespace Zuit;
    roleIds = {
        {QStringLiteral("action"), ActionRole}, {QStringLiteral("title"), TitleRole},
        {QStringLiteral("option"), OptionRole}, {QStringLiteral("label"), LabelRole},
        {QStringLiteral("item"), ItemRole},     {QStringLiteral("info"), InfoRole},
    };
    // The cues that each role accepts. A cue may belong to several roles: InmenuCue is valid for
    // both ActionRole and ItemRole, but not for TitleRole.
    roleCues = {
        {ActionRole, {ButtonCue, InmenuCue, IntoolbarCue}},
        {TitleRole, {WindowCue, MenuCue, TabCue, GroupCue, ColumnCue, RowCue}},
        {LabelRole, {SliderCue, SpinboxCue, ListboxCue, TextboxCue, ChooserCue}},
        {OptionRole, {CheckCue, RadioCue}},
        {ItemRole, {InmenuCue, InlistboxCue, IntableCue, InrangeCue, IntextCue, ValuesuffixCue}},
        {InfoRole,
         {TooltipCue, WhatsthisCue, PlaceholderCue, StatusCue, ProgressCue, TipofthedayCue,
          UsagetipCue, CreditCue, ShellCue}},
    };

    // The order matters: names are paired with consecutive Zuit::Cue values counted up from
    // ButtonCue, so "button" gets ButtonCue and "inmenu" the value after it. A name added, removed
    // or moved here without the same step in the enum shifts the cues of the names behind it.
    static const char *const cueNames[] = {
        "button",  "inmenu",   "intoolbar",   "window",   "menu",      "tab",
        "group",   "column",   "row",         "slider",   "spinbox",   "listbox",
        "textbox", "chooser",  "check",       "radio",    "inlistbox", "intable",
        "inrange", "intext",   "valuesuffix", "tooltip",  "whatsthis", "placeholder",
        "status",  "progress", "tipoftheday", "usagetip", "credit",    "shell",
    };
    int cue = ButtonCue;
    for (const char *name : cueNames)
        cueIds.insert(QLatin1String(name), Cue(cue++));

    formatIds = {
        {QStringLiteral("undefined"), UndefinedFormat},
        {QStringLiteral("plain"), PlainText},
        {QStringLiteral("rich"), RichText},
        {QStringLiteral("term"), TermText},
    };
    // The reverse table, used to name a format in warnings. It loses nothing because the four
    // formats are distinct.
    for (auto it = formatIds.cbegin(); it != formatIds.cend(); ++it)
        formatNames.insert(it.value(), it.key());
}

void ZuitStaticData::setKeyNamesAndDelimiters()
{
    // Terminal text shares the plain delimiter message, so translators see two variants, plain and
    // rich. UndefinedFormat gets no entry, and a lookup for it must cope with that.
    keyDelimiters[Zuit::PlainText] = zi18ndc("zi18n6", "shortcut-key-delimiter/plain", "+");
    keyDelimiters[Zuit::TermText] = keyDelimiters[Zuit::PlainText];
    keyDelimiters[Zuit::RichText] = zi18ndc("zi18n6", "shortcut-key-delimiter/rich", "+");
    pathDelimiters[Zuit::PlainText] = zi18ndc("zi18n6", "gui-path-delimiter/plain", "→");
    pathDelimiters[Zuit::TermText] = pathDelimiters[Zuit::PlainText];
    pathDelimiters[Zuit::RichText] = zi18ndc("zi18n6", "gui-path-delimiter/rich", "→");

    // One call per name, so that the names are extracted into the catalog template.
    const ZLocalizedString names[] = {
        zi18ndc("zi18n6", "keyboard-key-name", "Alt"),
        zi18ndc("zi18n6", "keyboard-key-name", "AltGr"),
        zi18ndc("zi18n6", "keyboard-key-name", "Backspace"),
        zi18ndc("zi18n6", "keyboard-key-name", "CapsLock"),
        zi18ndc("zi18n6", "keyboard-key-name", "Control"),
        zi18ndc("zi18n6", "keyboard-key-name", "Ctrl"),
        zi18ndc("zi18n6", "keyboard-key-name", "Del"),
        zi18ndc("zi18n6", "keyboard-key-name", "Delete"),
        zi18ndc("zi18n6", "keyboard-key-name", "Down"),
        zi18ndc("zi18n6", "keyboard-key-name", "End"),
        zi18ndc("zi18n6", "keyboard-key-name", "Enter"),
        zi18ndc("zi18n6", "keyboard-key-name", "Esc"),
        zi18ndc("zi18n6", "keyboard-key-name", "Escape"),
        zi18ndc("zi18n6", "keyboard-key-name", "Home"),
        zi18ndc("zi18n6", "keyboard-key-name", "Hyper"),
        zi18ndc("zi18n6", "keyboard-key-name", "Ins"),
        zi18ndc("zi18n6", "keyboard-key-name", "Insert"),
        zi18ndc("zi18n6", "keyboard-key-name", "Left"),
        zi18ndc("zi18n6", "keyboard-key-name", "Menu"),
        zi18ndc("zi18n6", "keyboard-key-name", "Meta"),
        zi18ndc("zi18n6", "keyboard-key-name", "NumLock"),
        zi18ndc("zi18n6", "keyboard-key-name", "PageDown"),
        zi18ndc("zi18n6", "keyboard-key-name", "PageUp"),
        zi18ndc("zi18n6", "keyboard-key-name", "PgDown"),
        zi18ndc("zi18n6", "keyboard-key-name", "PgUp"),
        zi18ndc("zi18n6", "keyboard-key-name", "PauseBreak"),
        zi18ndc("zi18n6", "keyboard-key-name", "PrintScreen"),
        zi18ndc("zi18n6", "keyboard-key-name", "PrtScr"),
        zi18ndc("zi18n6", "keyboard-key-name", "Return"),
        zi18ndc("zi18n6", "keyboard-key-name", "Right"),
        zi18ndc("zi18n6", "keyboard-key-name", "ScrollLock"),
        zi18ndc("zi18n6", "keyboard-key-name", "Shift"),
        zi18ndc("zi18n6", "keyboard-key-name", "Space"),
        zi18ndc("zi18n6", "keyboard-key-name", "Super"),
        zi18ndc("zi18n6", "keyboard-key-name", "SysReq"),
        zi18ndc("zi18n6", "keyboard-key-name", "Tab"),
        zi18ndc("zi18n6", "keyboard-key-name", "Up"),
        zi18ndc("zi18n6", "keyboard-key-name", "Win"),
        zi18ndc("zi18n6", "keyboard-key-name", "F1"),
        zi18ndc("zi18n6", "keyboard-key-name", "F2"),
        zi18ndc("zi18n6", "keyboard-key-name", "F3"),
        zi18ndc("zi18n6", "keyboard-key-name", "F4"),
        zi18ndc("zi18n6", "keyboard-key-name", "F5"),
        zi18ndc("zi18n6", "keyboard-key-name", "F6"),
        zi18ndc("zi18n6", "keyboard-key-name", "F7"),
        zi18ndc("zi18n6", "keyboard-key-name", "F8"),
        zi18ndc("zi18n6", "keyboard-key-name", "F9"),
        zi18ndc("zi18n6", "keyboard-key-name", "F10"),
        zi18ndc("zi18n6", "keyboard-key-name", "F11"),
        zi18ndc("zi18n6", "keyboard-key-name", "F12"),
    };
    // Keys are the lower-cased source names, which is what lets a shortcut's keys match in any
    // letter case: "PageDown" is stored under "pagedown". The value stays an untranslated message,
    // so its translation is chosen when a shortcut is rendered.
    for (const ZLocalizedString &name : names)
        keyNames.insert(QString::fromUtf8(name.untranslatedText()).trimmed().toLower(), name);
}

// Under handlesLock.
ZuitSetup &ZuitStaticData::findOrCreateSetup(const QByteArray &domain)
{
    // An unseen domain gets a null entry here, and the reference lets the new setup be stored in
    // that same slot without a second lookup.
    ZuitSetup *&setup = handles[domain];
    if (!setup) {
        setup = new ZuitSetup(domain);
        // Renderings look in setups, not in handles, so a new setup must be published even before
        // any setter has changed it.
        publish(*setup);
    }
    return *setup;
}

// Under handlesLock.
void ZuitStaticData::publish(const ZuitSetup &setup)
{
    setups.change([&](ZuitSetups &published) {
        // Replaces the domain's earlier record, if any. The key comes from the record itself, so a
        // change function must leave the domain field alone.
        published.byDomain.insert(setup.d->domain,
                                  QExplicitlySharedDataPointer<const ZuitSetupPrivate>(setup.d));
        return true;
    });
}

ZuitSetup &ZuitStaticData::setupForDomain(const QByteArray &domain)
{
    ZuitStaticData *data = instance();
    if (!data)
        return orphan(domain);
    // The lock covers only the lookup. The returned reference outlasts it because handles stores
    // pointers: a growing hash moves the pointers, not the setups.
    QMutexLocker locker(&data->handlesLock);
    return data->findOrCreateSetup(domain);
}

// Past process exit the registry is gone; hand out a setup that lives on.
ZuitSetup &ZuitStaticData::orphan(const QByteArray &domain)
{
    // Allocated and never deleted, so no static destructor can end it while late exit code still
    // uses it.
    static ZuitSetup *const orphan = new ZuitSetup(domain);
    return *orphan;
}

QExplicitlySharedDataPointer<const ZuitSetupPrivate>
ZuitStaticData::orphanSetup(const QByteArray &domain)
{
    return QExplicitlySharedDataPointer<const ZuitSetupPrivate>(orphan(domain).d);
}

void ZuitStaticData::changeSetup(ZuitSetup &setup,
                                 const std::function<void(ZuitSetupPrivate &)> &change)
{
    ZuitStaticData *data = instance();
    // Without a registry there is nothing to publish to, so the change goes straight into the
    // record.
    if (!data) {
        change(*setup.d);
        return;
    }
    QMutexLocker locker(&data->handlesLock);
    // The published table still holds this record, so its count is at least two and detach() makes
    // a copy; renderings keep reading the old one. The explicit call is needed because
    // QExplicitlySharedDataPointer does not copy on write access.
    setup.d.detach();
    change(*setup.d);
    // Publishing comes last, so no rendering sees a half-made change, and under the same lock, so
    // two setters cannot overwrite each other's result.
    data->publish(setup);
}
