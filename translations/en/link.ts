<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Wybrana nazwa urzadzenia jest już używana</source>
        <translation>The chosen device name is already in use</translation>
    </message>
    <message>
        <source>Błąd zapisu pliku </source>
        <translation>Error writing file </translation>
    </message>
    <message>
        <source>sprawdź uprawnienia</source>
        <translation>check the permissions</translation>
    </message>
    <message>
        <source>odczyt konfiguracji urządzenia przerwany</source>
        <translation>device configuration read interrupted</translation>
    </message>
    <message>
        <source>koniec odczytu konfiguracji urządzenia</source>
        <translation>device configuration read finished</translation>
    </message>
    <message>
        <source>Pominięto zapis parametru</source>
        <translation>Parameter write skipped</translation>
    </message>
    <message>
        <source>Zmiana</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Brak pliku "dv_id.cfg", proszę przeinstalować program</source>
        <translation>File "dv_id.cfg" is missing, please reinstall the program</translation>
    </message>
    <message>
        <source>Brak konfiguracji dla wykrytego typu urządzenia</source>
        <translation>No configuration for the detected device type</translation>
    </message>
    <message>
        <source>Sprawdź aktualizacje programu na </source>
        <translation>Check for program updates at </translation>
    </message>
    <message>
        <source>Brak lub błędny plik konfiguracyjny</source>
        <translation>Configuration file missing or invalid</translation>
    </message>
    <message>
        <source>Urządzenie</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Błąd odczytu uprawnień</source>
        <translation>Error reading access rights</translation>
    </message>
    <message>
        <source>Błąd odczytu nazw kanałów</source>
        <translation>Error reading channel names</translation>
    </message>
    <message>
        <source>Port zamknięty</source>
        <translation>Port closed</translation>
    </message>
    <message>
        <source>Poprawne otwarcie portu</source>
        <translation>Port opened</translation>
    </message>
    <message>
        <source>Koniec monitorowania</source>
        <translation>Monitoring ended</translation>
    </message>
    <message>
        <source>Błąd zamknięcia portu</source>
        <translation>Error closing the port</translation>
    </message>
    <message>
        <source>Monitorowanie okres=</source>
        <translation>Monitoring period=</translation>
    </message>
    <message>
        <source>Sprawdzenie obecności urządzenia</source>
        <translation>Checking for the device</translation>
    </message>
    <message>
        <source>Odebrano odpowiedź</source>
        <translation>Answer received</translation>
    </message>
    <message>
        <source>Błędna odpowiedź</source>
        <translation>Wrong answer</translation>
    </message>
    <message>
        <source>Błąd obsługi log</source>
        <translation>Event log error</translation>
    </message>
    <message>
        <source>Brak odpowiedzi</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>Błąd CRC</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>Niewłaściwy adres parametru</source>
        <translation>Invalid parameter address</translation>
    </message>
    <message>
        <source>Błąd: niezany numer funkcji</source>
        <translation>Error: unknown function number</translation>
    </message>
    <message>
        <source>Błąd komunikacji</source>
        <translation>Communication error</translation>
    </message>
    <message>
        <source>nieznany stan</source>
        <translation>unknown state</translation>
    </message>
    <message>
        <source>Brak odpowiedzi urządzenia</source>
        <translation>No answer from the device</translation>
    </message>
    <message>
        <source>nr portu COM, adres rejestru identyfikatora typu urządzenia (200 dla starszych urządzeń)</source>
        <translation>COM port number, address of the device type identifier register (200 for older devices)</translation>
    </message>
    <message>
        <source>Odczyt konfiguracji urządzenia przerwany</source>
        <translation>Device configuration read interrupted</translation>
    </message>
    <message>
        <source>Koniec próby wysłania żądania </source>
        <translation>Gave up sending the request </translation>
    </message>
    <message>
        <source>Wybrany port nie istnieje</source>
        <translation>The selected port does not exist</translation>
    </message>
    <message>
        <source>Wybrany port został otwarty przez inną aplikację</source>
        <translation>The selected port has been opened by another application</translation>
    </message>
    <message>
        <source>Błąd otwarcia portu</source>
        <translation>Port opening error</translation>
    </message>
    <message>
        <source>Błędna wartość parametru</source>
        <translation>Wrong parameter value</translation>
    </message>
    <message>
        <source>Błędna ilość odebranych danych dla danego typu urządzenia</source>
        <translation>Wrong amount of data received for this device type</translation>
    </message>
    <message>
        <source>Dysk wymienny urządzenia niedostęny</source>
        <translation>The device's removable disk is not available</translation>
    </message>
    <message>
        <source>Tryb połączenia: Modbus RTU</source>
        <translation>Connection mode: Modbus RTU</translation>
    </message>
    <message>
        <source>Tryb połączenia: Ethernet</source>
        <translation>Connection mode: Ethernet</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Prędkość</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Adres MODBUS</source>
        <translation>MODBUS address</translation>
    </message>
    <message>
        <source>Port UDP</source>
        <translation>UDP port</translation>
    </message>
    <message>
        <source>Port TCP</source>
        <translation>TCP port</translation>
    </message>
    <message>
        <source>IP / Nazwa NetBIOS</source>
        <translation>IP / NetBIOS name</translation>
    </message>
</context>
</TS>
