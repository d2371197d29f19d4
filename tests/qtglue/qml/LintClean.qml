// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// The documented, qualified use of the localization context: qmllint knows
// every method and argument count from the module's type file.
import QtQml
import zanfor.i18n

QtObject {
    property int count: 3
    property string plain: I18n.i18n("Quit")
    property string context: I18n.i18nc("@action", "Quit")
    property string plural: I18n.i18np("%1 file", "%1 files", count)
    property string full: I18n.xi18ndcp("domain", "@info", "%1 <filename>%2</filename>",
                                        "%1 <filename>%2</filename>s", count, "a", 3, 4, 5, 6,
                                        7, 8, 9, 10)
    property string domain: I18n.translationDomain
    property string qt: qsTr("Quit")
}
