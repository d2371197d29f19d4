// French calls of the tests: elision before a vowel or a mute h.
ZX6I18n.registerCall("de", function (word) {
    return (/^[aeiouyhàâéèêëîïôûü]/i.test(word) ? "d'" : "de ") + word;
});
