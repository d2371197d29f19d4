// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Writes the .qmltypes of zanfor.i18n from ZLocalizedContext's meta-object,
// so that qmllint and Qt Creator know the singleton I18n and its methods,
// one overload for each number of arguments.
//
//   zi18n-qmltypes <output file>
#include <ZX6I18n/zlocalizedcontext.h>

#include <QMetaMethod>
#include <QMetaProperty>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Writes only what the class itself declares, starting at the meta-object's offsets; what it
// inherits is left to the "prototype" entry that main() writes. The caller must have opened the
// Component block and closes it afterwards.
void writeMembers(QTextStream &out, const QMetaObject &metaObject)
{
    for (int i = metaObject.propertyOffset(); i < metaObject.propertyCount(); ++i) {
        const QMetaProperty property = metaObject.property(i);
        // The index counts from the class's own first property: with an offset of 1, property 1 is
        // written as index 0.
        out << "        Property {\n"
            << "            name: \"" << property.name() << "\"\n"
            << "            type: \"" << property.typeName() << "\"\n"
            << "            index: " << i - metaObject.propertyOffset() << "\n";
        if (property.hasNotifySignal())
            out << "            notify: \"" << property.notifySignal().name() << "\"\n";
        out << "        }\n";
    }
    // Signals, slots and invokable methods share this one table. moc enters a method with default
    // arguments once for each argument count, so each form becomes an entry of its own.
    for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); ++i) {
        const QMetaMethod method = metaObject.method(i);
        out << "        " << (method.methodType() == QMetaMethod::Signal ? "Signal" : "Method")
            << " {\n"
            << "            name: \"" << method.name() << "\"\n";
        // A return type unknown to the meta-type system gives UnknownType rather than Void, so its
        // name is still written.
        if (method.returnType() != QMetaType::Void)
            out << "            type: \"" << method.typeName() << "\"\n";
        const QList<QByteArray> names = method.parameterNames();
        const QList<QByteArray> types = method.parameterTypes();
        for (qsizetype p = 0; p < types.size(); ++p) {
            out << "            Parameter { name: \"" << names.value(p) << "\"; type: \""
                << types[p] << "\" }\n";
        }
        out << "        }\n";
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: zi18n-qmltypes <output file>\n", stderr);
        return 2;
    }
    // Output goes to a temporary file until commit(), so a run that fails leaves an existing file
    // as it was.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "zi18n-qmltypes: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    // These entries are literals; only the members below follow the meta-object, so a renamed
    // class or a new module version must be entered here by hand.
    out << "import QtQuick.tooling 1.2\n\n"
        << "// The types of the module zanfor.i18n, for QML tooling.\n"
        << "// Written by zi18n-qmltypes from ZLocalizedContext's meta-object.\n\n"
        << "Module {\n"
        << "    Component {\n"
        << "        file: \"zlocalizedcontext.h\"\n"
        << "        name: \"ZLocalizedContext\"\n"
        << "        accessSemantics: \"reference\"\n"
        << "        prototype: \"QObject\"\n"
        << "        exports: [\"zanfor.i18n/I18n 1.0\"]\n"
        << "        isCreatable: false\n"
        << "        isSingleton: true\n"
        << "        exportMetaObjectRevisions: [256]\n";
    writeMembers(out, ZLocalizedContext::staticMetaObject);
    out << "    }\n"
        << "}\n";
    // The stream has its own buffer, which must reach the file before commit() closes it, or the
    // end of the text would be missing.
    out.flush();
    return file.commit() ? 0 : 1;
}
