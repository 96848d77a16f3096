<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Użycie: delvo-cli [opcje] POLECENIE ...</source>
        <translation>Usage: delvo-cli [options] COMMAND ...</translation>
    </message>
    <message>
        <source>Polecenia:</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>  profiles                        lista konfiguracji połączeń</source>
        <translation>  profiles                        list the connection profiles</translation>
    </message>
    <message>
        <source>  identify KONFIGURACJA           typ urządzenia i stan ochrony hasłem</source>
        <translation>  identify PROFILE                device type and password protection state</translation>
    </message>
    <message>
        <source>  monitor KONFIGURACJA [--sweeps N] [--csv PLIK] [--interval MS]</source>
        <translation>  monitor PROFILE [--sweeps N] [--csv FILE] [--interval MS]</translation>
    </message>
    <message>
        <source>                                  wartości mierzone, jeden blok na cykl odczytu</source>
        <translation>                                  measured values, one block per sweep</translation>
    </message>
    <message>
        <source>  dump KONFIGURACJA [--json]      odczyt i lista wszystkich parametrów</source>
        <translation>  dump PROFILE [--json]           read and list every parameter</translation>
    </message>
    <message>
        <source>  read-config KONFIGURACJA FOLDER [--overwrite]</source>
        <translation>  read-config PROFILE FOLDER [--overwrite]</translation>
    </message>
    <message>
        <source>                                  zapis konfiguracji urządzenia do folderu</source>
        <translation>                                  save the device configuration into a folder</translation>
    </message>
    <message>
        <source>  write-config KONFIGURACJA FOLDER [--verify]</source>
        <translation>  write-config PROFILE FOLDER [--verify]</translation>
    </message>
    <message>
        <source>                                  zapis konfiguracji z folderu do urządzenia</source>
        <translation>                                  write the configuration of a folder to the device</translation>
    </message>
    <message>
        <source>Opcje:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>  --data-folder FOLDER   folder danych (domyślnie jak w programie: start.ini)</source>
        <translation>  --data-folder FOLDER   data folder (by default as the program finds it: start.ini)</translation>
    </message>
    <message>
        <source>  --password PIN         hasło urządzenia chronionego hasłem</source>
        <translation>  --password PIN         password of a password-protected device</translation>
    </message>
    <message>
        <source>  --log PLIK             dziennik zdarzeń połączenia</source>
        <translation>  --log FILE             event log of the connection</translation>
    </message>
    <message>
        <source>  --timeout-ms MS        czas oczekiwania na odpowiedź (wszystkie łącza)</source>
        <translation>  --timeout-ms MS        time to wait for an answer (every transport)</translation>
    </message>
    <message>
        <source>  --udp-local-port N     lokalny port odpowiedzi UDP (0: dowolny wolny)</source>
        <translation>  --udp-local-port N     local port of UDP answers (0: any free port)</translation>
    </message>
    <message>
        <source>  --removable-root FOLDER  folder traktowany jako dysk wymienny (wielokrotnie)</source>
        <translation>  --removable-root FOLDER  folder taken as a removable drive (repeatable)</translation>
    </message>
    <message>
        <source>Kody wyjścia: 0 sukces, 1 inny błąd, 2 błędne dane wejściowe,</source>
        <translation>Exit codes: 0 success, 1 other error, 2 bad input,</translation>
    </message>
    <message>
        <source>3 brak odpowiedzi urządzenia, 4 różnice po weryfikacji, 130 przerwano.</source>
        <translation>3 no answer from the device, 4 differences after verification, 130 interrupted.</translation>
    </message>
    <message>
        <source>Błędna wartość opcji</source>
        <translation>Wrong value of option</translation>
    </message>
    <message>
        <source>Podaj polecenie</source>
        <translation>Give a command</translation>
    </message>
    <message>
        <source>Nieznane polecenie</source>
        <translation>Unknown command</translation>
    </message>
    <message>
        <source>Błędna liczba argumentów polecenia</source>
        <translation>Wrong number of arguments of the command</translation>
    </message>
    <message>
        <source>Opcja nie dotyczy polecenia</source>
        <translation>The option does not apply to the command</translation>
    </message>
    <message>
        <source>Podaj nazwę konfiguracji połączenia</source>
        <translation>Give the name of a connection profile</translation>
    </message>
    <message>
        <source>Podaj folder konfiguracji</source>
        <translation>Give the configuration folder</translation>
    </message>
    <message>
        <source>Urządzenie jest chronione hasłem: podaj je opcją</source>
        <translation>The device is password-protected: give the password with the option</translation>
    </message>
    <message>
        <source>Błędne hasło</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>Zapis konfiguracji urządzenia przerwany</source>
        <translation>Device configuration write interrupted</translation>
    </message>
    <message>
        <source>Komunikacja z urządzeniem zatrzymała się</source>
        <translation>Communication with the device has stopped</translation>
    </message>
    <message>
        <source>Odczyt parametrów</source>
        <translation>Reading parameters</translation>
    </message>
    <message>
        <source>Nie można utworzyć folderu</source>
        <translation>Cannot create the folder</translation>
    </message>
    <message>
        <source>Weryfikacja: różnice w parametrach</source>
        <translation>Verification: parameters that differ</translation>
    </message>
    <message>
        <source>Weryfikacja: brak różnic</source>
        <translation>Verification: no differences</translation>
    </message>
    <message>
        <source>Wybrany folder zawiera już pliki z konfiguracją</source>
        <translation>The chosen folder already contains configuration files</translation>
    </message>
    <message>
        <source>Zapisano parametrów</source>
        <translation>Parameters written</translation>
    </message>
    <message>
        <source>Nie ma konfiguracji połączenia</source>
        <translation>No such connection profile</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>włączona</source>
        <translation>on</translation>
    </message>
    <message>
        <source>wyłączona</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Kod typu</source>
        <translation>Type code</translation>
    </message>
    <message>
        <source>Typ urządzenia</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Ochrona hasłem</source>
        <translation>Password protection</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Opis</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Wartość</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Rejestry</source>
        <translation>Registers</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maksimum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Wartość firmowa</source>
        <translation>Factory value</translation>
    </message>
    <message>
        <source>zapisano</source>
        <translation>written</translation>
    </message>
    <message>
        <source>odczytano</source>
        <translation>read</translation>
    </message>
    <message>
        <source>Potwierdź nadpisanie plików</source>
        <translation>Confirm overwriting the files</translation>
    </message>
    <message>
        <source>Czy chcesz je nadpisać?</source>
        <translation>Do you want to overwrite them?</translation>
    </message>
    <message>
        <source>Wybrany folder nie zawiera konfiguracji dla</source>
        <translation>The chosen folder contains no configuration for</translation>
    </message>
</context>
</TS>
