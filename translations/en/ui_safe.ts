<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>Kanał</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>czas komputera</source>
        <translation>computer&apos;s time</translation>
    </message>
    <message>
        <source>nie zostanie wysłane przez to połączenie</source>
        <translation>will not be sent over this connection</translation>
    </message>
    <message>
        <source>Odczyt kontrolny</source>
        <translation>Read-back check</translation>
    </message>
    <message>
        <source>zgodnych</source>
        <translation>as sent</translation>
    </message>
    <message>
        <source>wysłano</source>
        <translation>sent</translation>
    </message>
    <message>
        <source>nie zapisano</source>
        <translation>not written</translation>
    </message>
    <message>
        <source>niesprawdzonych</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>Wybrany folder zawiera konfigurację urządzenia innego typu</source>
        <translation>The chosen folder holds a configuration of another device type</translation>
    </message>
    <message>
        <source>Podłączone urządzenie jest typu</source>
        <translation>The connected device is of type</translation>
    </message>
    <message>
        <source>przed wysłaniem</source>
        <translation>before sending</translation>
    </message>
    <message>
        <source>przed przywróceniem wartości firmowych</source>
        <translation>before restoring factory values</translation>
    </message>
    <message>
        <source>nazwa</source>
        <translation>name</translation>
    </message>
    <message>
        <source>jednostka</source>
        <translation>unit</translation>
    </message>
    <message>
        <source>zgodne</source>
        <translation>as sent</translation>
    </message>
    <message>
        <source>różnica</source>
        <translation>differs</translation>
    </message>
    <message>
        <source>nie sprawdzono</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>bez urządzenia</source>
        <translation>without device</translation>
    </message>
    <message>
        <source>nie wysłano: połączenie tego nie przenosi</source>
        <translation>not sent: the connection does not carry it</translation>
    </message>
    <message>
        <source>odczyt kontrolny w toku</source>
        <translation>read-back check in progress</translation>
    </message>
    <message>
        <source>rozbieżności</source>
        <translation>discrepancies</translation>
    </message>
    <message>
        <source>Nazwa urządzenia</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>Konfiguracja połączenia</source>
        <translation>Connection profile</translation>
    </message>
    <message>
        <source>Połączenie</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Data i godzina</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Technik</source>
        <translation>Technician</translation>
    </message>
    <message>
        <source>Uwagi</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Parametr</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Kanały pomiarowe</source>
        <translation>Measuring channels</translation>
    </message>
    <message>
        <source>Nr</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Zmiany ostatniego wysłania</source>
        <translation>Changes of the last send</translation>
    </message>
    <message>
        <source>W tej sesji nie wysłano zmian do urządzenia.</source>
        <translation>No changes were sent to the device in this session.</translation>
    </message>
    <message>
        <source>Wysłano</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Wysłanie nie zmieniło żadnej wartości.</source>
        <translation>The send changed no value.</translation>
    </message>
    <message>
        <source>Było</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Odczytano</source>
        <translation>Read back</translation>
    </message>
    <message>
        <source>Raport z uruchomienia urządzenia</source>
        <translation>Device commissioning report</translation>
    </message>
    <message>
        <source>Nie można utworzyć pliku PDF</source>
        <translation>Cannot create the PDF file</translation>
    </message>
    <message>
        <source>Szukaj</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>nazwa, opis lub wartość parametru</source>
        <translation>parameter name, description or value</translation>
    </message>
    <message>
        <source>Pokaż tylko parametry, których nazwa, opis lub wartość zawiera wpisany tekst</source>
        <translation>Show only parameters whose name, description or value contains the text typed</translation>
    </message>
    <message>
        <source>Tylko zmienione</source>
        <translation>Changed only</translation>
    </message>
    <message>
        <source>Pokaż tylko parametry zmienione i jeszcze nie wysłane</source>
        <translation>Show only parameters changed and not yet sent</translation>
    </message>
    <message>
        <source>Przegląd zmian przed wysłaniem</source>
        <translation>Review of changes before sending</translation>
    </message>
    <message>
        <source>Do urządzenia zostaną wysłane następujące zmiany</source>
        <translation>The following changes will be sent to the device</translation>
    </message>
    <message>
        <source>Wartości wyszarzone nie zostaną wysłane: to połączenie ich nie przenosi.</source>
        <translation>Greyed values will not be sent: this connection does not carry them.</translation>
    </message>
    <message>
        <source>Grupa / kanał</source>
        <translation>Group / channel</translation>
    </message>
    <message>
        <source>W urządzeniu</source>
        <translation>On the device</translation>
    </message>
    <message>
        <source>Nowa wartość</source>
        <translation>New value</translation>
    </message>
    <message>
        <source>Zakres</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>&amp;Wyślij</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Wyślij</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Wróć do &amp;edycji</source>
        <translation>Back to &amp;editing</translation>
    </message>
    <message>
        <source>Wróć do edycji</source>
        <translation>Back to editing</translation>
    </message>
    <message>
        <source>Odczyt kontrolny wysłanych wartości…</source>
        <translation>Reading the sent values back…</translation>
    </message>
    <message>
        <source>Odczyt kontrolny: wszystkie sprawdzone wartości są takie, jak wysłano</source>
        <translation>Read-back check: every value checked is as sent</translation>
    </message>
    <message>
        <source>Odczyt kontrolny: urządzenie nie przyjęło wartości</source>
        <translation>Read-back check: values the device did not take</translation>
    </message>
    <message>
        <source>Te wiersze pozostają czerwone i zostaną wysłane ponownie.</source>
        <translation>These rows stay red and will be sent again.</translation>
    </message>
    <message>
        <source>Niesprawdzonych</source>
        <translation>Not checked</translation>
    </message>
    <message>
        <source>Ukryj</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>nie można odczytać</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>bez zmian</source>
        <translation>no changes</translation>
    </message>
    <message>
        <source>Przywróć poprzednią konfigurację</source>
        <translation>Restore an earlier configuration</translation>
    </message>
    <message>
        <source>Brak zapisanych stanów tego urządzenia. Stan jest zapisywany przed każdym wysłaniem zmian i przed przywróceniem wartości firmowych.</source>
        <translation>No saved states of this device yet. A state is saved before every send of changes and before factory values are restored.</translation>
    </message>
    <message>
        <source>Zapisane stany urządzenia, najnowszy pierwszy. Wczytany stan pojawi się w edytorze na czerwono; do urządzenia trafi dopiero po przeglądzie i wysłaniu.</source>
        <translation>Saved states of the device, newest first. A loaded state appears in the editor in red; it reaches the device only after the review and the send.</translation>
    </message>
    <message>
        <source>Zapisano</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Zmiany w urządzeniu od tego czasu</source>
        <translation>Changes in the device since then</translation>
    </message>
    <message>
        <source>Zapisane stany urządzenia</source>
        <translation>Saved device states</translation>
    </message>
    <message>
        <source>&amp;Wczytaj</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>Wczytaj</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Z &amp;innego folderu…</source>
        <translation>From &amp;another folder…</translation>
    </message>
    <message>
        <source>Z innego folderu…</source>
        <translation>From another folder…</translation>
    </message>
    <message>
        <source>Raport z uruchomienia</source>
        <translation>Commissioning report</translation>
    </message>
    <message>
        <source>&amp;Technik:</source>
        <translation>&amp;Technician:</translation>
    </message>
    <message>
        <source>&amp;Uwagi:</source>
        <translation>N&amp;otes:</translation>
    </message>
    <message>
        <source>&amp;Plik PDF:</source>
        <translation>&amp;PDF file:</translation>
    </message>
    <message>
        <source>Plik PDF</source>
        <translation>PDF file</translation>
    </message>
    <message>
        <source>imię i nazwisko (niewymagane)</source>
        <translation>name (optional)</translation>
    </message>
    <message>
        <source>uwagi do raportu (niewymagane)</source>
        <translation>notes for the report (optional)</translation>
    </message>
    <message>
        <source>Wy&amp;bierz…</source>
        <translation>&amp;Browse…</translation>
    </message>
    <message>
        <source>Wybierz plik</source>
        <translation>Choose the file</translation>
    </message>
    <message>
        <source>&amp;Zapisz raport</source>
        <translation>&amp;Save report</translation>
    </message>
    <message>
        <source>Zapisz raport</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Dokument PDF</source>
        <translation>PDF document</translation>
    </message>
    <message>
        <source>Podaj plik raportu</source>
        <translation>Enter the report file</translation>
    </message>
    <message>
        <source>Plik już istnieje. Czy chcesz go zastąpić?</source>
        <translation>The file already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Nie można zapisać raportu</source>
        <translation>Cannot save the report</translation>
    </message>
    <message>
        <source>Nie można zapisać stanu urządzenia</source>
        <translation>Cannot save the device state</translation>
    </message>
    <message>
        <source>Czy chcesz kontynuować bez zapisanego stanu?</source>
        <translation>Do you want to continue without a saved state?</translation>
    </message>
    <message>
        <source>raport</source>
        <translation>report</translation>
    </message>
    <message>
        <source>Raport zapisano w pliku</source>
        <translation>The report was saved in the file</translation>
    </message>
    <message>
        <source>Wybrany folder nie zawiera żadnej konfiguracji urządzenia</source>
        <translation>The chosen folder holds no device configuration</translation>
    </message>
    <message>
        <source>Konfiguracja bez urządzenia</source>
        <translation>Configuration without a device</translation>
    </message>
    <message>
        <source>Folder zawiera konfiguracje kilku typów urządzeń. Wybierz jedną:</source>
        <translation>The folder holds configurations of several device types. Choose one:</translation>
    </message>
    <message>
        <source>Wczytaj zapisany wcześniej stan urządzenia albo konfigurację z folderu</source>
        <translation>Load an earlier saved state of the device or a configuration from a folder</translation>
    </message>
    <message>
        <source>Zapisz raport z uruchomienia urządzenia w pliku PDF</source>
        <translation>Save the device commissioning report as a PDF file</translation>
    </message>
    <message>
        <source>Konfiguracja bez urządzenia: wysyłanie niedostępne</source>
        <translation>Configuration without a device: sending is not available</translation>
    </message>
    <message>
        <source>Konfiguracja bez urządzenia: zmiany zapisuje przycisk „Zapisz do pliku”. Do urządzenia tego typu trafią po wczytaniu folderu przyciskiem „Przywróć poprzednią konfigurację” w edytorze podłączonego urządzenia.</source>
        <translation>Configuration without a device: “Save to file” keeps the changes. They reach a device of this type when the folder is loaded with “Restore an earlier configuration” in the editor of the connected device.</translation>
    </message>
    <message>
        <source>Bez urządzenia</source>
        <translation>Without device</translation>
    </message>
    <message>
        <source>Edytuj zapisaną konfigurację bez podłączonego urządzenia</source>
        <translation>Edit a saved configuration without a connected device</translation>
    </message>
    <message>
        <source>Brak zmian do wysłania</source>
        <translation>No changes to send</translation>
    </message>
    <message>
        <source>Przegląd zmian</source>
        <translation>Review of changes</translation>
    </message>
    <message>
        <source>Stan urządzenia zapisano przed wysłaniem</source>
        <translation>The device state was saved before sending</translation>
    </message>
    <message>
        <source>Stan urządzenia przed wysłaniem jest taki jak ostatnio zapisany</source>
        <translation>The device state before sending is the same as the last one saved</translation>
    </message>
    <message>
        <source>Próba: nic nie zostało zapisane w urządzeniu (--dry-run)</source>
        <translation>Dry run: nothing was written to the device (--dry-run)</translation>
    </message>
    <message>
        <source>  write-config KONFIGURACJA FOLDER [--verify] [--dry-run]</source>
        <translation>  write-config PROFILE FOLDER [--verify] [--dry-run]</translation>
    </message>
    <message>
        <source>  report KONFIGURACJA PLIK.pdf [--technician TEKST] [--note TEKST]</source>
        <translation>  report PROFILE FILE.pdf [--technician TEXT] [--note TEXT]</translation>
    </message>
    <message>
        <source>                                  raport z uruchomienia urządzenia w pliku PDF</source>
        <translation>                                  device commissioning report as a PDF file</translation>
    </message>
    <message>
        <source>adresy rejestrów, które potwierdzają zapis, lecz zachowują swoją wartość</source>
        <translation>register addresses that acknowledge a write but keep their value</translation>
    </message>
</context>
</TS>
