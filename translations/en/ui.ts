<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>&amp;Tak</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nie</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Konfiguracja</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Wybierz konfigurację</source>
        <translation>Choose a configuration</translation>
    </message>
    <message>
        <source>Wybierz konfigurację połączenia z urządzeniem</source>
        <translation>Choose the configuration of the connection to the device</translation>
    </message>
    <message>
        <source>Edycja parametrów</source>
        <translation>Edit parameters</translation>
    </message>
    <message>
        <source>Odczytane parametry</source>
        <translation>Parameters read</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Odczyt parametrów</source>
        <translation>Reading parameters</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
