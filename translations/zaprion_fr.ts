<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BestTimesTeller</name>
    <message>
        <source>The best times could not be read from
%1
(%2).

The table of best times has been reset. The old file has been kept as
%3</source>
        <translation>Impossible de lire les meilleurs temps depuis
%1
(%2).

Le tableau des meilleurs temps a été remis à zéro. L’ancien fichier a été conservé sous le nom
%3</translation>
    </message>
    <message>
        <source>The best times could not be read from
%1
(%2).

The change is saved to the table as Zaprion last read it. The old file has been kept as
%3</source>
        <translation>Impossible de lire les meilleurs temps depuis
%1
(%2).

La modification est enregistrée dans le tableau tel que Zaprion l’a lu en dernier. L’ancien fichier a été conservé sous le nom
%3</translation>
    </message>
    <message>
        <source>The best times could not be read from
%1
(%2).

The table of best times has been reset. The old file could not be moved aside (%3), so it has been left where it is. New best times cannot be saved until it is moved or deleted.</source>
        <translation>Impossible de lire les meilleurs temps depuis
%1
(%2).

Le tableau des meilleurs temps a été remis à zéro. L’ancien fichier n’a pas pu être mis de côté (%3)&#xa0;; il est donc resté à sa place. Les nouveaux meilleurs temps ne pourront être enregistrés qu’une fois ce fichier déplacé ou supprimé.</translation>
    </message>
    <message>
        <source>The best times could not be read from
%1
(%2).

The change is saved to the table as Zaprion last read it. The old file could not be moved aside (%3), so it has been left where it is. New best times cannot be saved until it is moved or deleted.</source>
        <translation>Impossible de lire les meilleurs temps depuis
%1
(%2).

La modification est enregistrée dans le tableau tel que Zaprion l’a lu en dernier. L’ancien fichier n’a pas pu être mis de côté (%3)&#xa0;; il est donc resté à sa place. Les nouveaux meilleurs temps ne pourront être enregistrés qu’une fois ce fichier déplacé ou supprimé.</translation>
    </message>
    <message>
        <source>The best times cannot be kept: %1.

Zaprion plays on with the default table, and new best times are kept only while it is running.</source>
        <translation>Les meilleurs temps ne peuvent pas être conservés&#xa0;: %1.

Zaprion continue avec le tableau par défaut, et les nouveaux meilleurs temps ne sont gardés que tant qu’il est ouvert.</translation>
    </message>
    <message>
        <source>The best times cannot be read from
%1
(%2).

Zaprion plays on with the default table and leaves the file as it is. New best times cannot be saved while it cannot be read.</source>
        <translation>Impossible de lire les meilleurs temps depuis
%1
(%2).

Zaprion continue avec le tableau par défaut et laisse le fichier tel quel. Les nouveaux meilleurs temps ne peuvent pas être enregistrés tant qu’il reste illisible.</translation>
    </message>
    <message>
        <source>The best times could not be saved to
%1

Reason: %2

Your new best times are kept beside it, in
%3
Zaprion saves them as soon as it can, or when it next starts.</source>
        <extracomment>%1 is the best-times file, %2 the reason, %3 the file they are kept in.</extracomment>
        <translation>Impossible d’enregistrer les meilleurs temps dans
%1

Raison&#xa0;: %2

Vos nouveaux meilleurs temps sont conservés à côté, dans
%3
Zaprion les enregistre dès que possible, ou à son prochain lancement.</translation>
    </message>
    <message>
        <source>The best times could not be saved to
%1

Reason: %2

They are kept while Zaprion is running, and Zaprion will try again to save them. Any it still cannot save when it ends are written to its error output.</source>
        <extracomment>%1 is the best-times file, %2 the reason.</extracomment>
        <translation>Impossible d’enregistrer les meilleurs temps dans
%1

Raison&#xa0;: %2

Ils sont conservés tant que Zaprion est ouvert, et Zaprion réessaiera de les enregistrer. Ceux qu’il ne peut toujours pas enregistrer à sa fermeture sont écrits sur sa sortie d’erreur.</translation>
    </message>
    <message>
        <source>zaprion: these best times could not be saved to %1 (%2). They are kept in %3 and saved when Zaprion next starts:
</source>
        <extracomment>On standard error as the program ends; %1 and %3 are files, %2 the reason. The lines that follow list the times and names.</extracomment>
        <translation>zaprion&#xa0;: ces meilleurs temps n’ont pas pu être enregistrés dans %1 (%2). Ils sont conservés dans %3 et enregistrés au prochain lancement de Zaprion&#xa0;:
</translation>
    </message>
    <message>
        <source>zaprion: these best times could not be saved to %1, nor kept for the next start (%2):
</source>
        <extracomment>On standard error as the program ends; %1 is the file, %2 the reason. The lines that follow list the times and names.</extracomment>
        <translation>zaprion&#xa0;: ces meilleurs temps n’ont pu être ni enregistrés dans %1 ni gardés pour le prochain lancement (%2)&#xa0;:
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Zaprion is a reaction-timer game: click the target as soon as the light turns green.
It also takes the standard options of the Qt toolkit, such as -platform, -style and -session.</source>
        <extracomment>The --help output&apos;s description. The options&apos; names stay as they are.</extracomment>
        <translation>Zaprion est un jeu de réflexes&#xa0;: cliquez sur la cible dès que le voyant passe au vert.
