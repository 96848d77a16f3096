<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Błąd nadawania</source>
        <translation>Transmission error</translation>
    </message>
    <message>
        <source>Błąd komunikacji TCP</source>
        <translation>TCP communication error</translation>
    </message>
    <message>
        <source>Błąd komunikacji UDP</source>
        <translation>UDP communication error</translation>
    </message>
    <message>
        <source>Błąd przy wysłaniu nazw</source>
        <translation>Error while sending the names</translation>
    </message>
    <message>
        <source>Błąd przy wysłaniu nazw grup</source>
        <translation>Error while sending the group names</translation>
    </message>
    <message>
        <source>Błąd połączenia</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>Sprawdź poprawność podłączenia urządzenia oraz konfiguracji komunikacji</source>
        <translation>Check the connection of the device and the communication settings</translation>
    </message>
    <message>
        <source>adres IP, numer portu TCP</source>
        <translation>IP address, TCP port number</translation>
    </message>
    <message>
        <source>oraz inne ustawienia</source>
        <translation>and other settings</translation>
    </message>
    <message>
        <source>Utracono połączenie z portem</source>
        <translation>Connection to the port lost</translation>
    </message>
</context>
</TS>
