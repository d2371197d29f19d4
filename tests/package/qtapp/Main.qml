// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

import QtQuick
import QtQuick.Window
import zanfor.i18n
import zanfor.i18n.localeData

Window {
    id: window
    width: 320
    height: 200
    title: I18n.i18nc("@title:window", "Consumer")

    property int count: 2
    property string quit: qsTr("Quit")
    property string files: I18n.i18np("%1 file", "%1 files", count)
    property string tokyo: TimeZone.country("Asia/Tokyo").name

    Text {
        text: window.quit
    }
}
