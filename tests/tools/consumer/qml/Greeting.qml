import QtQuick

Text {
    property int count: 2
    property string later: QT_TR_NOOP("Later")
    text: i18nc("@title:window", "Greeting")
    ToolTip.text: xi18ncp("@info:tooltip", "<emphasis>%1</emphasis> greeting", "<emphasis>%1</emphasis> greetings", count)
    Accessible.name: qsTr('Greeting for %1').arg(count)
}
