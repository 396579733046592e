<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BestTimesTeller</name>
    <message>
        <source>The best times could not be read from
%1
(%2).

The table of best times has been reset. The old file has been kept as
%3</source>
        <translation>Die Bestzeiten konnten nicht gelesen werden aus
%1
(%2).

Die Bestenliste wurde zurückgesetzt. Die alte Datei wurde aufbewahrt als
%3</translation>
    </message>
    <message>
        <source>The best times could not be read from
%1
(%2).

The change is saved to the table as Zaprion last read it. The old file has been kept as
%3</source>
        <translation>Die Bestzeiten konnten nicht gelesen werden aus
%1
(%2).

Die Änderung wird in der Liste gespeichert, wie Zaprion sie zuletzt gelesen hat. Die alte Datei wurde aufbewahrt als
%3</translation>
    </message>
    <message>
        <source>The best times could not be read from
%1
(%2).

The table of best times has been reset. The old file could not be moved aside (%3), so it has been left where it is. New best times cannot be saved until it is moved or deleted.</source>
        <translation>Die Bestzeiten konnten nicht gelesen werden aus
%1
(%2).

Die Bestenliste wurde zurückgesetzt. Die alte Datei konnte nicht beiseitegelegt werden (%3) und liegt daher noch an ihrem Platz. Neue Bestzeiten können erst gespeichert werden, wenn sie verschoben oder gelöscht ist.</translation>
    </message>
    <message>
        <source>The best times could not be read from
%1
(%2).

The change is saved to the table as Zaprion last read it. The old file could not be moved aside (%3), so it has been left where it is. New best times cannot be saved until it is moved or deleted.</source>
        <translation>Die Bestzeiten konnten nicht gelesen werden aus
%1
(%2).

Die Änderung wird in der Liste gespeichert, wie Zaprion sie zuletzt gelesen hat. Die alte Datei konnte nicht beiseitegelegt werden (%3) und liegt daher noch an ihrem Platz. Neue Bestzeiten können erst gespeichert werden, wenn sie verschoben oder gelöscht ist.</translation>
    </message>
    <message>
        <source>The best times cannot be kept: %1.

Zaprion plays on with the default table, and new best times are kept only while it is running.</source>
        <translation>Die Bestzeiten können nicht gespeichert werden: %1.

Zaprion spielt mit der vorgegebenen Liste weiter; neue Bestzeiten bleiben nur erhalten, solange es läuft.</translation>
    </message>
    <message>
        <source>The best times cannot be read from
%1
(%2).

Zaprion plays on with the default table and leaves the file as it is. New best times cannot be saved while it cannot be read.</source>
        <translation>Die Bestzeiten können nicht gelesen werden aus
%1
(%2).

Zaprion spielt mit der vorgegebenen Liste weiter und lässt die Datei unverändert. Neue Bestzeiten können nicht gespeichert werden, solange sie nicht lesbar ist.</translation>
    </message>
    <message>
        <source>The best times could not be saved to
%1

Reason: %2

Your new best times are kept beside it, in
%3
Zaprion saves them as soon as it can, or when it next starts.</source>
        <extracomment>%1 is the best-times file, %2 the reason, %3 the file they are kept in.</extracomment>
        <translation>Die Bestzeiten konnten nicht gespeichert werden in
%1

Grund: %2

Ihre neuen Bestzeiten werden daneben aufbewahrt, in
%3
Zaprion speichert sie, sobald es kann, spätestens beim nächsten Start.</translation>
    </message>
    <message>
        <source>The best times could not be saved to
%1

Reason: %2

They are kept while Zaprion is running, and Zaprion will try again to save them. Any it still cannot save when it ends are written to its error output.</source>
        <extracomment>%1 is the best-times file, %2 the reason.</extracomment>
        <translation>Die Bestzeiten konnten nicht gespeichert werden in
%1

Grund: %2

Sie bleiben erhalten, solange Zaprion läuft, und Zaprion versucht erneut, sie zu speichern. Was beim Beenden noch nicht gespeichert werden kann, wird in seine Fehlerausgabe geschrieben.</translation>
    </message>
    <message>
        <source>zaprion: these best times could not be saved to %1 (%2). They are kept in %3 and saved when Zaprion next starts:
</source>
        <extracomment>On standard error as the program ends; %1 and %3 are files, %2 the reason. The lines that follow list the times and names.</extracomment>
        <translation>zaprion: Diese Bestzeiten konnten nicht in %1 gespeichert werden (%2). Sie werden in %3 aufbewahrt und beim nächsten Start von Zaprion gespeichert:
</translation>
    </message>
    <message>
        <source>zaprion: these best times could not be saved to %1, nor kept for the next start (%2):
</source>
        <extracomment>On standard error as the program ends; %1 is the file, %2 the reason. The lines that follow list the times and names.</extracomment>
        <translation>zaprion: Diese Bestzeiten konnten weder in %1 gespeichert noch für den nächsten Start aufbewahrt werden (%2):
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Zaprion is a reaction-timer game: click the target as soon as the light turns green.
It also takes the standard options of the Qt toolkit, such as -platform, -style and -session.</source>
        <extracomment>The --help output&apos;s description. The options&apos; names stay as they are.</extracomment>
        <translation>Zaprion ist ein Reaktionsspiel: Klicken Sie auf die Zielscheibe, sobald das Licht grün wird.
