// A script that registers a call, then throws while loading.
ZX6I18n.registerCall("prima", function () { return "Registrata"; });
throw "fermato";
