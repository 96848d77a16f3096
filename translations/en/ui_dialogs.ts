<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Delvo</name>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Polski</source>
        <translation>Polish</translation>
    </message>
    <message>
        <source>Angielski</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Niski</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Normalny</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Wysoki</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Opcje programu</source>
        <translation>Program options</translation>
    </message>
    <message>
        <source>Aktualizacje oprogramowania:</source>
        <translation>Software updates:</translation>
    </message>
    <message>
        <source>Pomoc techniczna:</source>
        <translation>Technical support:</translation>
    </message>
    <message>
        <source>Język programu</source>
        <translation>Program language</translation>
    </message>
    <message>
        <source>Priorytet procesu</source>
        <translation>Process priority</translation>
    </message>
    <message>
        <source>Zapisuj plik logu na dysku</source>
        <translation>Write the log file to disk</translation>
    </message>
    <message>
        <source>Interwał odczytu pomiarów (dotyczy tylko</source>
        <translation>Measurement read interval (applies only to</translation>
    </message>
    <message>
        <source>odczytu przez Delvo-CFG KT7)</source>
        <translation>reading by Delvo-CFG KT7)</translation>
    </message>
    <message>
        <source>Hasło</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Podaj 4 cyfrowe hasło urządzenia</source>
        <translation>Enter the device's 4-digit password</translation>
    </message>
    <message>
        <source>(Fabryczne hasło urządzenia to 0000. Ochronę hasłem można wyłączyć w ustawieniach urządzenia.)</source>
        <translation>(The device's factory password is 0000. Password protection can be switched off in the device's settings.)</translation>
    </message>
    <message>
        <source>Ostrzeżenie o ID</source>
        <translation>ID warning</translation>
    </message>
    <message>
        <source>Urządzenie posiada przypisany domyślny numer identyfikacyjny ID=0</source>
        <translation>The device has the default identification number ID=0</translation>
    </message>
    <message>
        <source>Dla rozróżnienia wielu urządzeń tego samego typu zalecane jest nadanie im różnych numerów identyfikacyjnych</source>
        <translation>To tell apart several devices of the same type, give them different identification numbers</translation>
    </message>
    <message>
        <source>nie pokazuj tego komunikatu ponownie</source>
        <translation>do not show this message again</translation>
    </message>
</context>
</TS>