Es versteht auch die üblichen Optionen des Qt-Toolkits wie -platform, -style und -session.</translation>
    </message>
    <message>
        <source>Print a summary of the options and exit.</source>
        <translation>Eine Übersicht der Optionen ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Print the version and exit.</source>
        <translation>Die Version ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <extracomment>%1 is the program&apos;s file name; &quot;[options]&quot; names the options listed below.</extracomment>
        <translation>Aufruf: %1 [Optionen]</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>Zaprion %1
Copyright (C) 2026 Kestrova
Zaprion is free software under the MIT licence.
</source>
        <extracomment>The --version output; %1 is the version number.</extracomment>
        <translation>Zaprion %1
Copyright (C) 2026 Kestrova
Zaprion ist freie Software unter der MIT-Lizenz.
</translation>
    </message>
    <message>
        <source>%1: no display was found: neither DISPLAY nor WAYLAND_DISPLAY is set.
</source>
        <extracomment>%1 is the program&apos;s file name. DISPLAY and WAYLAND_DISPLAY are the names of environment variables.</extracomment>
        <translation>%1: keine Anzeige gefunden: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.
</translation>
    </message>
</context>
<context>
    <name>CsvExportDialog</name>
    <message>
        <source>Exporting the game history...</source>
        <translation>Der Spielverlauf wird exportiert...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
