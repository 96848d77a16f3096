<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Błędna wartość parametru</source>
        <translation>Wrong parameter value</translation>
    </message>
    <message>
        <source>Potwierdź nadpisanie plików</source>
        <translation>Confirm overwriting the files</translation>
    </message>
    <message>
        <source>Wybrany folder zawiera już pliki z konfiguracją</source>
        <translation>The chosen folder already contains configuration files</translation>
    </message>
    <message>
        <source>Czy chcesz je nadpisać?</source>
        <translation>Do you want to overwrite them?</translation>
    </message>
    <message>
        <source>Wybrany folder nie zawiera konfiguracji dla</source>
        <translation>The chosen folder contains no configuration for</translation>
    </message>
</context>
</TS>
