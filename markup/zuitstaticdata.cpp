#include "zuitstaticdata_p.h"

#include <QGlobalStatic>

Q_GLOBAL_STATIC(ZuitStaticData, staticData)

static QHash<QString, QString> builtinEntityTexts()
{
    return {
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("nbsp"), QString(QChar(0x00a0))},
    };
}

ZuitStaticData::ZuitStaticData()
    : entityTexts(builtinEntityTexts())
    , entityResolver(entityTexts)
{
    setRolesAndCues();
    setKeyNamesAndDelimiters();
}

ZuitStaticData::~ZuitStaticData()
{
    qDeleteAll(setups);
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
    for (auto it = formatIds.cbegin(); it != formatIds.cend(); ++it)
        formatNames.insert(it.value(), it.key());
}

void ZuitStaticData::setKeyNamesAndDelimiters()
{
    keyDelimiters[Zuit::PlainText] = zi18ndc("zi18n6", "shortcut-key-delimiter/plain", "+");
    keyDelimiters[Zuit::TermText] = keyDelimiters[Zuit::PlainText];
    keyDelimiters[Zuit::RichText] = zi18ndc("zi18n6", "shortcut-key-delimiter/rich", "+");
    pathDelimiters[Zuit::PlainText] = zi18ndc("zi18n6", "gui-path-delimiter/plain", "→");
    pathDelimiters[Zuit::TermText] = pathDelimiters[Zuit::PlainText];
    pathDelimiters[Zuit::RichText] = zi18ndc("zi18n6", "gui-path-delimiter/rich", "→");

    static const char *const names[] = {
        "Alt",      "AltGr",  "Backspace",  "CapsLock", "Control",    "Ctrl",        "Del",
        "Delete",   "Down",   "End",        "Enter",    "Esc",        "Escape",      "Home",
        "Hyper",    "Ins",    "Insert",     "Left",     "Menu",       "Meta",        "NumLock",
        "PageDown", "PageUp", "PgDown",     "PgUp",     "PauseBreak", "PrintScreen", "PrtScr",
        "Return",   "Right",  "ScrollLock", "Shift",    "Space",      "Super",       "SysReq",
        "Tab",      "Up",     "Win",        "F1",       "F2",         "F3",          "F4",
        "F5",       "F6",     "F7",         "F8",       "F9",         "F10",         "F11",
        "F12",
    };
    for (const char *name : names)
        keyNames.insert(QString::fromLatin1(name).trimmed().toLower(),
                        zi18ndc("zi18n6", "keyboard-key-name", name));
}

ZuitSetup &ZuitStaticData::setupForDomain(const QByteArray &domain)
{
    ZuitStaticData *data = instance();
    if (!data) {
        // Past process exit the registry is gone; hand out a setup that lives on.
        static ZuitSetup *const orphan = new ZuitSetup(domain);
        return *orphan;
    }
    ZuitSetup *&setup = data->setups[domain];
    if (!setup)
        setup = new ZuitSetup(domain);
    return *setup;
}