Il accepte aussi les options habituelles de la boîte à outils Qt, comme -platform, -style et -session.</translation>
    </message>
    <message>
        <source>Print a summary of the options and exit.</source>
        <translation>Affiche un résumé des options et quitte.</translation>
    </message>
    <message>
        <source>Print the version and exit.</source>
        <translation>Affiche la version et quitte.</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <extracomment>%1 is the program&apos;s file name; &quot;[options]&quot; names the options listed below.</extracomment>
        <translation>Utilisation&#xa0;: %1 [options]</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argument inattendu «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Zaprion %1
Copyright (C) 2026 Kestrova
Zaprion is free software under the MIT licence.
</source>
        <extracomment>The --version output; %1 is the version number.</extracomment>
        <translation>Zaprion %1
Copyright (C) 2026 Kestrova
Zaprion est un logiciel libre sous licence MIT.
</translation>
    </message>
    <message>
        <source>%1: no display was found: neither DISPLAY nor WAYLAND_DISPLAY is set.
</source>
        <extracomment>%1 is the program&apos;s file name. DISPLAY and WAYLAND_DISPLAY are the names of environment variables.</extracomment>
        <translation>%1&#xa0;: aucun affichage trouvé&#xa0;: ni DISPLAY ni WAYLAND_DISPLAY n’est défini.
</translation>
    </message>
</context>
<context>
    <name>CsvExportDialog</name>
    <message>
        <source>Exporting the game history...</source>
        <translation>Exportation de l’historique des parties...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Exporter en CSV</translation>
    </message>
