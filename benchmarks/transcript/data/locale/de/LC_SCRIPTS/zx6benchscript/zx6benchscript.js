var dative = { "die Datei": "der Datei", "der Ordner": "dem Ordner" };
ZX6I18n.registerCall("dativ", function (phrase) {
    return dative[phrase] || phrase;
});
