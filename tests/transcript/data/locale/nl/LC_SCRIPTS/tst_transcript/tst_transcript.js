// Dutch calls of the tests: scripts that keep what they allocate.
var kept = [];
var remembered = "";
var postRuns = 0;

// 16 MiB more with every call, all of it kept.
ZX6I18n.registerCall("groeien", function () {
    for (var i = 0; i < 8; ++i)
        kept.push("x".repeat(1 << 20) + kept.length);
    return String(kept.length);
});
// As much as it can, in one call.
ZX6I18n.registerCall("vullen", function () {
    for (;;)
        kept.push("y".repeat(1 << 20) + kept.length);
});
// As much as it can, in one call, none of it kept.
ZX6I18n.registerCall("verspillen", function () {
    var local = [];
    for (;;)
        local.push("z".repeat(1 << 20) + local.length);
});
ZX6I18n.registerCall("onthouden", function (text) {
    remembered = text;
    return text;
});
ZX6I18n.registerCall("terugroepen", function () { return "[" + remembered + "]"; });
ZX6I18n.registerPostCall("tellen", function () { ++postRuns; });
ZX6I18n.registerCall("nalopen", function () { return String(postRuns); });