</context>
<context>
    <name>FailureWording</name>
    <message>
        <source>%1 is a folder, not a regular file</source>
        <extracomment>%1 is a path.</extracomment>
        <translation>%1 est un dossier, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1 is a symbolic link, not a regular file</source>
        <translation>%1 est un lien symbolique, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1 is a FIFO, not a regular file</source>
        <extracomment>A FIFO is a named pipe.</extracomment>
        <translation>%1 est une FIFO, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1 is a socket, not a regular file</source>
        <translation>%1 est un socket, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1 is a device, not a regular file</source>
        <translation>%1 est un périphérique, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>neither HOME nor your user account names a home folder, so there is no folder of your own to keep them in</source>
        <extracomment>&quot;them&quot; are the best times; the message goes on after this.</extracomment>
        <translation>ni HOME ni votre compte utilisateur n’indiquent de dossier personnel, il n’y a donc pas de dossier à vous où les conserver</translation>
    </message>
    <message>
        <source>APPDATA does not name a folder, so there is no folder of your own to keep them in</source>
        <extracomment>&quot;them&quot; are the best times; the message goes on after this.</extracomment>
        <translation>APPDATA n’indique aucun dossier, il n’y a donc pas de dossier à vous où les conserver</translation>
    </message>
    <message>
        <source>the name of the folder %1 cannot be used (%2)</source>
        <extracomment>%1 is the folder, %2 why its name cannot be used.</extracomment>
        <translation>le nom du dossier %1 est inutilisable (%2)</translation>
    </message>
    <message numerus="yes">
        <source>another copy of Zaprion kept the best times locked for more than %n seconds (%1)</source>
        <extracomment>%1 is the lock file&apos;s path.</extracomment>
        <translation>
            <numerusform>une autre instance de Zaprion a verrouillé les meilleurs temps pendant plus de %n seconde (%1)</numerusform>
            <numerusform>une autre instance de Zaprion a verrouillé les meilleurs temps pendant plus de %n secondes (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>another copy of Zaprion kept the game history locked for more than %n seconds (%1)</source>
        <extracomment>%1 is the lock file&apos;s path.</extracomment>
        <translation>
            <numerusform>une autre instance de Zaprion a verrouillé l’historique des parties pendant plus de %n seconde (%1)</numerusform>
            <numerusform>une autre instance de Zaprion a verrouillé l’historique des parties pendant plus de %n secondes (%1)</numerusform>
        </translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <source>every name for a kept copy is already taken</source>
        <translation>tous les noms pour une copie conservée sont déjà pris</translation>
    </message>
    <message>
        <source>Zaprion ended before it was done</source>
        <translation>Zaprion s’est fermé avant d’avoir terminé</translation>
    </message>
    <message>
        <source>a newer version of Zaprion wrote it</source>
        <translation>une version plus récente de Zaprion l’a écrit</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>line %1 is longer than %2 characters</source>
        <extracomment>%1 is the number of a line of the file, %2 the most characters a line may hold.</extracomment>
        <translation>la ligne %1 dépasse %2 caractères</translation>
    </message>
    <message>
        <source>line %1 does not hold a time</source>
        <extracomment>%1 is the number of a line of the file.</extracomment>
        <translation>la ligne %1 ne contient pas de temps</translation>
    </message>
    <message>
        <source>it has only %1 of its %2 lines</source>
        <extracomment>%1 is how many lines the file has, %2 how many it should have.</extracomment>
        <translation>il n’a que %1 de ses %2 lignes</translation>
    </message>
    <message>
        <source>it is not valid UTF-8</source>
        <extracomment>Said of a folder&apos;s name.</extracomment>
        <translation>ce n’est pas de l’UTF-8 valide</translation>
    </message>
    <message>
        <source>APPDATA does not name a folder</source>
        <translation>APPDATA n’indique aucun dossier</translation>
    </message>
    <message>
        <source>neither HOME nor your user account names a home folder</source>
        <translation>ni HOME ni votre compte utilisateur n’indiquent de dossier personnel</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created: %2</source>
        <extracomment>%1 is the folder, %2 the system&apos;s reason.</extracomment>
        <translation>impossible de créer le dossier %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>the lock file %1 could not be made</source>
        <translation>le fichier de verrou %1 n’a pas pu être créé</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be made: %2</source>
        <extracomment>%1 is the lock file, %2 the system&apos;s reason.</extracomment>
        <translation>impossible de créer le fichier de verrou %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>the best-times file cannot be read (%1), and saving would overwrite it</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>le fichier des meilleurs temps est illisible (%1), et l’enregistrement l’écraserait</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <extracomment>&quot;it&quot; is the file named before; %1 is the system&apos;s reason.</extracomment>
        <translation>il est illisible&#xa0;: %1</translation>
    </message>
    <message>
        <source>it cannot be written: %1</source>
        <extracomment>&quot;it&quot; is the file named before; %1 is the system&apos;s reason.</extracomment>
        <translation>impossible d’y écrire&#xa0;: %1</translation>
    </message>
    <message>
        <source>the unreadable best-times file is still there, and saving would overwrite it</source>
        <translation>le fichier illisible des meilleurs temps est toujours là, et l’enregistrement l’écraserait</translation>
    </message>
    <message>
        <source>it cannot be moved aside: %1</source>
        <extracomment>&quot;it&quot; is the file named before; %1 is the system&apos;s reason.</extracomment>
        <translation>impossible de le mettre de côté&#xa0;: %1</translation>
    </message>
    <message>
        <source>it cannot be opened: %1</source>
        <extracomment>&quot;it&quot; is the game history; %1 is the system&apos;s reason.</extracomment>
        <translation>impossible de l’ouvrir&#xa0;: %1</translation>
    </message>
    <message>
        <source>it cannot be prepared: %1</source>
        <extracomment>&quot;it&quot; is the game history; %1 is the system&apos;s reason.</extracomment>
        <translation>impossible de le préparer&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 is marked hidden or as a system file, so Zaprion does not take it for its best times</source>
        <extracomment>%1 is a path.</extracomment>
        <translation>%1 est marqué comme caché ou comme fichier système&#xa0;: Zaprion ne le prend donc pas pour ses meilleurs temps</translation>
    </message>
</context>
<context>
    <name>HiEntry</name>
    <message>
        <source>Congratulations you have placed 1st</source>
        <extracomment>The name entry after a new best time: the player&apos;s place among the ten.</extracomment>
        <translation>Bravo, vous êtes 1er</translation>
    </message>
    <message>
        <source>Congratulations you have placed 2nd</source>
        <translation>Bravo, vous êtes 2e</translation>
    </message>
    <message>
        <source>Congratulations you have placed 3rd</source>
        <translation>Bravo, vous êtes 3e</translation>
    </message>
    <message>
        <source>Congratulations you have placed %1th</source>
        <extracomment>%1 is the place, 4 to 10: &quot;4th&quot; ... &quot;10th&quot;.</extracomment>
        <translation>Bravo, vous êtes %1e</translation>
    </message>
    <message>
        <source>Enter Your Name</source>
        <extracomment>Shown selected in the name box, so that typing replaces it. Left as it is, the entry is stored as &quot;Anon&quot;.</extracomment>
        <translation>Votre nom</translation>
    </message>
    <message>
        <source>Congratulations!!</source>
        <translation>Félicitations&#xa0;!!</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Votre nom</translation>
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
        <translation>Effacer les dix meilleurs temps&#xa0;?</translation>
    </message>
    <message>
        <source>Hall of Fame</source>
        <extracomment>The table of the ten best times and the names that made them.</extracomment>
        <translation>Tableau d’honneur</translation>
    </message>
    <message>
        <source>Top Ten Times</source>
        <translation>Les dix meilleurs temps</translation>
    </message>
    <message>
        <source>Reset Times</source>
        <translation>Effacer</translation>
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
        <translation>Histogramme des temps arrêtés</translation>
    </message>
    <message>
        <source>Stopped times</source>
        <extracomment>The histogram&apos;s title: how many games stopped at each time.</extracomment>
        <translation>Temps arrêtés</translation>
    </message>
    <message>
        <source>Stops</source>
        <extracomment>Games in which the player stopped the count (not fouls).</extracomment>
        <translation>Arrêts</translation>
    </message>
    <message>
        <source>Time</source>
        <comment>reaction time</comment>
        <extracomment>The histogram&apos;s axis of reaction times.</extracomment>
        <translation>Temps</translation>
    </message>
    <message numerus="yes">
        <source>%n bars from %1, each %2 wide</source>
        <extracomment>What a screen reader says of the histogram. %1 and %2 are times m:ss.hh.</extracomment>
        <translation>
            <numerusform>%n barre à partir de %1, de %2 de large</numerusform>
            <numerusform>%n barres à partir de %1, chacune de %2 de large</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, and one for %2 and slower</source>
        <extracomment>Goes on the screen reader&apos;s description of the histogram (%1); %2 is a time m:ss.hh.</extracomment>
        <translation>%1, et une pour %2 et plus lent</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A time m:ss.hh and how many stops the histogram counts from it.</extracomment>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1. Stops from each time: %2.</source>
        <extracomment>Ends the screen reader&apos;s description of the histogram (%1); %2 lists &quot;time: count&quot; pairs.</extracomment>
        <translation>%1. Arrêts par temps&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>HistoryWording</name>
    <message>
        <source>New games are not recorded: a newer version of Zaprion wrote this history, and this version only reads it.</source>
        <translation>Les nouvelles parties ne sont pas enregistrées&#xa0;: une version plus récente de Zaprion a écrit cet historique, et cette version ne peut que le lire.</translation>
    </message>
    <message>
        <source>New games are not recorded: the history cannot be written (%1).</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation>Les nouvelles parties ne sont pas enregistrées&#xa0;: impossible d’écrire dans l’historique (%1).</translation>
    </message>
    <message>
        <source>The game history could not be read from
%1
(%2).

It could not be moved aside (%3), so games are not recorded until it is moved or deleted.</source>
        <extracomment>%1 is the file, %2 and %3 the system&apos;s reasons.</extracomment>
        <translation>Impossible de lire l’historique des parties depuis
%1
(%2).

Il n’a pas pu être mis de côté (%3)&#xa0;; les parties ne sont donc pas enregistrées tant qu’il n’est pas déplacé ou supprimé.</translation>
    </message>
    <message>
        <source>The game history could not be read from
%1
(%2).

A new, empty history has been started. The old file has been kept as
%3</source>
        <extracomment>%1 is the file, %2 the system&apos;s reason, %3 the name the old file was kept under.</extracomment>
        <translation>Impossible de lire l’historique des parties depuis
%1
(%2).

Un nouvel historique vide a été commencé. L’ancien fichier a été conservé sous le nom
%3</translation>
    </message>
    <message>
        <source>The game history
%1
is shown but not written to.

%2</source>
        <translation>L’historique des parties
%1
est affiché mais n’est pas modifié.

%2</translation>
    </message>
    <message>
        <source>The game history could not be saved to
%1

Reason: %2

Play goes on, and Zaprion will try again after the next game.</source>
        <translation>Impossible d’enregistrer l’historique des parties dans
%1

Raison&#xa0;: %2

Le jeu continue, et Zaprion réessaiera après la prochaine partie.</translation>
    </message>
    <message>
        <source>One game in the history is left out of these figures: this version of Zaprion cannot show it.</source>
        <translation>Une partie de l’historique n’est pas comptée dans ces chiffres&#xa0;: cette version de Zaprion ne peut pas l’afficher.</translation>
    </message>
    <message numerus="yes">
        <source>%n games in the history are left out of these figures: this version of Zaprion cannot show them.</source>
        <translation>
            <numerusform>%n partie de l’historique n’est pas comptée dans ces chiffres&#xa0;: cette version de Zaprion ne peut pas l’afficher.</numerusform>
            <numerusform>%n parties de l’historique ne sont pas comptées dans ces chiffres&#xa0;: cette version de Zaprion ne peut pas les afficher.</numerusform>
        </translation>
    </message>
    <message>
        <source>New games are not recorded: the disk is full.</source>
        <translation>Les nouvelles parties ne sont pas enregistrées&#xa0;: le disque est plein.</translation>
    </message>
    <message>
        <source>The game history
%1
holds one game that this version of Zaprion cannot show: a time, a date or a word it does not know.

It stays in the file as it is, and the statistics leave it out.</source>
        <extracomment>%1 is the history file.</extracomment>
        <translation>L’historique des parties
%1
contient une partie que cette version de Zaprion ne peut pas afficher&#xa0;: un temps, une date ou un mot qu’elle ne connaît pas.

Elle reste telle quelle dans le fichier, et les statistiques ne la comptent pas.</translation>
    </message>
    <message numerus="yes">
        <source>The game history
%1
holds %n games that this version of Zaprion cannot show: times, dates or words it does not know.

They stay in the file as they are, and the statistics leave them out.</source>
        <extracomment>%1 is the history file.</extracomment>
        <translation>
            <numerusform>L’historique des parties
%1
contient %n partie que cette version de Zaprion ne peut pas afficher&#xa0;: un temps, une date ou un mot qu’elle ne connaît pas.

Elle reste telle quelle dans le fichier, et les statistiques ne la comptent pas.</numerusform>
            <numerusform>L’historique des parties
%1
contient %n parties que cette version de Zaprion ne peut pas afficher&#xa0;: des temps, des dates ou des mots qu’elle ne connaît pas.

Elles restent telles quelles dans le fichier, et les statistiques ne les comptent pas.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HowTo</name>
    <message>
        <source>Zaprion is a simple reaction timer. To start a new game, just hit the target button. After a short random period the light will turn green. The aim of the game is to hit the target button as quickly as possible. If you get a top ten time it will be recorded with your name on the scores screen. You will score a foul if you hit the target before the timer starts and your time will be discarded.</source>
        <extracomment>The How to Play text. It must fit its box: keep it about as long as the English.</extracomment>
        <translation>Zaprion mesure vos réflexes. Pour lancer une partie, cliquez simplement sur la cible. Après une courte attente au hasard, le voyant passe au vert. Le but est alors de cliquer sur la cible le plus vite possible. Si votre temps est parmi les dix meilleurs, il est inscrit avec votre nom au tableau d’honneur. Si vous cliquez avant le départ du chrono, c’est une faute et votre temps ne compte pas.</translation>
    </message>
    <message>
        <source>How to Play</source>
        <translation>Règles du jeu</translation>
    </message>
    <message>
        <source>Rules</source>
        <extracomment>What a screen reader calls the text box with the How to Play text.</extracomment>
        <translation>Règles</translation>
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
            <numerusform>, et %n autre</numerusform>
            <numerusform>, et %n autres</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecentGamesModel</name>
    <message>
        <source>Mouse</source>
        <extracomment>How the game was stopped: with the mouse button.</extracomment>
        <translation>Souris</translation>
    </message>
    <message>
        <source>Space</source>
        <comment>key</comment>
        <extracomment>How the game was stopped: with the space bar (the key&apos;s name).</extracomment>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Enter</source>
        <comment>key</comment>
        <extracomment>How the game was stopped: with the Enter key (the key&apos;s name).</extracomment>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Timed by the window system&apos;s own stamp on the press</source>
        <translation>Chronométré par l’horodatage que le système de fenêtres a donné à l’appui</translation>
    </message>
    <message>
        <source>Timed when the press reached the game</source>
        <translation>Chronométré à l’arrivée de l’appui dans le jeu</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>result</comment>
        <extracomment>A game&apos;s result: the player stopped the count (the time is beside it).</extracomment>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Foul</source>
        <translation>Faute</translation>
    </message>
    <message>
        <source>Finished</source>
        <extracomment>Column: when the game ended, date and time.</extracomment>
        <translation>Terminée</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Time</source>
        <comment>reaction time</comment>
        <extracomment>Column: the reaction time.</extracomment>
        <translation>Temps</translation>
    </message>
    <message>
        <source>Input</source>
        <extracomment>Column: what the game was stopped with (mouse, space, enter).</extracomment>
        <translation>Saisie</translation>
    </message>
    <message>
        <source>Place</source>
        <extracomment>Column: the place the time took among the ten best.</extracomment>
        <translation>Place</translation>
    </message>
</context>
<context>
    <name>SpokenRow</name>
    <message>
        <source>%1st</source>
        <comment>ordinal: 1</comment>
        <translation>%1er</translation>
    </message>
    <message>
        <source>%1st</source>
        <comment>ordinal: 21, 31, 41 ...</comment>
        <translation>%1e</translation>
    </message>
    <message>
        <source>%1nd</source>
        <comment>ordinal: 2, 22, 32 ...</comment>
        <translation>%1e</translation>
    </message>
    <message>
        <source>%1rd</source>
        <comment>ordinal: 3, 23, 33 ...</comment>
        <translation>%1e</translation>
    </message>
    <message>
        <source>%1th</source>
        <comment>ordinal: any other number</comment>
        <translation>%1e</translation>
    </message>
</context>
<context>
    <name>StatsChart</name>
    <message>
        <source>%1; %2</source>
        <extracomment>A chart&apos;s description for screen readers, then the note under its title.</extracomment>
        <translation>%1&#xa0;; %2</translation>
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
        <translation>aucun</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <extracomment>The file dialog&apos;s title, and its choice of file types.</extracomment>
        <translation>Exporter en CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Fichiers CSV (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Figures</source>
        <translation>Chiffres</translation>
    </message>
    <message>
        <source>%1 (%2 %)</source>
        <extracomment>The number of fouls and their share of all games in per cent, e.g. &quot;3 (12.5 %)&quot;.</extracomment>
        <translation>%1 (%2&#xa0;%)</translation>
    </message>
    <message>
        <source>%1:</source>
        <comment>figure caption</comment>
        <extracomment>A figure&apos;s caption before its value: &quot;Fouls:&quot;. Some languages put a space before the colon.</extracomment>
        <translation>%1&#xa0;:</translation>
    </message>
    <message>
        <source>Games played</source>
        <translation>Parties jouées</translation>
    </message>
    <message>
        <source>Fouls</source>
        <extracomment>How many games ended in a foul (a click before the light turned green).</extracomment>
        <translation>Fautes</translation>
    </message>
    <message>
        <source>Average of the last 5</source>
        <translation>Moyenne des 5 dernières</translation>
    </message>
    <message>
        <source>Today&apos;s average</source>
        <translation>Moyenne du jour</translation>
    </message>
    <message>
        <source>Best</source>
        <extracomment>The best (fastest) time of all games in the history.</extracomment>
        <translation>Meilleur</translation>
    </message>
    <message>
        <source>Mean</source>
        <extracomment>The arithmetic mean of the stopped times.</extracomment>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Médiane</translation>
    </message>
    <message>
        <source>Standard deviation</source>
        <translation>Écart type</translation>
    </message>
    <message>
        <source>Recent games</source>
        <translation>Parties récentes</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>Exporter en CSV...</translation>
    </message>
    <message>
        <source>Clear History...</source>
        <translation>Effacer l’historique...</translation>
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
        <translation>Impossible de lire l’historique des parties depuis
%1

%2</translation>
    </message>
    <message>
        <source>No games yet.
The games you play will be counted here.</source>
        <translation>Aucune partie pour l’instant.
Vos parties seront comptées ici.</translation>
    </message>
    <message>
        <source>No stopped times yet: every game so far was a foul.</source>
        <translation>Aucun temps arrêté pour l’instant&#xa0;: chaque partie jusqu’ici était une faute.</translation>
    </message>
    <message>
        <source>The game history could not be read:
%1</source>
        <translation>Impossible de lire l’historique des parties&#xa0;:
%1</translation>
    </message>
    <message>
        <source>The history could not be exported to
%1

Reason: %2</source>
        <translation>Impossible d’exporter l’historique vers
%1

Raison&#xa0;: %2</translation>
    </message>
    <message numerus="yes">
        <source>Delete the history of all %n games?

The Hall of Fame stays as it is. This cannot be undone.</source>
        <translation>
            <numerusform>Supprimer l’historique de %n partie&#xa0;?

Le tableau d’honneur reste tel quel. Cette action est irréversible.</numerusform>
            <numerusform>Supprimer l’historique des %n parties&#xa0;?

Le tableau d’honneur reste tel quel. Cette action est irréversible.</numerusform>
        </translation>
    </message>
    <message>
        <source>The game history could not be cleared:
%1</source>
        <translation>Impossible d’effacer l’historique des parties&#xa0;:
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
        <translation>faute (deux fautes parmi elles)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A best average and when it was set, e.g. &quot;0:00.24 (12/03/2026 21:14)&quot;.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Average of 5</source>
        <extracomment>The last 5 games with the best and the worst left out, the rest averaged.</extracomment>
        <translation>Moyenne de 5</translation>
    </message>
    <message>
        <source>Average of 12</source>
        <translation>Moyenne de 12</translation>
    </message>
    <message>
        <source>Best average of 5</source>
        <translation>Meilleure moyenne de 5</translation>
    </message>
    <message>
        <source>Best average of 12</source>
        <translation>Meilleure moyenne de 12</translation>
    </message>
    <message>
        <source>9 in 10 games slower than</source>
        <extracomment>The 10th percentile: the time that 9 in 10 timed games were slower than.</extracomment>
        <translation>9 parties sur 10 plus lentes que</translation>
    </message>
    <message>
        <source>9 in 10 games faster than</source>
        <extracomment>The 90th percentile: the time that 9 in 10 timed games were faster than.</extracomment>
        <translation>9 parties sur 10 plus rapides que</translation>
    </message>
    <message>
        <source>Slowest 1 % on average</source>
        <extracomment>The mean of the slowest 1 % of the timed games.</extracomment>
        <translation>1 % le plus lent en moyenne</translation>
    </message>
    <message>
        <source>Your last 5 games with the best and the worst left out, the rest averaged. A foul counts as the worst; two fouls make the average a foul.</source>
        <translation>Vos 5 dernières parties sans la meilleure ni la pire, le reste en moyenne. Une faute compte comme la pire ; deux fautes font de la moyenne une faute.</translation>
    </message>
    <message>
        <source>Your last 12 games with the best and the worst left out, the rest averaged. A foul counts as the worst; two fouls make the average a foul.</source>
        <translation>Vos 12 dernières parties sans la meilleure ni la pire, le reste en moyenne. Une faute compte comme la pire ; deux fautes font de la moyenne une faute.</translation>
    </message>
    <message>
        <source>Mouse or keys, morning or night</source>
        <extracomment>A box comparing the mouse with the keys and the times of day.</extracomment>
        <translation>Souris ou touches, matin ou nuit</translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation>Souris</translation>
    </message>
    <message>
        <source>Space key</source>
        <translation>Barre d’espace</translation>
    </message>
    <message>
        <source>Enter key</source>
        <translation>Touche Entrée</translation>
    </message>
    <message>
        <source>Night (0–6 h)</source>
        <translation>Nuit (0–6 h)</translation>
    </message>
    <message>
        <source>Morning (6–12 h)</source>
        <translation>Matin (6–12 h)</translation>
    </message>
    <message>
        <source>Afternoon (12–18 h)</source>
        <translation>Après-midi (12–18 h)</translation>
    </message>
    <message>
        <source>Evening (18–24 h)</source>
        <translation>Soir (18–24 h)</translation>
    </message>
    <message>
        <source>Counting your games...</source>
        <extracomment>Shown while the figures are worked out; large histories take a moment.</extracomment>
        <translation>Décompte de vos parties...</translation>
    </message>
    <message>
        <source>Times in milliseconds, measured from the green light to your press. Averages of 5 and 12 in hundredths, as the game shows them.</source>
        <translation>Temps en millisecondes, mesurés du feu vert à votre appui. Moyennes de 5 et de 12 en centièmes, comme le jeu les affiche.</translation>
    </message>
    <message>
        <source>Times in hundredths of a second, as the game showed them: games played before Zaprion kept milliseconds have no finer time.</source>
        <translation>Temps en centièmes de seconde, comme le jeu les affichait : les parties jouées avant que Zaprion garde les millisecondes n’ont pas de temps plus fin.</translation>
    </message>
    <message>
        <source>Timed games</source>
        <extracomment>Column headings over each input&apos;s and each part of the day&apos;s figures.</extracomment>
        <translation>Parties chronométrées</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A screen reader&apos;s name for one cell: the input or part of the day, then the column, e.g. &quot;Mouse, Median&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>too few</source>
        <extracomment>In place of a median when one input or part of the day has too few timed games.</extracomment>
        <translation>trop peu</translation>
    </message>
</context>
<context>
    <name>TargetLettering</name>
    <message>
        <source>Start
New Game</source>
        <extracomment>Drawn in large white letters across the middle of the target before a game; clicking the target starts one. Two lines of about 9 letters fit at full size: break the line where it reads best, or leave it whole. Longer words are drawn smaller.</extracomment>
        <translation>Nouvelle
partie</translation>
    </message>
    <message>
        <source>Foul!!
Game Over</source>
        <extracomment>Drawn in large red letters across the middle of the target after a click before the light turned green. Two lines of about 10 letters fit at full size; longer words are drawn smaller.</extracomment>
        <translation>Faute&#xa0;!!
Partie terminée</translation>
    </message>
    <message>
        <source>Get Ready</source>
        <extracomment>Drawn in large white letters across the middle of the target while the player waits for the green light. One line of about 10 letters fits at full size, or two lines; longer words are drawn smaller.</extracomment>
        <translation>Attention…</translation>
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
        <translation>!! FAUTE !!</translation>
    </message>
    <message>
        <source>!Well Done!</source>
        <extracomment>The time display when the time is among the ten best. About 11 characters.</extracomment>
        <translation>!Bravo!</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>Trend of the latest stops</source>
        <translation>Tendance des derniers arrêts</translation>
    </message>
    <message numerus="yes">
        <source>Last %n stops</source>
        <extracomment>The trend chart&apos;s title: the times of the last n games the player stopped.</extracomment>
        <translation>
            <numerusform>Dernier arrêt</numerusform>
            <numerusform>%n derniers arrêts</numerusform>
        </translation>
    </message>
    <message>
        <source>Time</source>
        <comment>reaction time</comment>
        <extracomment>The legend&apos;s name for the line of reaction times.</extracomment>
        <translation>Temps</translation>
    </message>
    <message numerus="yes">
        <source>Average of %n</source>
        <extracomment>The legend&apos;s name for the moving average over the last %n stops.</extracomment>
        <translation>
            <numerusform>Moyenne sur %n</numerusform>
            <numerusform>Moyenne sur %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>axis: number of the stopped game</comment>
        <extracomment>The trend&apos;s axis: the stops counted 1, 2, 3 ... oldest first.</extracomment>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>1 stop slower than %1 is drawn at the top edge</source>
        <extracomment>A note under the chart&apos;s title; %1 is a time m:ss.hh, the top of the time axis.</extracomment>
        <translation>1 arrêt plus lent que %1 est dessiné au bord supérieur</translation>
    </message>
    <message numerus="yes">
        <source>The last %n stops, oldest first, from %1 to %2</source>
        <extracomment>What a screen reader says of the trend chart. %1 and %2 are times m:ss.hh.</extracomment>
        <translation>
            <numerusform>Le dernier arrêt, de %1 à %2</numerusform>
            <numerusform>Les %n derniers arrêts, du plus ancien au plus récent, de %1 à %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stops slower than %1 are drawn at the top edge</source>
        <translation>
            <numerusform>%n arrêt plus lent que %1 est dessiné au bord supérieur</numerusform>
            <numerusform>%n arrêts plus lents que %1 sont dessinés au bord supérieur</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1; the average of the last %n is %2</source>
        <extracomment>Goes on the screen reader&apos;s description of the trend (%1); %2 is a time m:ss.hh.</extracomment>
        <translation>
            <numerusform>%1&#xa0;; la moyenne du dernier est %2</numerusform>
            <numerusform>%1&#xa0;; la moyenne des %n derniers est %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WeeksChart</name>
    <message>
        <source>Median time of each day</source>
        <translation>Temps médian de chaque jour</translation>
    </message>
    <message>
        <source>d MMM</source>
        <extracomment>A day on the weeks chart within one year, as QDate formats it: &quot;5 Mar&quot;.</extracomment>
        <translation>d MMM</translation>
    </message>
    <message>
        <source>Over the weeks</source>
        <extracomment>The title of the chart of each day&apos;s median time over the weeks.</extracomment>
        <translation>Au fil des semaines</translation>
    </message>
    <message>
        <source>Day</source>
        <extracomment>The axis of days on the weeks chart.</extracomment>
        <translation>Jour</translation>
    </message>
    <message>
        <source>New best</source>
        <extracomment>The legend&apos;s name for the marks on days a new best time was set.</extracomment>
        <translation>Nouveau record</translation>
    </message>
    <message>
        <source>Median of the day</source>
        <extracomment>The legend&apos;s name for the line of each day&apos;s median time.</extracomment>
        <translation>Médiane du jour</translation>
    </message>
    <message>
        <source>1 day slower than %1 is drawn at the top edge</source>
        <extracomment>A note under the chart&apos;s title; %1 is a time m:ss.hh, the top of the time axis.</extracomment>
        <translation>1 jour plus lent que %1 est dessiné au bord supérieur</translation>
    </message>
    <message numerus="yes">
        <source>The median time of each of the %n days with stops, %1 to %2: fastest %3 on %4, slowest %5 on %6, %7 on the last day</source>
        <extracomment>What a screen reader says of the weeks chart. %1, %2, %4, %6 are days; %3, %5, %7 times.</extracomment>
        <translation>
            <numerusform>Le temps médian du seul jour avec des arrêts, %1 à %2&#xa0;: le plus rapide %3 le %4, le plus lent %5 le %6, %7 le dernier jour</numerusform>
            <numerusform>Le temps médian de chacun des %n jours avec des arrêts, du %1 au %2&#xa0;: le plus rapide %3 le %4, le plus lent %5 le %6, %7 le dernier jour</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days slower than %1 are drawn at the top edge</source>
        <translation>
            <numerusform>%n jour plus lent que %1 est dessiné au bord supérieur</numerusform>
            <numerusform>%n jours plus lents que %1 sont dessinés au bord supérieur</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; a new best was set on %2</source>
        <extracomment>Goes on the screen reader&apos;s description (%1); %2 is a day.</extracomment>
        <translation>%1&#xa0;; un nouveau record le %2</translation>
    </message>
    <message>
        <source>%1; new bests were set on %2</source>
        <extracomment>Goes on the screen reader&apos;s description (%1); %2 lists days.</extracomment>
        <translation>%1&#xa0;; de nouveaux records le %2</translation>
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
        <translation>Les informations système ne sont pas disponibles pour le moment</translation>
    </message>
    <message>
        <source>About Zaprion</source>
        <translation>À propos de Zaprion</translation>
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
        <translation>Site de Zaprion</translation>
    </message>
    <message>
        <source>Opens the home page in the web browser</source>
        <translation>Ouvre le site dans le navigateur web</translation>
    </message>
    <message>
        <source>Zaprion logo</source>
        <translation>Logo de Zaprion</translation>
    </message>
    <message>
        <source>O.K</source>
        <extracomment>Closes the dialog. Written &quot;O.K&quot; on purpose; use the usual word for OK.</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation>Info &amp;système...</translation>
    </message>
    <message>
        <source>The home page could not be opened in a web browser.

Its address is %1</source>
        <extracomment>%1 is the home page&apos;s web address.</extracomment>
        <translation>Le site n’a pas pu être ouvert dans un navigateur web.

Son adresse est %1</translation>
    </message>
</context>
<context>
    <name>ZaprWin</name>
    <message>
        <source>Start New Game</source>
        <extracomment>Words on the target before a game; clicking it starts one.</extracomment>
        <translation>Nouvelle partie</translation>
    </message>
    <message>
        <source>Get Ready</source>
        <extracomment>Words on the target while the player waits for the green light.</extracomment>
        <translation>Préparez-vous</translation>
    </message>
    <message>
        <source>Foul!! Game Over</source>
        <extracomment>Words on the target after a click before the light turned green.</extracomment>
        <translation>Faute&#xa0;!! Partie terminée</translation>
    </message>
    <message>
        <source>Target</source>
        <extracomment>The big round button the player clicks, like a shooting target.</extracomment>
        <translation>Cible</translation>
    </message>
    <message>
        <source>About Zaprion</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>How to Play</source>
        <translation>Règles du jeu</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Time</source>
        <comment>time display</comment>
        <extracomment>What a screen reader calls the display that counts the reaction time.</extracomment>
        <translation>Temps</translation>
    </message>
    <message>
        <source>Light</source>
        <extracomment>The red/green light, as a screen reader names it.</extracomment>
        <translation>Voyant</translation>
    </message>
    <message>
        <source>Show Times</source>
        <extracomment>Menu item: opens the Hall of Fame with the ten best times.</extracomment>
        <translation>Voir les temps</translation>
    </message>
    <message>
        <source>Statistics...</source>
        <translation>Statistiques...</translation>
    </message>
    <message>
        <source>Clear Times</source>
        <extracomment>Menu item: deletes the ten best times after asking.</extracomment>
        <translation>Effacer les temps</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>How to play</source>
        <translation>Règles du jeu</translation>
    </message>
    <message>
        <source>Green light</source>
        <translation>Voyant vert</translation>
    </message>
    <message>
        <source>Red light</source>
        <translation>Voyant rouge</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message numerus="yes">
        <source>zaprion: %n games could not be recorded, nor kept for the next start (%1):
</source>
        <extracomment>On standard error as the program ends; %1 is the reason. The lines that follow list the games.</extracomment>
        <translation>
            <numerusform>zaprion&#xa0;: %n partie n’a pu être ni enregistrée ni gardée pour le prochain lancement (%1)&#xa0;:
</numerusform>
            <numerusform>zaprion&#xa0;: %n parties n’ont pu être ni enregistrées ni gardées pour le prochain lancement (%1)&#xa0;:
</numerusform>
        </translation>
    </message>
</context>
</TS>
