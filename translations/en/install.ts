<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>  types                           typy urządzeń z katalogu devices.xml</source>
        <translation>  types                           device types of the catalogue devices.xml</translation>
    </message>
    <message>
        <source>                         (widać je na liście procesów i w historii powłoki)</source>
        <translation>                         (seen in the process list and the shell history)</translation>
    </message>
    <message>
        <source>  --password-file PLIK   hasło z pierwszego wiersza pliku</source>
        <translation>  --password-file FILE   password from the first line of the file</translation>
    </message>
    <message>
        <source>                         (program zainstalowany: ~/.local/share/delvo-cfg)</source>
        <translation>                         (installed program: ~/.local/share/delvo-cfg)</translation>
    </message>
    <message>
        <source>Hasło urządzenia: --password pokazuje je innym użytkownikom komputera,</source>
        <translation>Device password: --password shows it to the other users of the computer,</translation>
    </message>
    <message>
        <source>dlatego w skryptach lepiej podać plik (--password-file) albo zmienną</source>
        <translation>so scripts had better give a file (--password-file) or the environment</translation>
    </message>
    <message>
        <source>środowiska DELVO_PASSWORD. Bez nich program pyta o hasło na terminalu</source>
        <translation>variable DELVO_PASSWORD. Without them the program asks for the password</translation>
    </message>
    <message>
        <source>(bez wyświetlania znaków), gdy urządzenie je chroni.</source>
        <translation>on the terminal (without echo) when the device is protected.</translation>
    </message>
    <message>
        <source>Podaj hasło tylko jednym sposobem</source>
        <translation>Give the password in one way only</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku hasła</source>
        <translation>Cannot read the password file</translation>
    </message>
    <message>
        <source>Hasło urządzenia</source>
        <translation>Device password</translation>
    </message>
    <message>
        <source>Urządzenie jest chronione hasłem: podaj je w pliku</source>
        <translation>The device is password-protected: give the password in a file</translation>
    </message>
    <message>
        <source>w zmiennej</source>
        <translation>in the variable</translation>
    </message>
    <message>
        <source>lub opcją</source>
        <translation>or with the option</translation>
    </message>
    <message>
        <source>Instrukcja obsługi</source>
        <translation>User manual</translation>
    </message>
    <message>
        <source>Wersja</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Spis treści</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Strona %1 z %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
</TS>