</context>
<context>
    <name>FailureWording</name>
    <message>
        <source>%1 is a folder, not a regular file</source>
        <extracomment>%1 is a path.</extracomment>
        <translation>%1 ist ein Ordner, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is a symbolic link, not a regular file</source>
        <translation>%1 ist ein symbolischer Link, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is a FIFO, not a regular file</source>
        <extracomment>A FIFO is a named pipe.</extracomment>
        <translation>%1 ist ein FIFO, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is a socket, not a regular file</source>
        <translation>%1 ist ein Socket, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is a device, not a regular file</source>
        <translation>%1 ist ein Gerät, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>neither HOME nor your user account names a home folder, so there is no folder of your own to keep them in</source>
        <extracomment>&quot;them&quot; are the best times; the message goes on after this.</extracomment>
        <translation>weder HOME noch Ihr Benutzerkonto nennt einen Home-Ordner, daher gibt es keinen eigenen Ordner, in dem sie gespeichert werden könnten</translation>
    </message>
    <message>
        <source>APPDATA does not name a folder, so there is no folder of your own to keep them in</source>
        <extracomment>&quot;them&quot; are the best times; the message goes on after this.</extracomment>
        <translation>APPDATA nennt keinen Ordner, daher gibt es keinen eigenen Ordner, in dem sie gespeichert werden könnten</translation>
    </message>
    <message>
        <source>the name of the folder %1 cannot be used (%2)</source>
        <extracomment>%1 is the folder, %2 why its name cannot be used.</extracomment>
        <translation>der Ordnername %1 ist nicht verwendbar (%2)</translation>
    </message>
    <message numerus="yes">
        <source>another copy of Zaprion kept the best times locked for more than %n seconds (%1)</source>
        <extracomment>%1 is the lock file&apos;s path.</extracomment>
        <translation>
            <numerusform>ein anderes Zaprion hielt die Bestzeiten länger als %n Sekunde gesperrt (%1)</numerusform>
            <numerusform>ein anderes Zaprion hielt die Bestzeiten länger als %n Sekunden gesperrt (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>another copy of Zaprion kept the game history locked for more than %n seconds (%1)</source>
        <extracomment>%1 is the lock file&apos;s path.</extracomment>
        <translation>
            <numerusform>ein anderes Zaprion hielt den Spielverlauf länger als %n Sekunde gesperrt (%1)</numerusform>
            <numerusform>ein anderes Zaprion hielt den Spielverlauf länger als %n Sekunden gesperrt (%1)</numerusform>
        </translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>every name for a kept copy is already taken</source>
        <translation>jeder Name für eine aufbewahrte Kopie ist bereits vergeben</translation>
    </message>
    <message>
        <source>Zaprion ended before it was done</source>
        <translation>Zaprion wurde beendet, bevor es fertig war</translation>
    </message>
    <message>
        <source>a newer version of Zaprion wrote it</source>
        <translation>eine neuere Version von Zaprion hat sie geschrieben</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>line %1 is longer than %2 characters</source>
        <extracomment>%1 is the number of a line of the file, %2 the most characters a line may hold.</extracomment>
        <translation>Zeile %1 ist länger als %2 Zeichen</translation>
    </message>
    <message>
        <source>line %1 does not hold a time</source>
        <extracomment>%1 is the number of a line of the file.</extracomment>
        <translation>Zeile %1 enthält keine Zeit</translation>
    </message>
    <message>
        <source>it has only %1 of its %2 lines</source>
        <extracomment>%1 is how many lines the file has, %2 how many it should have.</extracomment>
        <translation>sie hat nur %1 ihrer %2 Zeilen</translation>
    </message>
    <message>
        <source>it is not valid UTF-8</source>
        <extracomment>Said of a folder&apos;s name.</extracomment>
        <translation>er ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>APPDATA does not name a folder</source>
        <translation>APPDATA nennt keinen Ordner</translation>
    </message>
    <message>
        <source>neither HOME nor your user account names a home folder</source>
        <translation>weder HOME noch Ihr Benutzerkonto nennt einen Home-Ordner</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created: %2</source>
        <extracomment>%1 is the folder, %2 the system&apos;s reason.</extracomment>
        <translation>der Ordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>the lock file %1 could not be made</source>
        <translation>die Sperrdatei %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be made: %2</source>
        <extracomment>%1 is the lock file, %2 the system&apos;s reason.</extracomment>
        <translation>die Sperrdatei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>the best-times file cannot be read (%1), and saving would overwrite it</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>die Bestzeiten-Datei ist nicht lesbar (%1), und Speichern würde sie überschreiben</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <extracomment>&quot;it&quot; is the file named before; %1 is the system&apos;s reason.</extracomment>
        <translation>sie ist nicht lesbar: %1</translation>
    </message>
    <message>
        <source>it cannot be written: %1</source>
        <extracomment>&quot;it&quot; is the file named before; %1 is the system&apos;s reason.</extracomment>
        <translation>sie kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>the unreadable best-times file is still there, and saving would overwrite it</source>
        <translation>die unlesbare Bestzeiten-Datei ist noch vorhanden, und Speichern würde sie überschreiben</translation>
    </message>
    <message>
        <source>it cannot be moved aside: %1</source>
        <extracomment>&quot;it&quot; is the file named before; %1 is the system&apos;s reason.</extracomment>
        <translation>sie kann nicht beiseitegelegt werden: %1</translation>
    </message>
    <message>
        <source>it cannot be opened: %1</source>
        <extracomment>&quot;it&quot; is the game history; %1 is the system&apos;s reason.</extracomment>
        <translation>sie kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>it cannot be prepared: %1</source>
        <extracomment>&quot;it&quot; is the game history; %1 is the system&apos;s reason.</extracomment>
        <translation>sie kann nicht vorbereitet werden: %1</translation>
    </message>
    <message>
        <source>%1 is marked hidden or as a system file, so Zaprion does not take it for its best times</source>
        <extracomment>%1 is a path.</extracomment>
        <translation>%1 ist als versteckt oder als Systemdatei markiert, darum nimmt Zaprion sie nicht als seine Bestzeiten</translation>
    </message>
</context>
<context>
    <name>HiEntry</name>
    <message>
        <source>Congratulations you have placed 1st</source>
        <extracomment>The name entry after a new best time: the player&apos;s place among the ten.</extracomment>
        <translation>Glückwunsch, Sie sind auf Platz 1</translation>
    </message>
    <message>
        <source>Congratulations you have placed 2nd</source>
        <translation>Glückwunsch, Sie sind auf Platz 2</translation>
    </message>
    <message>
        <source>Congratulations you have placed 3rd</source>
        <translation>Glückwunsch, Sie sind auf Platz 3</translation>
    </message>
    <message>
        <source>Congratulations you have placed %1th</source>
        <extracomment>%1 is the place, 4 to 10: &quot;4th&quot; ... &quot;10th&quot;.</extracomment>
        <translation>Glückwunsch, Sie sind auf Platz %1</translation>
    </message>
    <message>
        <source>Enter Your Name</source>
        <extracomment>Shown selected in the name box, so that typing replaces it. Left as it is, the entry is stored as &quot;Anon&quot;.</extracomment>
        <translation>Ihr Name</translation>
    </message>
    <message>
        <source>Congratulations!!</source>
        <translation>Glückwunsch!!</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Ihr Name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>HiTable</name>
    <message>
        <source>Clear all ten best times?</source>
        <translation>Alle zehn Bestzeiten löschen?</translation>
    </message>
    <message>
        <source>Hall of Fame</source>
        <extracomment>The table of the ten best times and the names that made them.</extracomment>
        <translation>Ruhmeshalle</translation>
    </message>
    <message>
        <source>Top Ten Times</source>
        <translation>Die zehn besten Zeiten</translation>
    </message>
    <message>
        <source>Reset Times</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>O.K</source>
        <extracomment>Closes the dialog. Written &quot;O.K&quot; on purpose; use the usual word for OK.</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>place, time</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <comment>place, name, time</comment>
        <translation>%1, %2, %3</translation>
    </message>
</context>
<context>
    <name>HistogramChart</name>
    <message>
        <source>Histogram of stopped times</source>
        <translation>Histogramm der gestoppten Zeiten</translation>
    </message>
    <message>
        <source>Stopped times</source>
        <extracomment>The histogram&apos;s title: how many games stopped at each time.</extracomment>
        <translation>Gestoppte Zeiten</translation>
    </message>
    <message>
        <source>Stops</source>
        <extracomment>Games in which the player stopped the count (not fouls).</extracomment>
        <translation>Stopps</translation>
    </message>
    <message>
        <source>Time</source>
        <comment>reaction time</comment>
        <extracomment>The histogram&apos;s axis of reaction times.</extracomment>
        <translation>Zeit</translation>
    </message>
    <message numerus="yes">
        <source>%n bars from %1, each %2 wide</source>
        <extracomment>What a screen reader says of the histogram. %1 and %2 are times m:ss.hh.</extracomment>
        <translation>
            <numerusform>%n Balken ab %1, jeder %2 breit</numerusform>
            <numerusform>%n Balken ab %1, jeder %2 breit</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, and one for %2 and slower</source>
        <extracomment>Goes on the screen reader&apos;s description of the histogram (%1); %2 is a time m:ss.hh.</extracomment>
        <translation>%1, und einer für %2 und langsamer</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A time m:ss.hh and how many stops the histogram counts from it.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1. Stops from each time: %2.</source>
        <extracomment>Ends the screen reader&apos;s description of the histogram (%1); %2 lists &quot;time: count&quot; pairs.</extracomment>
        <translation>%1. Stopps je Zeit: %2.</translation>
    </message>
</context>
<context>
    <name>HistoryWording</name>
    <message>
        <source>New games are not recorded: a newer version of Zaprion wrote this history, and this version only reads it.</source>
        <translation>Neue Spiele werden nicht aufgezeichnet: Eine neuere Version von Zaprion hat diesen Verlauf geschrieben, und diese Version kann ihn nur lesen.</translation>
    </message>
    <message>
        <source>New games are not recorded: the history cannot be written (%1).</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>Neue Spiele werden nicht aufgezeichnet: Der Verlauf kann nicht geschrieben werden (%1).</translation>
    </message>
    <message>
        <source>The game history could not be read from
%1
(%2).

It could not be moved aside (%3), so games are not recorded until it is moved or deleted.</source>
        <extracomment>%1 is the file, %2 and %3 the system&apos;s reasons.</extracomment>
        <translation>Der Spielverlauf konnte nicht gelesen werden aus
%1
(%2).

Er konnte nicht beiseitegelegt werden (%3), daher werden keine Spiele aufgezeichnet, bis er verschoben oder gelöscht ist.</translation>
    </message>
    <message>
        <source>The game history could not be read from
%1
(%2).

A new, empty history has been started. The old file has been kept as
%3</source>
        <extracomment>%1 is the file, %2 the system&apos;s reason, %3 the name the old file was kept under.</extracomment>
        <translation>Der Spielverlauf konnte nicht gelesen werden aus
%1
(%2).

Ein neuer, leerer Verlauf wurde begonnen. Die alte Datei wurde aufbewahrt als
%3</translation>
    </message>
    <message>
        <source>The game history
%1
is shown but not written to.

%2</source>
        <translation>Der Spielverlauf
%1
wird angezeigt, aber nicht beschrieben.

%2</translation>
    </message>
    <message>
        <source>The game history could not be saved to
%1

Reason: %2

Play goes on, and Zaprion will try again after the next game.</source>
        <translation>Der Spielverlauf konnte nicht gespeichert werden in
%1

Grund: %2

Das Spiel geht weiter, und Zaprion versucht es nach dem nächsten Spiel erneut.</translation>
    </message>
    <message>
        <source>One game in the history is left out of these figures: this version of Zaprion cannot show it.</source>
        <translation>Ein Spiel im Verlauf fehlt in diesen Zahlen: Diese Version von Zaprion kann es nicht anzeigen.</translation>
    </message>
    <message numerus="yes">
        <source>%n games in the history are left out of these figures: this version of Zaprion cannot show them.</source>
        <translation>
            <numerusform>%n Spiel im Verlauf fehlt in diesen Zahlen: Diese Version von Zaprion kann es nicht anzeigen.</numerusform>
            <numerusform>%n Spiele im Verlauf fehlen in diesen Zahlen: Diese Version von Zaprion kann sie nicht anzeigen.</numerusform>
        </translation>
    </message>
    <message>
        <source>New games are not recorded: the disk is full.</source>
        <translation>Neue Spiele werden nicht aufgezeichnet: Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>The game history
%1
holds one game that this version of Zaprion cannot show: a time, a date or a word it does not know.

It stays in the file as it is, and the statistics leave it out.</source>
        <extracomment>%1 is the history file.</extracomment>
        <translation>Der Spielverlauf
%1
enthält ein Spiel, das diese Version von Zaprion nicht anzeigen kann: eine Zeit, ein Datum oder ein Wort, das sie nicht kennt.

Es bleibt unverändert in der Datei, und die Statistik lässt es aus.</translation>
    </message>
    <message numerus="yes">
        <source>The game history
%1
holds %n games that this version of Zaprion cannot show: times, dates or words it does not know.

They stay in the file as they are, and the statistics leave them out.</source>
        <extracomment>%1 is the history file.</extracomment>
        <translation>
            <numerusform>Der Spielverlauf
%1
enthält %n Spiel, das diese Version von Zaprion nicht anzeigen kann: eine Zeit, ein Datum oder ein Wort, das sie nicht kennt.

Es bleibt unverändert in der Datei, und die Statistik lässt es aus.</numerusform>
            <numerusform>Der Spielverlauf
%1
enthält %n Spiele, die diese Version von Zaprion nicht anzeigen kann: Zeiten, Daten oder Wörter, die sie nicht kennt.

Sie bleiben unverändert in der Datei, und die Statistik lässt sie aus.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HowTo</name>
    <message>
        <source>Zaprion is a simple reaction timer. To start a new game, just hit the target button. After a short random period the light will turn green. The aim of the game is to hit the target button as quickly as possible. If you get a top ten time it will be recorded with your name on the scores screen. You will score a foul if you hit the target before the timer starts and your time will be discarded.</source>
        <extracomment>The How to Play text. It must fit its box: keep it about as long as the English.</extracomment>
        <translation>Zaprion misst Ihre Reaktionszeit. Klicken Sie für ein neues Spiel einfach auf die Zielscheibe. Nach einer kurzen, zufälligen Wartezeit wird das Licht grün. Klicken Sie dann so schnell wie möglich auf die Zielscheibe. Ist Ihre Zeit unter den zehn besten, wird sie mit Ihrem Namen in der Ruhmeshalle verewigt. Wer zu früh klickt, bevor die Zeit läuft, begeht ein Foul, und die Zeit verfällt.</translation>
    </message>
    <message>
        <source>How to Play</source>
        <translation>Spielregeln</translation>
    </message>
    <message>
        <source>Rules</source>
        <extracomment>What a screen reader calls the text box with the How to Play text.</extracomment>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>O.K</source>
        <extracomment>Closes the dialog. Written &quot;O.K&quot; on purpose; use the usual word for OK.</extracomment>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message numerus="yes">
        <source>, and %n more</source>
        <extracomment>After the first of several reasons: how many more there are, e.g. &quot;, and 2 more&quot;. The full list is under the message&apos;s details.</extracomment>
        <translation>
            <numerusform>, und %n weiterer</numerusform>
            <numerusform>, und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecentGamesModel</name>
    <message>
        <source>Mouse</source>
        <extracomment>How the game was stopped: with the mouse button.</extracomment>
        <translation>Maus</translation>
    </message>
    <message>
        <source>Space</source>
        <comment>key</comment>
        <extracomment>How the game was stopped: with the space bar (the key&apos;s name).</extracomment>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Enter</source>
        <comment>key</comment>
        <extracomment>How the game was stopped: with the Enter key (the key&apos;s name).</extracomment>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Timed by the window system&apos;s own stamp on the press</source>
        <translation>Gemessen mit dem Zeitstempel, den das Fenstersystem dem Klick gab</translation>
    </message>
    <message>
        <source>Timed when the press reached the game</source>
        <translation>Gemessen, als der Klick beim Spiel ankam</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>result</comment>
        <extracomment>A game&apos;s result: the player stopped the count (the time is beside it).</extracomment>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>Foul</source>
        <translation>Foul</translation>
    </message>
    <message>
        <source>Finished</source>
        <extracomment>Column: when the game ended, date and time.</extracomment>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Time</source>
        <comment>reaction time</comment>
        <extracomment>Column: the reaction time.</extracomment>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Input</source>
        <extracomment>Column: what the game was stopped with (mouse, space, enter).</extracomment>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Place</source>
        <extracomment>Column: the place the time took among the ten best.</extracomment>
        <translation>Platz</translation>
    </message>
</context>
<context>
    <name>SpokenRow</name>
    <message>
        <source>%1st</source>
        <comment>ordinal: 1</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1st</source>
        <comment>ordinal: 21, 31, 41 ...</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1nd</source>
        <comment>ordinal: 2, 22, 32 ...</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1rd</source>
        <comment>ordinal: 3, 23, 33 ...</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1th</source>
        <comment>ordinal: any other number</comment>
        <translation>%1.</translation>
    </message>
</context>
<context>
    <name>StatsChart</name>
    <message>
        <source>%1; %2</source>
        <extracomment>A chart&apos;s description for screen readers, then the note under its title.</extracomment>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1.</source>
        <extracomment>The end of a chart&apos;s description for screen readers.</extracomment>
        <translation>%1.</translation>
    </message>
</context>
<context>
    <name>StatsWin</name>
    <message>
        <source>none</source>
        <extracomment>A figure that needs more games than there are, e.g. &quot;Median: none&quot;.</extracomment>
        <translation>keine</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <extracomment>The file dialog&apos;s title, and its choice of file types.</extracomment>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Figures</source>
        <translation>Kennzahlen</translation>
    </message>
    <message>
        <source>%1 (%2 %)</source>
        <extracomment>The number of fouls and their share of all games in per cent, e.g. &quot;3 (12.5 %)&quot;.</extracomment>
        <translation>%1 (%2 %)</translation>
    </message>
    <message>
        <source>%1:</source>
        <comment>figure caption</comment>
        <extracomment>A figure&apos;s caption before its value: &quot;Fouls:&quot;. Some languages put a space before the colon.</extracomment>
        <translation>%1:</translation>
    </message>
    <message>
        <source>Games played</source>
        <translation>Gespielte Spiele</translation>
    </message>
    <message>
        <source>Fouls</source>
        <extracomment>How many games ended in a foul (a click before the light turned green).</extracomment>
        <translation>Fouls</translation>
    </message>
    <message>
        <source>Average of the last 5</source>
        <translation>Schnitt der letzten 5</translation>
    </message>
    <message>
        <source>Today&apos;s average</source>
        <translation>Schnitt heute</translation>
    </message>
    <message>
        <source>Best</source>
        <extracomment>The best (fastest) time of all games in the history.</extracomment>
        <translation>Bestzeit</translation>
    </message>
    <message>
        <source>Mean</source>
        <extracomment>The arithmetic mean of the stopped times.</extracomment>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>Standard deviation</source>
        <translation>Standardabweichung</translation>
    </message>
    <message>
        <source>Recent games</source>
        <translation>Letzte Spiele</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>CSV exportieren...</translation>
    </message>
    <message>
        <source>Clear History...</source>
        <translation>Verlauf löschen...</translation>
    </message>
    <message>
        <source>O.K</source>
        <extracomment>Closes the dialog. Written &quot;O.K&quot; on purpose; use the usual word for OK.</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>The game history could not be read from
%1

%2</source>
        <translation>Der Spielverlauf konnte nicht gelesen werden aus
%1

%2</translation>
    </message>
    <message>
        <source>No games yet.
The games you play will be counted here.</source>
        <translation>Noch keine Spiele.
Ihre Spiele werden hier gezählt.</translation>
    </message>
    <message>
        <source>No stopped times yet: every game so far was a foul.</source>
        <translation>Noch keine gestoppten Zeiten: Bisher war jedes Spiel ein Foul.</translation>
    </message>
    <message>
        <source>The game history could not be read:
%1</source>
        <translation>Der Spielverlauf konnte nicht gelesen werden:
%1</translation>
    </message>
    <message>
        <source>The history could not be exported to
%1

Reason: %2</source>
        <translation>Der Verlauf konnte nicht exportiert werden nach
%1

Grund: %2</translation>
    </message>
    <message numerus="yes">
        <source>Delete the history of all %n games?

The Hall of Fame stays as it is. This cannot be undone.</source>
        <translation>
            <numerusform>Den Verlauf des einen Spiels löschen?

Die Ruhmeshalle bleibt, wie sie ist. Dies kann nicht rückgängig gemacht werden.</numerusform>
            <numerusform>Den Verlauf aller %n Spiele löschen?

Die Ruhmeshalle bleibt, wie sie ist. Dies kann nicht rückgängig gemacht werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>The game history could not be cleared:
%1</source>
        <translation>Der Spielverlauf konnte nicht gelöscht werden:
%1</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <extracomment>A time in milliseconds, e.g. &quot;254.3 ms&quot;.</extracomment>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>foul (two fouls among them)</source>
        <extracomment>An average of 5 or 12 games that holds two fouls or more counts as a foul.</extracomment>
        <translation>Foul (zwei Fouls darunter)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A best average and when it was set, e.g. &quot;0:00.24 (12/03/2026 21:14)&quot;.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Average of 5</source>
        <extracomment>The last 5 games with the best and the worst left out, the rest averaged.</extracomment>
        <translation>Schnitt aus 5</translation>
    </message>
    <message>
        <source>Average of 12</source>
        <translation>Schnitt aus 12</translation>
    </message>
    <message>
        <source>Best average of 5</source>
        <translation>Bester Schnitt aus 5</translation>
    </message>
    <message>
        <source>Best average of 12</source>
        <translation>Bester Schnitt aus 12</translation>
    </message>
    <message>
        <source>9 in 10 games slower than</source>
        <extracomment>The 10th percentile: the time that 9 in 10 timed games were slower than.</extracomment>
        <translation>9 von 10 Spielen langsamer als</translation>
    </message>
    <message>
        <source>9 in 10 games faster than</source>
        <extracomment>The 90th percentile: the time that 9 in 10 timed games were faster than.</extracomment>
        <translation>9 von 10 Spielen schneller als</translation>
    </message>
    <message>
        <source>Slowest 1 % on average</source>
        <extracomment>The mean of the slowest 1 % of the timed games.</extracomment>
        <translation>Langsamstes 1 % im Schnitt</translation>
    </message>
    <message>
        <source>Your last 5 games with the best and the worst left out, the rest averaged. A foul counts as the worst; two fouls make the average a foul.</source>
        <translation>Ihre letzten 5 Spiele ohne das beste und das schlechteste, der Rest gemittelt. Ein Foul zählt als das schlechteste; zwei Fouls machen den Schnitt zum Foul.</translation>
    </message>
    <message>
        <source>Your last 12 games with the best and the worst left out, the rest averaged. A foul counts as the worst; two fouls make the average a foul.</source>
        <translation>Ihre letzten 12 Spiele ohne das beste und das schlechteste, der Rest gemittelt. Ein Foul zählt als das schlechteste; zwei Fouls machen den Schnitt zum Foul.</translation>
    </message>
    <message>
        <source>Mouse or keys, morning or night</source>
        <extracomment>A box comparing the mouse with the keys and the times of day.</extracomment>
        <translation>Maus oder Tasten, morgens oder nachts</translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation>Maus</translation>
    </message>
    <message>
        <source>Space key</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Enter key</source>
        <translation>Eingabetaste</translation>
    </message>
    <message>
        <source>Night (0–6 h)</source>
        <translation>Nacht (0–6 Uhr)</translation>
    </message>
    <message>
        <source>Morning (6–12 h)</source>
        <translation>Morgen (6–12 Uhr)</translation>
    </message>
    <message>
        <source>Afternoon (12–18 h)</source>
        <translation>Nachmittag (12–18 Uhr)</translation>
    </message>
    <message>
        <source>Evening (18–24 h)</source>
        <translation>Abend (18–24 Uhr)</translation>
    </message>
    <message>
        <source>Counting your games...</source>
        <extracomment>Shown while the figures are worked out; large histories take a moment.</extracomment>
        <translation>Ihre Spiele werden gezählt...</translation>
    </message>
    <message>
        <source>Times in milliseconds, measured from the green light to your press. Averages of 5 and 12 in hundredths, as the game shows them.</source>
        <translation>Zeiten in Millisekunden, gemessen vom grünen Licht bis zu Ihrem Klick. Schnitte aus 5 und 12 in Hundertsteln, wie das Spiel sie zeigt.</translation>
    </message>
    <message>
        <source>Times in hundredths of a second, as the game showed them: games played before Zaprion kept milliseconds have no finer time.</source>
        <translation>Zeiten in Hundertstelsekunden, wie das Spiel sie zeigte: Spiele von bevor Zaprion Millisekunden aufhob, haben keine feinere Zeit.</translation>
    </message>
    <message>
        <source>Timed games</source>
        <extracomment>Column headings over each input&apos;s and each part of the day&apos;s figures.</extracomment>
        <translation>Gestoppte Spiele</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A screen reader&apos;s name for one cell: the input or part of the day, then the column, e.g. &quot;Mouse, Median&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>too few</source>
        <extracomment>In place of a median when one input or part of the day has too few timed games.</extracomment>
        <translation>zu wenige</translation>
    </message>
</context>
<context>
    <name>TargetLettering</name>
    <message>
        <source>Start
New Game</source>
        <extracomment>Drawn in large white letters across the middle of the target before a game; clicking the target starts one. Two lines of about 9 letters fit at full size: break the line where it reads best, or leave it whole. Longer words are drawn smaller.</extracomment>
        <translation>Neues
Spiel</translation>
    </message>
    <message>
        <source>Foul!!
Game Over</source>
        <extracomment>Drawn in large red letters across the middle of the target after a click before the light turned green. Two lines of about 10 letters fit at full size; longer words are drawn smaller.</extracomment>
        <translation>Foul!!
Spiel vorbei</translation>
    </message>
    <message>
        <source>Get Ready</source>
        <extracomment>Drawn in large white letters across the middle of the target while the player waits for the green light. One line of about 10 letters fits at full size, or two lines; longer words are drawn smaller.</extracomment>
        <translation>Achtung …</translation>
    </message>
</context>
<context>
    <name>TimeDisplay</name>
    <message>
        <source>!! Zaprion !!</source>
        <extracomment>The time display between games. The program&apos;s name, with its exclamation marks.</extracomment>
        <translation>!! Zaprion !!</translation>
    </message>
    <message>
        <source>!! F O U L !!</source>
        <extracomment>The time display after a click before the light turned green; spaced out on purpose. It must fit the display: about 13 characters.</extracomment>
        <translation>!! F O U L !!</translation>
    </message>
    <message>
        <source>!Well Done!</source>
        <extracomment>The time display when the time is among the ten best. About 11 characters.</extracomment>
        <translation>!Spitze!</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>Trend of the latest stops</source>
        <translation>Verlauf der letzten Stopps</translation>
    </message>
    <message numerus="yes">
        <source>Last %n stops</source>
        <extracomment>The trend chart&apos;s title: the times of the last n games the player stopped.</extracomment>
        <translation>
            <numerusform>Letzter Stopp</numerusform>
            <numerusform>Letzte %n Stopps</numerusform>
        </translation>
    </message>
    <message>
        <source>Time</source>
        <comment>reaction time</comment>
        <extracomment>The legend&apos;s name for the line of reaction times.</extracomment>
        <translation>Zeit</translation>
    </message>
    <message numerus="yes">
        <source>Average of %n</source>
        <extracomment>The legend&apos;s name for the moving average over the last %n stops.</extracomment>
        <translation>
            <numerusform>Schnitt über %n</numerusform>
            <numerusform>Schnitt über %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>axis: number of the stopped game</comment>
        <extracomment>The trend&apos;s axis: the stops counted 1, 2, 3 ... oldest first.</extracomment>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>1 stop slower than %1 is drawn at the top edge</source>
        <extracomment>A note under the chart&apos;s title; %1 is a time m:ss.hh, the top of the time axis.</extracomment>
        <translation>1 Stopp langsamer als %1 ist am oberen Rand gezeichnet</translation>
    </message>
    <message numerus="yes">
        <source>The last %n stops, oldest first, from %1 to %2</source>
        <extracomment>What a screen reader says of the trend chart. %1 and %2 are times m:ss.hh.</extracomment>
        <translation>
            <numerusform>Der letzte Stopp, von %1 bis %2</numerusform>
            <numerusform>Die letzten %n Stopps, der älteste zuerst, von %1 bis %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stops slower than %1 are drawn at the top edge</source>
        <translation>
            <numerusform>%n Stopp langsamer als %1 ist am oberen Rand gezeichnet</numerusform>
            <numerusform>%n Stopps langsamer als %1 sind am oberen Rand gezeichnet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1; the average of the last %n is %2</source>
        <extracomment>Goes on the screen reader&apos;s description of the trend (%1); %2 is a time m:ss.hh.</extracomment>
        <translation>
            <numerusform>%1; der Schnitt über den letzten ist %2</numerusform>
            <numerusform>%1; der Schnitt über die letzten %n ist %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WeeksChart</name>
    <message>
        <source>Median time of each day</source>
        <translation>Medianzeit jedes Tages</translation>
    </message>
    <message>
        <source>d MMM</source>
        <extracomment>A day on the weeks chart within one year, as QDate formats it: &quot;5 Mar&quot;.</extracomment>
        <translation>d. MMM</translation>
    </message>
    <message>
        <source>Over the weeks</source>
        <extracomment>The title of the chart of each day&apos;s median time over the weeks.</extracomment>
        <translation>Über die Wochen</translation>
    </message>
    <message>
        <source>Day</source>
        <extracomment>The axis of days on the weeks chart.</extracomment>
        <translation>Tag</translation>
    </message>
    <message>
        <source>New best</source>
        <extracomment>The legend&apos;s name for the marks on days a new best time was set.</extracomment>
        <translation>Neue Bestzeit</translation>
    </message>
    <message>
        <source>Median of the day</source>
        <extracomment>The legend&apos;s name for the line of each day&apos;s median time.</extracomment>
        <translation>Median des Tages</translation>
    </message>
    <message>
        <source>1 day slower than %1 is drawn at the top edge</source>
        <extracomment>A note under the chart&apos;s title; %1 is a time m:ss.hh, the top of the time axis.</extracomment>
        <translation>1 Tag langsamer als %1 ist am oberen Rand gezeichnet</translation>
    </message>
    <message numerus="yes">
        <source>The median time of each of the %n days with stops, %1 to %2: fastest %3 on %4, slowest %5 on %6, %7 on the last day</source>
        <extracomment>What a screen reader says of the weeks chart. %1, %2, %4, %6 are days; %3, %5, %7 times.</extracomment>
        <translation>
            <numerusform>Die Medianzeit des einen Tages mit Stopps, %1 bis %2: am schnellsten %3 am %4, am langsamsten %5 am %6, %7 am letzten Tag</numerusform>
            <numerusform>Die Medianzeit jedes der %n Tage mit Stopps, %1 bis %2: am schnellsten %3 am %4, am langsamsten %5 am %6, %7 am letzten Tag</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days slower than %1 are drawn at the top edge</source>
        <translation>
            <numerusform>%n Tag langsamer als %1 ist am oberen Rand gezeichnet</numerusform>
            <numerusform>%n Tage langsamer als %1 sind am oberen Rand gezeichnet</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; a new best was set on %2</source>
        <extracomment>Goes on the screen reader&apos;s description (%1); %2 is a day.</extracomment>
        <translation>%1; eine neue Bestzeit am %2</translation>
    </message>
    <message>
        <source>%1; new bests were set on %2</source>
        <extracomment>Goes on the screen reader&apos;s description (%1); %2 lists days.</extracomment>
        <translation>%1; neue Bestzeiten am %2</translation>
    </message>
</context>
<context>
    <name>ZaprAboutW</name>
    <message>
        <source>Version %1.%2.%3</source>
        <extracomment>The About dialog&apos;s version line: major, minor and revision numbers.</extracomment>
        <translation>Version %1.%2.%3</translation>
    </message>
    <message>
        <source>System Information Is Unavailable At This Time</source>
        <translation>Die Systeminformationen sind derzeit nicht verfügbar</translation>
    </message>
    <message>
        <source>About Zaprion</source>
        <translation>Über Zaprion</translation>
    </message>
    <message>
        <source>Kestrova Zaprion</source>
        <extracomment>The maker&apos;s name and the program&apos;s: both names, usually left as they are.</extracomment>
        <translation>Kestrova Zaprion</translation>
    </message>
    <message>
        <source>Copyright © Kestrova</source>
        <translation>Copyright © Kestrova</translation>
    </message>
    <message>
        <source>Kestrova Zaprion Home</source>
        <extracomment>A link that opens the program&apos;s home page.</extracomment>
        <translation>Zaprion im Web</translation>
    </message>
    <message>
        <source>Opens the home page in the web browser</source>
        <translation>Öffnet die Website im Webbrowser</translation>
    </message>
    <message>
        <source>Zaprion logo</source>
        <translation>Zaprion-Logo</translation>
    </message>
    <message>
        <source>O.K</source>
        <extracomment>Closes the dialog. Written &quot;O.K&quot; on purpose; use the usual word for OK.</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation>&amp;Systeminfo...</translation>
    </message>
    <message>
        <source>The home page could not be opened in a web browser.

Its address is %1</source>
        <extracomment>%1 is the home page&apos;s web address.</extracomment>
        <translation>Die Website konnte nicht im Webbrowser geöffnet werden.

Ihre Adresse lautet %1</translation>
    </message>
</context>
<context>
    <name>ZaprWin</name>
    <message>
        <source>Start New Game</source>
        <extracomment>Words on the target before a game; clicking it starts one.</extracomment>
        <translation>Neues Spiel starten</translation>
    </message>
    <message>
        <source>Get Ready</source>
        <extracomment>Words on the target while the player waits for the green light.</extracomment>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Foul!! Game Over</source>
        <extracomment>Words on the target after a click before the light turned green.</extracomment>
        <translation>Foul!! Spiel vorbei</translation>
    </message>
    <message>
        <source>Target</source>
        <extracomment>The big round button the player clicks, like a shooting target.</extracomment>
        <translation>Zielscheibe</translation>
    </message>
    <message>
        <source>About Zaprion</source>
        <translation>Über Zaprion</translation>
    </message>
    <message>
        <source>How to Play</source>
        <translation>Spielregeln</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Time</source>
        <comment>time display</comment>
        <extracomment>What a screen reader calls the display that counts the reaction time.</extracomment>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Light</source>
        <extracomment>The red/green light, as a screen reader names it.</extracomment>
        <translation>Ampel</translation>
    </message>
    <message>
        <source>Show Times</source>
        <extracomment>Menu item: opens the Hall of Fame with the ten best times.</extracomment>
        <translation>Bestzeiten zeigen</translation>
    </message>
    <message>
        <source>Statistics...</source>
        <translation>Statistik...</translation>
    </message>
    <message>
        <source>Clear Times</source>
        <extracomment>Menu item: deletes the ten best times after asking.</extracomment>
        <translation>Bestzeiten löschen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>How to play</source>
        <translation>Spielregeln</translation>
    </message>
    <message>
        <source>Green light</source>
        <translation>Grünes Licht</translation>
    </message>
    <message>
        <source>Red light</source>
        <translation>Rotes Licht</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message numerus="yes">
        <source>zaprion: %n games could not be recorded, nor kept for the next start (%1):
</source>
        <extracomment>On standard error as the program ends; %1 is the reason. The lines that follow list the games.</extracomment>
        <translation>
            <numerusform>zaprion: %n Spiel konnte weder aufgezeichnet noch für den nächsten Start aufbewahrt werden (%1):
</numerusform>
            <numerusform>zaprion: %n Spiele konnten weder aufgezeichnet noch für den nächsten Start aufbewahrt werden (%1):
</numerusform>
        </translation>
    </message>
</context>
</TS>
