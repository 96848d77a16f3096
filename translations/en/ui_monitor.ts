<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>nieznany datagram</source>
        <translation>unknown datagram</translation>
    </message>
    <message>
        <source>to nie jest ramka Modbus</source>
        <translation>not a Modbus frame</translation>
    </message>
    <message>
        <source>brak odpowiedzi</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>niepełna odpowiedź (%1 bajtów)</source>
        <translation>incomplete answer (%1 bytes)</translation>
    </message>
    <message>
        <source>błędna suma CRC</source>
        <translation>wrong CRC</translation>
    </message>
    <message>
        <source>Zapytania: %1, dobre odpowiedzi: %2</source>
        <translation>Requests: %1, good answers: %2</translation>
    </message>
    <message>
        <source>Brak odpowiedzi: %1, błędy CRC: %2, wyjątki: %3, inne błędy: %4</source>
        <translation>No answer: %1, CRC errors: %2, exceptions: %3, other errors: %4</translation>
    </message>
    <message>
        <source>Czas odpowiedzi: średni %1, najdłuższy %2</source>
        <translation>Round trip: mean %1, worst %2</translation>
    </message>
    <message>
        <source>dobra odpowiedź</source>
        <translation>good answer</translation>
    </message>
    <message>
        <source>wyjątek</source>
        <translation>exception</translation>
    </message>
    <message>
        <source>pominięte</source>
        <translation>ignored</translation>
    </message>
    <message>
        <source>bajty poza zapytaniem</source>
        <translation>bytes outside a request</translation>
    </message>
    <message>
        <source>Diagnostyka przerwana</source>
        <translation>Diagnosis cancelled</translation>
    </message>
    <message>
        <source>Nic nie odpowiedziało</source>
        <translation>Nothing answered</translation>
    </message>
    <message>
        <source>Port %1 nie istnieje</source>
        <translation>Port %1 does not exist</translation>
    </message>
    <message>
        <source>Port %1 istnieje</source>
        <translation>Port %1 exists</translation>
    </message>
    <message>
        <source>Brak uprawnień do portu %1: użytkownik musi należeć do grupy %2</source>
        <translation>No permission for port %1: the user must be a member of group %2</translation>
    </message>
    <message>
        <source>Dodaj go poleceniem: sudo usermod -aG %1 $USER, potem zaloguj się ponownie</source>
        <translation>Add the user with: sudo usermod -aG %1 $USER, then log in again</translation>
    </message>
    <message>
        <source>Port otwarty; szukanie urządzenia (adresy %1-%2, prędkości: %3)</source>
        <translation>Port open; searching for the instrument (addresses %1-%2, speeds: %3)</translation>
    </message>
    <message>
        <source>Adres %1, %2 bit/s: wyjątek %3 na odczyt identyfikatora (rejestr %4)</source>
        <translation>Address %1, %2 bit/s: exception %3 to the identification read (register %4)</translation>
    </message>
    <message>
        <source>Sprawdź adres rejestru identyfikatora (200 dla starszych urządzeń)</source>
        <translation>Check the identification register address (200 for older instruments)</translation>
    </message>
    <message>
        <source>Odpowiedź z nieznanym kodem typu %1</source>
        <translation>Answer with an unknown type code %1</translation>
    </message>
    <message>
        <source>Znaleziono %1 pod adresem %2, %3 bit/s</source>
        <translation>%1 found at address %2, %3 bit/s</translation>
    </message>
    <message>
        <source>Znaleziono %1 (kod typu %2)</source>
        <translation>%1 found (type code %2)</translation>
    </message>
    <message>
        <source>Niepoprawny numer portu: %1</source>
        <translation>Invalid port number: %1</translation>
    </message>
    <message>
        <source>Nazwa %1 nie została odnaleziona</source>
        <translation>Name %1 was not found</translation>
    </message>
    <message>
        <source>Nazwa %1 to adres %2</source>
        <translation>Name %1 is address %2</translation>
    </message>
    <message>
        <source>Połączenie TCP z %1:%2 nawiązane</source>
        <translation>TCP connection to %1:%2 established</translation>
    </message>
    <message>
        <source>Połączenie przyjęte, ale brak odpowiedzi Modbus na odczyt identyfikatora</source>
        <translation>Connection accepted, but no Modbus answer to the identification read</translation>
    </message>
    <message>
        <source>Połączenie odrzucone przez %1:%2: nic nie nasłuchuje na tym porcie</source>
        <translation>Connection refused by %1:%2: nothing listens on that port</translation>
    </message>
    <message>
        <source>Błąd połączenia TCP z %1:%2: %3</source>
        <translation>TCP connection error with %1:%2: %3</translation>
    </message>
    <message>
        <source>Brak odpowiedzi z %1:%2 na próbę połączenia TCP</source>
        <translation>No answer from %1:%2 to the TCP connection attempt</translation>
    </message>
    <message>
        <source>Brak odpowiedzi UDP z %1:%2</source>
        <translation>No UDP answer from %1:%2</translation>
    </message>
    <message>
        <source>Odpowiedź z innego adresu: %1:%2 (oczekiwano %3:%4)</source>
        <translation>Answer from another address: %1:%2 (expected %3:%4)</translation>
    </message>
    <message>
        <source>Odpowiedź UDP, której nie da się odczytać</source>
        <translation>A UDP answer that cannot be read</translation>
    </message>
    <message>
        <source>Konfiguracja %1 poprawiona: adres %2, %3 bit/s</source>
        <translation>Profile %1 corrected: address %2, %3 bit/s</translation>
    </message>
    <message>
        <source>Diagnostyka połączenia</source>
        <translation>Connection diagnosis</translation>
    </message>
    <message>
        <source>&amp;Popraw konfigurację</source>
        <translation>&amp;Correct the profile</translation>
    </message>
    <message>
        <source>&amp;Anuluj</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Zamknij</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Postęp</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>&amp;Wykres</source>
        <translation>&amp;Trend</translation>
    </message>
    <message>
        <source>Wykres pomiarów</source>
        <translation>Measurement trend</translation>
    </message>
    <message>
        <source>&amp;Ruch</source>
        <translation>T&amp;raffic</translation>
    </message>
    <message>
        <source>Monitor ruchu</source>
        <translation>Traffic monitor</translation>
    </message>
    <message>
        <source>&amp;Diagnostyka</source>
        <translation>&amp;Diagnosis</translation>
    </message>
    <message>
        <source>Połączenie nie powiodło się.</source>
        <translation>The connection failed.</translation>
    </message>
    <message>
        <source>Diagnozuj połączenie...</source>
        <translation>Diagnose the connection...</translation>
    </message>
    <message>
        <source>Czas</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Kierunek</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Bajty</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Znaczenie</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>Wynik</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>Czas odpowiedzi</source>
        <translation>Round trip</translation>
    </message>
    <message>
        <source>Zapisz ruch do pliku</source>
        <translation>Save the traffic to a file</translation>
    </message>
    <message>
        <source>Pliki tekstowe</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>&amp;Wstrzymaj</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Wy&amp;czyść</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>&amp;Zapisz...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;Pokaż:</source>
        <translation>S&amp;how:</translation>
    </message>
    <message>
        <source>Pokaż:</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>wszystko</source>
        <translation>everything</translation>
    </message>
    <message>
        <source>dobre odpowiedzi</source>
        <translation>good answers</translation>
    </message>
    <message>
        <source>wyjątki</source>
        <translation>exceptions</translation>
    </message>
    <message>
        <source>inne błędy</source>
        <translation>other errors</translation>
    </message>
    <message>
        <source>Liczniki</source>
        <translation>Counters</translation>
    </message>
    <message>
        <source>Nagrywanie pomiarów do pliku CSV</source>
        <translation>Recording the measurements to a CSV file</translation>
    </message>
    <message>
        <source>Pliki CSV</source>
        <translation>CSV files</translation>
    </message>
    <message>
        <source>Zatrzymaj &amp;nagrywanie</source>
        <translation>Stop &amp;recording</translation>
    </message>
    <message>
        <source>&amp;Nagrywaj...</source>
        <translation>&amp;Record...</translation>
    </message>
    <message>
        <source>Nagrywanie: %1 wierszy, %2</source>
        <translation>Recording: %1 rows, %2</translation>
    </message>
    <message>
        <source>wstrzymane</source>
        <translation>paused</translation>
    </message>
    <message>
        <source>&amp;Cały zakres</source>
        <translation>&amp;Full view</translation>
    </message>
    <message>
        <source>&amp;Okno czasu:</source>
        <translation>Time &amp;window:</translation>
    </message>
    <message>
        <source>Okno czasu:</source>
        <translation>Time window:</translation>
    </message>
    <message>
        <source>1 minuta</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>10 minut</source>
        <translation>10 minutes</translation>
    </message>
    <message>
        <source>1 godzina</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>8 godzin</source>
        <translation>8 hours</translation>
    </message>
    <message>
        <source>1 doba</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>ramka przy prędkości %1 bit/s pominięta</source>
        <translation>frame at %1 bit/s ignored</translation>
    </message>
    <message>
        <source>odpowiedź tylko przy prędkości łącza równej --baud</source>
        <translation>answer only while the line runs at --baud</translation>
    </message>
    <message>
        <source>  doctor KONFIGURACJA             diagnostyka połączenia: port, adres, prędkość</source>
        <translation>  doctor PROFILE                  connection diagnosis: port, address, speed</translation>
    </message>
    <message>
        <source>Konfiguracja %1 podaje adres %2, %3 bit/s</source>
        <translation>Profile %1 says address %2, %3 bit/s</translation>
    </message>
</context>
</TS>
