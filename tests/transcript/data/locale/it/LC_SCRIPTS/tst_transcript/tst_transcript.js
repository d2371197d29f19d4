// A script that does not compile.
ZX6I18n.registerCall("di", function (word) {
    return "di " + word;
);
