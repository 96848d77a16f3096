<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Wciśnij Połącz</source>
        <translation>Press Connect</translation>
    </message>
    <message>
        <source>oczekiwanie na połączenie</source>
        <translation>waiting for the connection</translation>
    </message>
    <message>
        <source>Urządzenie: brak komunikacji</source>
        <translation>Device: no communication</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Panel pomiarów</source>
        <translation>Measurement panel</translation>
    </message>
</context>
</TS>
