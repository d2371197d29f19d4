// A script that registers a call, then never finishes loading.
ZX6I18n.registerCall("dopo", function () { return "Dopo"; });
for (;;) { }
