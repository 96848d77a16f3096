<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Dodaj konfigurację urządzenia</source>
        <translation>Add device configuration</translation>
    </message>
    <message>
        <source>Edycja konfiguracji urządzenia</source>
        <translation>Edit device configuration</translation>
    </message>
    <message>
        <source>Twoja nazwa urządzenia</source>
        <translation>Your name for the device</translation>
    </message>
    <message>
        <source> Wybierz typ urządzenia</source>
        <translation> Choose the device type</translation>
    </message>
    <message>
        <source>Rodzaj połaczenia</source>
        <translation>Connection type</translation>
    </message>
    <message>
        <source> Wybierz rodzaj połaczenia</source>
        <translation> Choose the connection type</translation>
    </message>
    <message>
        <source>RS485/RS232 lub programator DV310/DV320 (COM wirtualny)</source>
        <translation>RS485/RS232 or programmer DV310/DV320 (virtual COM)</translation>
    </message>
    <message>
        <source>USB (COM wirtualny)</source>
        <translation>USB (virtual COM)</translation>
    </message>
    <message>
        <source>Port COM</source>
        <translation>COM port</translation>
    </message>
    <message>
        <source>Wybierz z listy port COM</source>
        <translation>Choose a COM port from the list</translation>
    </message>
    <message>
        <source>Wybierz port COM</source>
        <translation>Choose a COM port</translation>
    </message>
    <message>
        <source>Brak portów COM</source>
        <translation>No COM ports</translation>
    </message>
    <message>
        <source>Odśwież listę portów</source>
        <translation>Refresh the port list</translation>
    </message>
    <message>
        <source>Adres MODBUS urządzenia</source>
        <translation>Device MODBUS address</translation>
    </message>
    <message>
        <source>Prędkość transmisji</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Wybierz prędkość transmisji</source>
        <translation>Choose the baud rate</translation>
    </message>
    <message>
        <source>Adres rejestru identyfikatora typu urządzenia</source>
        <translation>Address of the device type identifier register</translation>
    </message>
    <message>
        <source>IP lub NetBIOS</source>
        <translation>IP or NetBIOS</translation>
    </message>
    <message>
        <source>Podaj IP urządzenia</source>
        <translation>Enter the device IP</translation>
    </message>
    <message>
        <source>Port UDP/TCP</source>
        <translation>UDP/TCP port</translation>
    </message>
    <message>
        <source>Podaj Port</source>
        <translation>Enter the port</translation>
    </message>
    <message>
        <source>Lp</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Nazwa kanału</source>
        <translation>Channel name</translation>
    </message>
    <message>
        <source>Jednostka</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Kliknij i edytuj nazwę kanału lub jednostkę </source>
        <translation>Click to edit the channel name or unit </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Wybierz Port COM</source>
        <translation>Choose a COM port</translation>
    </message>
    <message>
        <source>Wybierz typ urządzenia</source>
        <translation>Choose the device type</translation>
    </message>
    <message>
        <source>Wybierz rodzaj połaczenia</source>
        <translation>Choose the connection type</translation>
    </message>
    <message>
        <source>Błędna wartość pola</source>
        <translation>Wrong value of field</translation>
    </message>
    <message>
        <source>Błędny format RejID</source>
        <translation>Wrong RejID format</translation>
    </message>
    <message>
        <source>Adres MODBUS</source>
        <translation>MODBUS address</translation>
    </message>
    <message>
        <source>Błąd modułu tłumaczeń</source>
        <translation>Translation module error</translation>
    </message>
    <message>
        <source>Błąd odczytu pliku</source>
        <translation>Error reading file</translation>
    </message>
    <message>
        <source>historia nie została zmieniona</source>
        <translation>the history was left unchanged</translation>
    </message>
    <message>
        <source>Port dodatkowy</source>
        <translation>Extra port</translation>
    </message>
    <message>
        <source>Konwerter USB</source>
        <translation>USB serial adapter</translation>
    </message>
    <message>
        <source>Wirtualny port USB</source>
        <translation>USB virtual serial port</translation>
    </message>
    <message>
        <source>Port szeregowy</source>
        <translation>Serial port</translation>
    </message>
</context>
</TS>
