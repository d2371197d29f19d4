import QtQuick
import zanfor.i18n.localeData

// The world map of the zones that the location lookups give (the picture of
// `zlocale map --by zone`): a click on a place shows its country, subdivision
// and time zone, in the language chosen in the menu.
Rectangle {
    id: page

    required property url source
    // The place last clicked; the map covers latitudes 80 to -60 and
    // longitudes -180 to 180 in plain latitude/longitude.
    property double latitude: 48.137
    property double longitude: 11.575

    readonly property var country: Country.fromLocation(latitude, longitude)
    readonly property var subdivision: CountrySubdivision.fromLocation(latitude, longitude)
    readonly property string timeZone: TimeZone.fromLocation(latitude, longitude)
    readonly property string countryLine: i18n("Country: %1", country ? country.name + " (" + country.alpha2 + ")"
                                                                      : i18n("none"))
    readonly property string subdivisionLine: i18n("Subdivision: %1", subdivision ? subdivision.name : i18n("none"))
    readonly property string timeZoneLine: i18n("Time zone: %1", timeZone !== "" ? timeZone : i18n("none"))

    function pick(x, y) {
        longitude = -180 + x / map.width * 360
        latitude = 80 - y / map.height * 140
    }

    color: "white"
    implicitHeight: content.implicitHeight

    Column {
        id: content

        width: parent.width
        spacing: 8

        Image {
            id: map

            objectName: "map"
            width: parent.width
            height: width * 140 / 360
            source: page.source
            fillMode: Image.Stretch
            smooth: false

            TapHandler {
                onTapped: (eventPoint) => page.pick(eventPoint.position.x, eventPoint.position.y)
            }
            // The place picked.
            Rectangle {
                x: (page.longitude + 180) / 360 * map.width - width / 2
                y: (80 - page.latitude) / 140 * map.height - height / 2
                width: 9
                height: 9
                radius: 4.5
                color: "white"
                border.color: "black"
                border.width: 2
            }
        }
        Text {
            text: i18nc("@info", "Click a place on the map.")
            color: "#555555"
        }
        Text {
            font.bold: true
            text: i18nc("@title", "Position %1, %2", page.latitude.toFixed(2), page.longitude.toFixed(2))
        }
        Text {
            text: page.countryLine
        }
        Text {
            text: page.subdivisionLine
        }
        Text {
            text: page.timeZoneLine
        }
    }
}
