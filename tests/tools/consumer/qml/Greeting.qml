import QtQuick

Text {
    property int count: 2
    text: i18nc("@title:window", "Greeting")
    ToolTip.text: xi18ncp("@info:tooltip", "<emphasis>%1</emphasis> greeting", "<emphasis>%1</emphasis> greetings", count)
}
