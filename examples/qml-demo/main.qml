import QtQuick
import QtQuick.Window
import zanfor.i18n.localeData

Window {
    id: window

    required property double latitude
    required property double longitude
    required property url mapSource
    property bool showMap: false

    readonly property var country: Country.fromLocation(latitude, longitude)
    readonly property var subdivision: CountrySubdivision.fromLocation(latitude, longitude)
    readonly property string timeZone: TimeZone.fromLocation(latitude, longitude)
    readonly property string language: languageMenu.language

    function chooseLanguage(code) {
        languageMenu.language = code
    }

    width: 640
    height: 440
    visible: true
    color: "white"
    title: i18n("Where is this?")

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        // The language menu: each choice switches every text at once.
        Row {
            id: menu

            spacing: 16

            Text {
                text: i18nc("@label the language menu", "Language:")
            }
            Repeater {
                model: [{code: "en_US", name: "English"}, {code: "de", name: "Deutsch"},
                        {code: "fr", name: "Français"}]

                Text {
                    required property var modelData

                    text: modelData.name
                    color: "#1a5fb4"
                    font.bold: window.language === modelData.code
                    font.underline: true

                    TapHandler {
                        onTapped: window.chooseLanguage(parent.modelData.code)
                    }
                }
            }
            Text {
                text: window.showMap ? i18nc("@action:button", "Details") : i18nc("@action:button", "World map")
                color: "#1a5fb4"
                font.underline: true

                TapHandler {
                    onTapped: window.showMap = !window.showMap
                }
            }
        }
        Text {
            width: parent.width
            font.pixelSize: 22
            font.bold: true
            text: i18nc("@title", "Position %1, %2", window.latitude, window.longitude)
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            text: xi18nc("@info", "<para>This window is translated with <application>%1</application>.</para><para>Its messages live in <filename>%2</filename>; quit with <shortcut>Ctrl+Q</shortcut>.</para>",
                         "ZX6I18n", "examples/qml-demo/po")
        }
        Text {
            text: i18n("Country: %1", window.country ? window.country.name + " (" + window.country.alpha2 + ")"
                                                     : i18n("none"))
        }
        Text {
            text: i18n("Subdivision: %1", window.subdivision ? window.subdivision.name : i18n("none"))
        }
        Text {
            text: i18n("Time zone: %1", window.timeZone !== "" ? window.timeZone : i18n("none"))
        }
        Text {
            visible: window.country !== undefined
            text: window.country ? i18np("The country has %1 time zone.", "The country has %1 time zones.",
                                         window.country.timeZoneIds.length)
                                 : ""
        }
        // Qt's own call, answered from the same catalogs through the bridge.
        Text {
            text: qsTr("Ctrl+Q quits.")
        }
    }

    MapPage {
        anchors.fill: parent
        anchors.margins: 24
        anchors.topMargin: 24 + menu.height + 12
        visible: window.showMap
        source: window.mapSource
        latitude: window.latitude
        longitude: window.longitude
    }

    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: Qt.quit()
    }
}
