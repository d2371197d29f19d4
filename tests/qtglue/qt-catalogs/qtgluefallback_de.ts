<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Goodbye</source>
        <translation>Tschüss (Qt)</translation>
    </message>
    <message>
        <source>Hello</source>
        <translation>Hallo (Qt)</translation>
    </message>
</context>
</TS>
