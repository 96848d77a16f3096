<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Edycja parametrów</source>
        <translation>Edit parameters</translation>
    </message>
    <message>
        <source>Zatwierdź zmiany</source>
        <translation>Commit changes</translation>
    </message>
    <message>
        <source>Prześlij zmienione parametry do urządzenia</source>
        <translation>Send the changed parameters to the device</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Anuluj zmiany i zamknij okno</source>
        <translation>Cancel the changes and close the window</translation>
    </message>
    <message>
        <source>Przywróć wartości firmowe</source>
        <translation>Restore factory values</translation>
    </message>
    <message>
        <source>Zapisz do pliku</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Zapisz do pliku konfigrację urządzenia</source>
        <translation>Save the device configuration to a file</translation>
    </message>
    <message>
        <source>Odczytaj z pliku</source>
        <translation>Read from file</translation>
    </message>
    <message>
        <source>Odczytaj z pliku konfigurację urządzenia</source>
        <translation>Read the device configuration from a file</translation>
    </message>
    <message>
        <source>Ustaw minimum</source>
        <translation>Set minimum</translation>
    </message>
    <message>
        <source>Ustaw maksimum</source>
        <translation>Set maximum</translation>
    </message>
    <message>
        <source>Ustaw firmową</source>
        <translation>Set factory value</translation>
    </message>
    <message>
        <source>Synchronizuj czas z komputerem</source>
        <translation>Synchronise the clock with the computer</translation>
    </message>
    <message>
        <source>Synchronizuj czas wewnętrzny urządzenia z komputerem</source>
        <translation>Synchronise the device's internal clock with the computer</translation>
    </message>
    <message>
        <source>Jednostka</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Błąd zmiany wartości parametru</source>
        <translation>Error changing the parameter value</translation>
    </message>
    <message>
        <source>Przywrócenie wartości firmowych</source>
        <translation>Factory value restore</translation>
    </message>
    <message>
        <source>Przywrócenie domyślnych wartości parametrów</source>
        <translation>Restoring the default values of the parameters</translation>
    </message>
    <message>
        <source>związanych z komunikacją z urządzeniem</source>
        <translation>concerning the communication with the device</translation>
    </message>
    <message>
        <source>może spowodować utratę połączenia.</source>
        <translation>may cause the connection to be lost.</translation>
    </message>
    <message>
        <source>Czy chcesz kontunuować?</source>
        <translation>Do you want to continue?</translation>
    </message>
    <message>
        <source>Potwierdzenie zamknięcia okna</source>
        <translation>Confirm closing the window</translation>
    </message>
    <message>
        <source>Nie zostały zatwierdzone zmiany parametrów. Chcesz kontynuować?</source>
        <translation>The parameter changes have not been committed. Do you want to continue?</translation>
    </message>
    <message>
        <source>Wskaż folder do zapisu plików z konfiguracją</source>
        <translation>Choose the folder for the configuration files</translation>
    </message>
    <message>
        <source>Uwaga! Jeden folder może zawierać tylko jedną konfigurację dla urządzenia, w przypadku zapisu różnych konfiguracji, należy użyć różnych folderów</source>
        <translation>Note: one folder can hold only one configuration of a device; to save different configurations, use different folders</translation>
    </message>
    <message>
        <source>Dysk wymienny urządzenia niedostępny</source>
        <translation>The device's removable disk is not available</translation>
    </message>
    <message>
        <source>Nazwy w urządzeniu zostaną odświeżone po odłączeniu kabla USB.</source>
        <translation>The names in the device will be refreshed after the USB cable is unplugged.</translation>
    </message>
</context>
</TS>
