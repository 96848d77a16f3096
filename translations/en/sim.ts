<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Urządzenie nie ma kanału %1 (kanałów: %2)</source>
        <translation>The instrument has no channel %1 (channels: %2)</translation>
    </message>
    <message>
        <source>Rejestr %1 parametru %2 jest już zajęty; parametr pominięto</source>
        <translation>Register %1 of parameter %2 is taken already; the parameter is left out</translation>
    </message>
    <message>
        <source>Brak folderu danych</source>
        <translation>Data folder missing</translation>
    </message>
    <message>
        <source>Brak pliku dv_id.cfg w folderze danych</source>
        <translation>No dv_id.cfg file in the data folder</translation>
    </message>
    <message>
        <source>Nieznany kod identyfikacyjny %1 (brak w pliku dv_id.cfg)</source>
        <translation>Unknown identification code %1 (not in dv_id.cfg)</translation>
    </message>
    <message>
        <source>Nieznany typ urządzenia %1 (brak w pliku dv_id.cfg)</source>
        <translation>Unknown instrument type %1 (not in dv_id.cfg)</translation>
    </message>
    <message>
        <source>Nie można wczytać opisu urządzenia %1</source>
        <translation>Cannot load the description of instrument %1</translation>
    </message>
    <message>
        <source>urządzenie milczy (po %1 zapytaniach)</source>
        <translation>instrument silent (after %1 requests)</translation>
    </message>
    <message>
        <source>uszkodzona suma CRC</source>
        <translation>CRC corrupted</translation>
    </message>
    <message>
        <source>nadmiarowy bajt</source>
        <translation>surplus byte</translation>
    </message>
    <message>
        <source>odpowiedź pominięta</source>
        <translation>answer dropped</translation>
    </message>
    <message>
        <source>opóźnienie %1 ms</source>
        <translation>delay %1 ms</translation>
    </message>
    <message>
        <source>ramka pominięta (błędna długość lub suma CRC)</source>
        <translation>frame ignored (wrong length or CRC)</translation>
    </message>
    <message>
        <source>ramka do innego urządzenia (%1) pominięta</source>
        <translation>frame for another instrument (%1) ignored</translation>
    </message>
    <message>
        <source>rozgłoszenie: bez odpowiedzi</source>
        <translation>broadcast: no answer</translation>
    </message>
    <message>
        <source>Plik stanu należy do innego typu urządzenia (%1)</source>
        <translation>The state file belongs to another instrument type (%1)</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku stanu</source>
        <translation>Cannot write the state file</translation>
    </message>
    <message>
        <source>Opis urządzenia nie ma parametru %1</source>
        <translation>The instrument description has no parameter %1</translation>
    </message>
    <message>
        <source>Wartość %1 jest poza zakresem parametru %2</source>
        <translation>Value %1 is outside the range of parameter %2</translation>
    </message>
    <message>
        <source>Brak folderu dysku USB</source>
        <translation>USB disk folder missing</translation>
    </message>
    <message>
        <source>Urządzenie nie przechowuje pliku nazw; folder dysku USB nie będzie używany</source>
        <translation>The instrument keeps no names file; the USB disk folder will not be used</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku nazw</source>
        <translation>Cannot write the names file</translation>
    </message>
    <message>
        <source>Nie można utworzyć pseudoterminala</source>
        <translation>Cannot create the pseudo-terminal</translation>
    </message>
    <message>
        <source>Nie można utworzyć dowiązania</source>
        <translation>Cannot create the link</translation>
    </message>
    <message>
        <source>Nie można otworzyć portu TCP %1</source>
        <translation>Cannot open TCP port %1</translation>
    </message>
    <message>
        <source>Nie można otworzyć portu UDP %1</source>
        <translation>Cannot open UDP port %1</translation>
    </message>
    <message>
        <source>plik nazw odczytany ponownie</source>
        <translation>names file read again</translation>
    </message>
    <message>
        <source>Wirtualne urządzenie rodziny: jedno urządzenie na proces.</source>
        <translation>Virtual instrument of the family: one instrument per process.</translation>
    </message>
    <message>
        <source>Urządzenie:</source>
        <translation>Instrument:</translation>
    </message>
    <message>
        <source>folder danych (devices.xml, devicecfg/)</source>
        <translation>data folder (devices.xml, devicecfg/)</translation>
    </message>
    <message>
        <source>typ urządzenia z pliku dv_id.cfg</source>
        <translation>instrument type from dv_id.cfg</translation>
    </message>
    <message>
        <source>kod identyfikacyjny z pliku dv_id.cfg</source>
        <translation>identification code from dv_id.cfg</translation>
    </message>
    <message>
        <source>adres Modbus 1..247 (domyślnie z katalogu albo 1)</source>
        <translation>Modbus address 1..247 (default from the catalogue, else 1)</translation>
    </message>
    <message>
        <source>rejestr identyfikacji (domyślnie z katalogu: 1 albo 200)</source>
        <translation>identification register (default from the catalogue: 1 or 200)</translation>
    </message>
    <message>
        <source>wartość parametru PProt (ochrona hasłem)</source>
        <translation>value of parameter PProt (password protection)</translation>
    </message>
    <message>
        <source>wartość parametru Pass (hasło)</source>
        <translation>value of parameter Pass (password)</translation>
    </message>
    <message>
        <source>kanały zgłaszające brak pomiaru (31999), np. 1,3-4</source>
        <translation>channels reporting no measurement (31999), e.g. 1,3-4</translation>
    </message>
    <message>
        <source>kanały wygaszone (30999)</source>
        <translation>blanked channels (30999)</translation>
    </message>
    <message>
        <source>Łącza (dowolne połączenie):</source>
        <translation>Transports (any combination):</translation>
    </message>
    <message>
        <source>Modbus RTU na pseudoterminalu (ścieżka na wyjściu)</source>
        <translation>Modbus RTU on a pseudo-terminal (path printed)</translation>
    </message>
    <message>
        <source>jak --pty, z dowiązaniem symbolicznym pod ścieżką</source>
        <translation>as --pty, with a symbolic link at the path</translation>
    </message>
    <message>
        <source>prędkość nominalna: wyznacza ciszę kończącą ramkę</source>
        <translation>nominal baud rate: sets the silence that ends a frame</translation>
    </message>
    <message>
        <source>Modbus TCP na 127.0.0.1 (0: wolny port)</source>
        <translation>Modbus TCP on 127.0.0.1 (0: a free port)</translation>
    </message>
    <message>
        <source>protokół UDP rodziny na 127.0.0.1 (0: wolny port)</source>
        <translation>the family's UDP protocol on 127.0.0.1 (0: a free port)</translation>
    </message>
    <message>
        <source>Pliki i wyjście:</source>
        <translation>Files and output:</translation>
    </message>
    <message>
        <source>dysk USB urządzenia: plik nazw kanałów</source>
        <translation>the instrument's USB disk: the channel names file</translation>
    </message>
    <message>
        <source>stan rejestrów i nazw zachowany między uruchomieniami</source>
        <translation>registers and names kept across restarts</translation>
    </message>
    <message>
        <source>każde zapytanie i odpowiedź na standardowe wyjście</source>
        <translation>every request and answer to standard output</translation>
    </message>
    <message>
        <source>język komunikatów</source>
        <translation>language of the messages</translation>
    </message>
    <message>
        <source>Błędy na życzenie (powtarzalne z --seed):</source>
        <translation>Faults on request (repeatable with --seed):</translation>
    </message>
    <message>
        <source>ziarno losowania</source>
        <translation>random seed</translation>
    </message>
    <message>
        <source>część odpowiedzi pominięta (0..1)</source>
        <translation>fraction of answers dropped (0..1)</translation>
    </message>
    <message>
        <source>opóźnienie odpowiedzi, stałe albo losowe</source>
        <translation>answer delay, fixed or random</translation>
    </message>
    <message>
        <source>część odpowiedzi RTU z błędną sumą CRC</source>
        <translation>fraction of RTU answers with a wrong CRC</translation>
    </message>
    <message>
        <source>część odpowiedzi z jednym bajtem nadmiarowym</source>
        <translation>fraction of answers with one surplus byte</translation>
    </message>
    <message>
        <source>adresy rejestrów odpowiadające wyjątkiem</source>
        <translation>register addresses answered with an exception</translation>
    </message>
    <message>
        <source>kod tego wyjątku (domyślnie 1)</source>
        <translation>code of that exception (default 1)</translation>
    </message>
    <message>
        <source>brak odpowiedzi po N zapytaniach</source>
        <translation>no answers after N requests</translation>
    </message>
    <message>
        <source>zamknięcie połączenia TCP po N zapytaniach</source>
        <translation>close the TCP connection after N requests</translation>
    </message>
    <message>
        <source>Błędna wartość opcji %1: %2</source>
        <translation>Invalid value of option %1: %2</translation>
    </message>
    <message>
        <source>Błędny wiersz poleceń</source>
        <translation>Invalid command line</translation>
    </message>
    <message>
        <source>Nieznana opcja</source>
        <translation>Unknown option</translation>
    </message>
    <message>
        <source>Nieoczekiwany argument</source>
        <translation>Unexpected argument</translation>
    </message>
    <message>
        <source>Podaj folder danych (--data)</source>
        <translation>Give the data folder (--data)</translation>
    </message>
    <message>
        <source>Podaj typ urządzenia (--type) albo jego kod (--id), jedno z dwóch</source>
        <translation>Give the instrument type (--type) or its code (--id), one of the two</translation>
    </message>
    <message>
        <source>Podaj co najmniej jedno łącze (--pty, --pty-link, --tcp-port, --udp-port)</source>
        <translation>Give at least one transport (--pty, --pty-link, --tcp-port, --udp-port)</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku stanu</source>
        <translation>Cannot read the state file</translation>
    </message>
    <message>
        <source>Błędny plik stanu</source>
        <translation>Invalid state file</translation>
    </message>
    <message>
        <source>odczyt nazw kanałów</source>
        <translation>channel names read</translation>
    </message>
    <message>
        <source>odczyt nazw grup</source>
        <translation>group names read</translation>
    </message>
    <message>
        <source>zapis nazw kanałów (%1 bajtów)</source>
        <translation>channel names write (%1 bytes)</translation>
    </message>
    <message>
        <source>zapis nazw grup (%1 bajtów)</source>
        <translation>group names write (%1 bytes)</translation>
    </message>
    <message>
        <source>to nie jest ramka Modbus TCP</source>
        <translation>not a Modbus TCP frame</translation>
    </message>
    <message>
        <source>nazwy zapisane</source>
        <translation>names stored</translation>
    </message>
    <message>
        <source>nazwy odrzucone: błędna długość</source>
        <translation>names refused: wrong length</translation>
    </message>
    <message>
        <source>nazwy (%1 bajtów)</source>
        <translation>names (%1 bytes)</translation>
    </message>
    <message>
        <source>połączenie zamknięte</source>
        <translation>connection closed</translation>
    </message>
    <message>
        <source>nieznany lub niezapisywalny rejestr</source>
        <translation>unknown or read-only register</translation>
    </message>
    <message>
        <source>wartość poza zakresem</source>
        <translation>value out of range</translation>
    </message>
    <message>
        <source>nieobsługiwana funkcja</source>
        <translation>unsupported function</translation>
    </message>
    <message>
        <source>kod spoza rodziny urządzeń</source>
        <translation>code outside the family's</translation>
    </message>
    <message>
        <source>odczyt %1 rejestrów od adresu %2, urządzenie %3</source>
        <translation>read %1 registers from address %2, unit %3</translation>
    </message>
    <message>
        <source>zapis wartości %1 do rejestru %2, urządzenie %3</source>
        <translation>write value %1 to register %2, unit %3</translation>
    </message>
    <message>
        <source>funkcja %1, urządzenie %2</source>
        <translation>function %1, unit %2</translation>
    </message>
    <message>
        <source>wyjątek %1: %2</source>
        <translation>exception %1: %2</translation>
    </message>
    <message>
        <source>zapisano %1 w rejestrze %2</source>
        <translation>%1 written to register %2</translation>
    </message>
    <message>
        <source>wartości: %1</source>
        <translation>values: %1</translation>
    </message>
    <message>
        <source>nieznany datagram pominięty</source>
        <translation>unknown datagram ignored</translation>
    </message>
    <message>
        <source>plik obiektu: nazwy kanałów, poziomy procesów, nastawy</source>
        <translation>plant file: channel names, process levels, settings</translation>
    </message>
    <message>
        <source>pomiary: procesy wokół swoich poziomów albo fale w całym zakresie</source>
        <translation>measured values: processes around their levels, or waves over the whole range</translation>
    </message>
    <message>
        <source>Błąd w pliku obiektu</source>
        <translation>Error in the plant file</translation>
    </message>
    <message>
        <source>Parametr %1 nie jest przechowywany w rejestrach</source>
        <translation>Parameter %1 is not kept in registers</translation>
    </message>
    <message>
        <source>Parametr %1 jest tylko do odczytu</source>
        <translation>Parameter %1 is read-only</translation>
    </message>
    <message>
        <source>Poziom %1 kanału %2 leży poza zakresem wejścia (%3..%4)</source>
        <translation>Level %1 of channel %2 lies outside the input range (%3..%4)</translation>
    </message>
    <message>
        <source>Błędna wartość %1=%2 w sekcji [%3]</source>
        <translation>Wrong value %1=%2 in section [%3]</translation>
    </message>
    <message>
        <source>Nieznany klucz %1 w sekcji [%2]</source>
        <translation>Unknown key %1 in section [%2]</translation>
    </message>
    <message>
        <source>Nazwa kanału %1 jest dłuższa niż %2 znaków</source>
        <translation>Channel name %1 is longer than %2 characters</translation>
    </message>
    <message>
        <source>Jednostka kanału %1 jest dłuższa niż %2 znaków</source>
        <translation>Channel unit %1 is longer than %2 characters</translation>
    </message>
    <message>
        <source>Nazwa NetBIOS %1 jest dłuższa niż %2 znaków</source>
        <translation>NetBIOS name %1 is longer than %2 characters</translation>
    </message>
    <message>
        <source>Urządzenie nie ma parametru tekstowego %1 w sekcji [%2]</source>
        <translation>The instrument has no text parameter %1 in section [%2]</translation>
    </message>
    <message>
        <source>Tekst %1 jest dłuższy niż %2 znaków</source>
        <translation>Text %1 is longer than %2 characters</translation>
    </message>
</context>
</TS>
