// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Writes the module's .qmltypes from the meta-objects of its singletons and
// of the value types they hand out, so that qmllint and Qt Creator know
// Country, CountrySubdivision and TimeZone without the module registering
// its types through the type registrar.
//
//   zi18nlocaledata-qmltypes <output file>
#include "zlocaledatasingletons_p.h"

#include <QFile>
#include <QJSValue>
#include <QList>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Holds a property's type split for the two separate lines, type and isList, that
// writeProperties() prints.
struct TypeName
{
    QByteArray name;
    bool isList = false;
};

// QML tooling names a list by its element type.
TypeName typeName(const QByteArray &cppName)
{
    // The prefix has 6 characters and the closing bracket is 1 more, so "QList<ZCountry>", 15
    // long, gives mid(6, 8), which is "ZCountry". Only the outer list is taken off.
    if (cppName.startsWith("QList<") && cppName.endsWith('>'))
        return {cppName.mid(6, cppName.size() - 7), true};
    return {cppName, false};
}

// A gadget reached through a property, whose properties QML can read.
const QMetaObject *gadgetOf(const QByteArray &cppName)
{
    // fromName() finds a type only once it is registered, so main() registers the value types
    // before it collects them. An unknown name and a type that is no gadget, such as QString, both
    // give nullptr. A list counts as its element type.
    const QMetaType type = QMetaType::fromName(typeName(cppName).name);
    return type.isValid() && (type.flags() & QMetaType::IsGadget) ? type.metaObject() : nullptr;
}

void writeProperties(QTextStream &out, const QMetaObject *metaObject)
{
    // Starting at the offset leaves out what a base class declares; i stays an absolute index, as
    // property() expects.
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        const TypeName type = typeName(property.typeName());
        out << "        Property {\n"
            << "            name: \"" << property.name() << "\"\n"
            << "            type: \"" << type.name << "\"\n";
        if (type.isList)
            out << "            isList: true\n";
        // The written index counts from the class's own first property, so the offset is taken off
        // again.
        out << "            index: " << i - metaObject->propertyOffset() << "\n";
        if (!property.isWritable())
            out << "            isReadonly: true\n";
        out << "        }\n";
    }
}

// What a method gives QML: a QJSValue stands for the type that the class
// names in its "<method> returns" class info.
QByteArray returnTypeOf(const QMetaObject *metaObject, const QMetaMethod &method)
{
    // For fromAlpha2 the key is "fromAlpha2 returns", which ZCountryFactory maps to "ZCountry".
    // The key must match the method name exactly; without an entry the type is written as plain
    // QJSValue.
    if (method.returnMetaType() == QMetaType::fromType<QJSValue>()) {
        const int info = metaObject->indexOfClassInfo(method.name() + " returns");
        if (info >= 0)
            return metaObject->classInfo(info).value();
    }
    return method.typeName();
}

void writeMethods(QTextStream &out, const QMetaObject *metaObject)
{
    for (int i = metaObject->methodOffset(); i < metaObject->methodCount(); ++i) {
        const QMetaMethod method = metaObject->method(i);
        out << "        Method {\n"
            << "            name: \"" << method.name() << "\"\n";
        if (method.returnType() != QMetaType::Void)
            out << "            type: \"" << returnTypeOf(metaObject, method) << "\"\n";
        const QList<QByteArray> names = method.parameterNames();
        const QList<QByteArray> types = method.parameterTypes();
        for (qsizetype p = 0; p < types.size(); ++p) {
            out << "            Parameter { name: \"" << names.value(p) << "\"; type: \""
                << types[p] << "\" }\n";
        }
        out << "        }\n";
    }
}

void writeComponent(QTextStream &out, const QMetaObject *metaObject, const char *header,
                    const char *exportName)
{
    out << "    Component {\n";
    if (header)
        out << "        file: \"" << header << "\"\n";
    out << "        name: \"" << metaObject->className() << "\"\n"
        << "        accessSemantics: \"value\"\n";
    // Value types come with a null exportName and get none of these lines. The module name and
    // version must agree with what the plugin registers the singletons under, which is 1.0.
    if (exportName) {
        out << "        exports: [\"zanfor.i18n.localeData/" << exportName << " 1.0\"]\n"
            << "        isCreatable: false\n"
            << "        isSingleton: true\n"
            << "        exportMetaObjectRevisions: [256]\n";
    }
    writeProperties(out, metaObject);
    writeMethods(out, metaObject);
    out << "    }\n";
}

// The value types reachable from the singletons' properties and methods,
// and from theirs.
QList<const QMetaObject *> valueTypes()
{
    // A breadth-first walk. The singletons only seed pending and never enter found, because main()
    // writes them separately with their header and export name.
    QList<const QMetaObject *> found;
    QList<const QMetaObject *> pending;
    for (const LocaleDataSingleton &singleton : localeDataSingletons())
        pending.append(singleton.metaObject);
    const auto reach = [&](const QByteArray &typeName) {
        const QMetaObject *gadget = gadgetOf(typeName);
        // The check against found ends the walk: a type that leads back to one already seen is not
        // queued again. For example, allCountries brings in ZCountry, whose subdivisions property
        // then brings in ZCountrySubdivision.
        if (gadget && !found.contains(gadget)) {
            found.append(gadget);
            pending.append(gadget);
        }
    };
    while (!pending.isEmpty()) {
        const QMetaObject *metaObject = pending.takeFirst();
        for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i)
            reach(metaObject->property(i).typeName());
        // Going through returnTypeOf() lets lookups declared as QJSValue lead to their real type.
        // Parameter types are not followed.
        for (int i = metaObject->methodOffset(); i < metaObject->methodCount(); ++i)
            reach(returnTypeOf(metaObject, metaObject->method(i)));
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: zi18nlocaledata-qmltypes <output file>\n", stderr);
        return 2;
    }
    // Must run before valueTypes(), or gadgetOf() could miss the value types by name.
    registerLocaleDataMetaTypes();
    // QSaveFile replaces the target only in commit(), so a failed run leaves an earlier output
    // file as it was.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "zi18nlocaledata-qmltypes: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "import QtQuick.tooling 1.2\n\n"
        << "// The types of the module zanfor.i18n.localeData, for QML tooling.\n"
        << "// Written by zi18nlocaledata-qmltypes from the module's meta-objects.\n\n"
        << "Module {\n";
    for (const QMetaObject *metaObject : valueTypes())
        writeComponent(out, metaObject, nullptr, nullptr);
    for (const LocaleDataSingleton &singleton : localeDataSingletons())
        writeComponent(out, singleton.metaObject, singleton.header, singleton.name);
    out << "}\n";
    // Moves the text still buffered in the stream into the file; commit() would otherwise miss the
    // end of it. An earlier write error makes commit() fail and the exit code 1.
    out.flush();
    return file.commit() ? 0 : 1;
}
