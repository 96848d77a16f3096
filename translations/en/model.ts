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
    <message>
        <source>Przeinstaluj program lub sprawdź aktualizacje na</source>
        <translation>Reinstall the program or check for updates at</translation>
    </message>
    <message>
        <source>Brak pliku konfiguracyjnego:</source>
        <translation>No configuration file:</translation>
    </message>
    <message>
        <source>Błąd w pliku konfiguracyjnym:</source>
        <translation>Error in the configuration file:</translation>
    </message>
    <message>
        <source>Błąd w pliku konfiguracyjnym xml: błędny adres</source>
        <translation>Error in the XML configuration file: wrong address</translation>
    </message>
    <message>
        <source>Błąd w pliku konfiguracyjnym xml: błędny argument</source>
        <translation>Error in the XML configuration file: wrong argument</translation>
    </message>
    <message>
        <source>Błąd w pliku konfiguracyjnym xml: błędna nazwa pliku</source>
        <translation>Error in the XML configuration file: wrong file name</translation>
    </message>
    <message>
        <source>Nieznany typ parametru</source>
        <translation>Unknown parameter type</translation>
    </message>
    <message>
        <source>błędna ilość elementów</source>
        <translation>wrong number of elements</translation>
    </message>
    <message>
        <source>Błąd definiowania grupy</source>
        <translation>Error defining the group</translation>
    </message>
    <message>
        <source>Błąd pliku</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>Plik nie istnieje</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>Plik nie zawiera żadnej sekcji</source>
        <translation>The file contains no section</translation>
    </message>
    <message>
        <source>Plik nie zawiera danych konfiguracyjnych dla urządzenia typu</source>
        <translation>The file contains no configuration data for an instrument of type</translation>
    </message>
    <message>
        <source>Brak parametrów</source>
        <translation>Missing parameters</translation>
    </message>
</context>
</TS>
