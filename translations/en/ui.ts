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
    <message>
        <source>Dodaj konifgurację</source>
        <translation>Add configuration</translation>
    </message>
    <message>
        <source>Dodaj nową konifgurację</source>
        <translation>Add a new configuration</translation>
    </message>
    <message>
        <source>Edytuj konfigurację</source>
        <translation>Edit configuration</translation>
    </message>
    <message>
        <source>Usuń konfigurację</source>
        <translation>Remove configuration</translation>
    </message>
    <message>
        <source>Połącz</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Podłącz urządzenie</source>
        <translation>Connect the device</translation>
    </message>
    <message>
        <source>Odłącz</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Odłącz urządzenie</source>
        <translation>Disconnect the device</translation>
    </message>
    <message>
        <source>Parametry</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Opcje programu</source>
        <translation>Program options</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Potwierdź usunięcie</source>
        <translation>Confirm removal</translation>
    </message>
    <message>
        <source>Usunąć zapisaną konfigurację dla</source>
        <translation>Remove the saved configuration for</translation>
    </message>
    <message>
        <source>Dodaj nowa konfigurację połączenia</source>
        <translation>Add a new connection configuration</translation>
    </message>
    <message>
        <source>Wybierz konfigurację połączenia</source>
        <translation>Choose a connection configuration</translation>
    </message>
    <message>
        <source>Błąd zapisu pliku </source>
        <translation>Error writing file </translation>
    </message>
</context>
</TS>
