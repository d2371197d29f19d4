// German calls of the tests: cases of noun phrases from the phrase data.
var loads = (typeof loads === "number" ? loads : 0) + 1;
var lastText = "";

function caseOf(phrase, grammaticalCase) {
    var form = ZX6I18n.phrase(phrase, grammaticalCase);
    if (form === undefined)
        ZX6I18n.fallback();
    return form;
}

ZX6I18n.registerCall("dativ", function (phrase) { return caseOf(phrase, "dativ"); });
ZX6I18n.registerCall("akkusativ", function (phrase) { return caseOf(phrase, "akkusativ"); });
ZX6I18n.registerCall("anzahl", function (count, one, many) {
    return count === 1 ? one : many;
});
ZX6I18n.registerCall("satz", function () {
    var text = Array.prototype.join.call(arguments, " ");
    return text.charAt(0).toUpperCase() + text.slice(1);
});
ZX6I18n.registerCall("anrede", function (familiar, formal) {
    return ZX6I18n.dynamicContext("anrede") === "du" ? familiar : formal;
});
ZX6I18n.registerCall("details", function () {
    var values = ZX6I18n.values.map(function (v) { return typeof v + ":" + v; });
    var given = Array.prototype.map.call(arguments, function (v) { return typeof v + ":" + v; });
    return [ZX6I18n.language, ZX6I18n.country, ZX6I18n.context, ZX6I18n.message, ZX6I18n.text,
            ZX6I18n.arguments.join("+"), values.join("+"), given.join("+")].join("|");
});
ZX6I18n.registerPostCall("merken", function () { lastText = ZX6I18n.text; });
ZX6I18n.registerCall("zuletzt", function () { return lastText; });
ZX6I18n.registerCall("ladungen", function () { return String(loads); });
ZX6I18n.registerCall("kaputt", function () {
    throw new Error("kaputt");
});
ZX6I18n.registerCall("wirft", function () { throw "schlecht"; });
ZX6I18n.registerCall("zahl", function () { return 42; });
ZX6I18n.registerCall("riesig", function () { return "x".repeat(1 << 30); });
ZX6I18n.registerCall("umgebung", function () {
    var names = ["ArrayBuffer", "SharedArrayBuffer", "Atomics", "Promise", "Uint8Array",
                 "print", "console", "Qt", "XMLHttpRequest", "require", "gc"];
    return names.map(function (name) { return name + ":" + typeof this[name]; }, this).join(" ");
});
ZX6I18n.registerCall("endlos", function () {
    for (;;) { }
});
ZX6I18n.registerCall("stur", function () {
    for (;;) {
        try {
            for (;;) { }
        } catch (interrupted) {
        }
    }
});
// Texts at the length limits: n characters made without a limited built-in,
// then with one.
ZX6I18n.registerCall("text", function (count) { return "x".repeat(count - 1) + "x"; });
ZX6I18n.registerCall("wiederholt", function (count) { return "x".repeat(count); });
// Names registered twice: each counts the runs it sees.
var runs = {};
function counting(name) {
    return function () {
        runs[name] = (runs[name] || 0) + 1;
        return "";
    };
}
ZX6I18n.registerPostCall("danach_gewoehnlich", counting("danach_gewoehnlich"));
ZX6I18n.registerCall("danach_gewoehnlich", counting("danach_gewoehnlich"));
ZX6I18n.registerCall("danach_nachlauf", counting("danach_nachlauf"));
ZX6I18n.registerPostCall("danach_nachlauf", counting("danach_nachlauf"));
ZX6I18n.registerPostCall("zweimal_nachlauf", counting("zweimal_nachlauf"));
ZX6I18n.registerPostCall("zweimal_nachlauf", counting("zweimal_nachlauf"));
ZX6I18n.registerCall("laeufe", function (name) { return String(runs[name] || 0); });
// Registrations that are refused: what each throws.
var refusals = [];
function refusal(register) {
    try {
        register();
        refusals.push("accepted");
    } catch (error) {
        refusals.push(String(error));
    }
}
refusal(function () { ZX6I18n.registerCall("", function () { return ""; }); });
// A refused post call must never run.
var refusedRuns = 0;
refusal(function () { ZX6I18n.registerPostCall("", function () { ++refusedRuns; }); });
refusal(function () { ZX6I18n.registerCall("keine", "Text"); });
refusal(function () { ZX6I18n.registerPostCall("keine", undefined); });
ZX6I18n.registerCall("abgelehnt", function () { return refusals.concat(refusedRuns).join("|"); });
