<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Nieznana nazwa parametru</source>
        <translation>Unknown parameter name</translation>
    </message>
    <message>
        <source>Niezidentyfikowany typ parametru</source>
        <translation>Unidentified parameter type</translation>
    </message>
    <message>
        <source>Parametr nie obsługiwany</source>
        <translation>Parameter not supported</translation>
    </message>
    <message>
        <source>Błędne dane</source>
        <translation>Wrong data</translation>
    </message>
    <message>
        <source>Wartość poza zakresem</source>
        <translation>Value out of range</translation>
    </message>
    <message>
        <source>Brak pliku tłumaczeń</source>
        <translation>No translation file</translation>
    </message>
</context>
</TS>
