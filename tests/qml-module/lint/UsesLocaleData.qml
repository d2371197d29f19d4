import QtQml
import zanfor.i18n.localeData

// Every singleton and member of the module, as an application uses them.
QtObject {
    property var germany: Country.fromAlpha2("DE")
    property var france: Country.fromAlpha3("FRA")
    property var named: Country.fromName("Italy")
    property var here: Country.fromLocation(52.52, 13.40)
    property int count: Country.allCountries.length
    property var bavaria: CountrySubdivision.fromCode("DE-BY")
    property var region: CountrySubdivision.fromLocation(48.1, 11.6)
    property var zone: TimeZone.fromLocation(52.52, 13.40)
    property var zoneCountry: TimeZone.country("Europe/Berlin")
}
