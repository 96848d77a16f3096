<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Brak pliku</source>
        <translation>Missing file</translation>
    </message>
    <message>
        <source>Przeinstaluj program</source>
        <translation>Reinstall the program</translation>
    </message>
    <message>
        <source>Brak folderu</source>
        <translation>Missing folder</translation>
    </message>
    <message>
        <source>Błąd zapisu pliku</source>
        <translation>Error writing file</translation>
    </message>
    <message>
        <source>Sprawdź uprawnienia zapisu do pliku</source>
        <translation>Check the write permissions of the file</translation>
    </message>
    <message>
        <source>Błąd zmiany języka programu</source>
        <translation>Error changing the program language</translation>
    </message>
    <message>
        <source>Nie można zmienić priorytetu procesu</source>
        <translation>Cannot change the process priority</translation>
    </message>
    <message>
        <source>Błąd zapisu pliku INI</source>
        <translation>Error writing the INI file</translation>
    </message>
    <message>
        <source>Odpowiedź urzadzenia</source>
        <translation>Device response</translation>
    </message>
</context>
</TS>
