; The setup's own German texts; everything else comes from NSIS's German language file.

LangString FP_WELCOME_TEXT ${LANG_GERMAN} "Dieser Assistent installiert $(^NameDA) ${FP_VERSION}, \
den elektronischen Adventskalender für den Schreibtisch.$\r$\n$\r$\n\
Vom 1. bis 24. Dezember öffnet ein Doppelklick auf die Zahl die Tür des Tages: dahinter wartet \
ein kurzer Vers oder ein Bild.$\r$\n$\r$\n\
Die Installation gilt nur für Sie und braucht keine Administratorrechte.$\r$\n$\r$\n$_CLICK"

LangString FP_SECTION_PROGRAM ${LANG_GERMAN} "Flockenpforte"
LangString FP_SECTION_PROGRAM_INFO ${LANG_GERMAN} "Der Adventskalender mit seinen Bildern und \
einer Verknüpfung im Startmenü."
LangString FP_SECTION_DESKTOP ${LANG_GERMAN} "Verknüpfung auf dem Desktop"
LangString FP_SECTION_DESKTOP_INFO ${LANG_GERMAN} "Legt zusätzlich eine Verknüpfung zum \
Adventskalender auf den Desktop."
LangString FP_LINK_COMMENT ${LANG_GERMAN} "Vom 1. bis 24. Dezember jeden Tag eine Tür des \
Adventskalenders öffnen"

LangString FP_FINISH_TEXT ${LANG_GERMAN} "$(^NameDA) ist jetzt installiert und im Startmenü zu \
finden.$\r$\n$\r$\n\
Die geöffneten Türen bewahrt der Kalender in seinem Installationsordner auf, in den Ordnern \
„texte“ und „bilder“:$\r$\n$INSTDIR$\r$\n$\r$\n$DoorsFolderWay"
; $1: the install folder's path below the user's local application data.
LangString FP_FINISH_FOLDER_WAY ${LANG_GERMAN} "Der Explorer zeigt Ihre lokalen \
Anwendungsdaten nicht an; dorthin führt %LOCALAPPDATA%\$1 in seiner Adressleiste, oder gleich \
das Häkchen unten."
LangString FP_FINISH_RUN ${LANG_GERMAN} "Flockenpforte jetzt &starten"
LangString FP_FINISH_OPEN_FOLDER ${LANG_GERMAN} "&Ordner mit den geöffneten Türen öffnen"

LangString FP_UNINSTALL_TOP ${LANG_GERMAN} "$(^NameDA) wird aus $INSTDIR entfernt. Ihre \
geöffneten Türen (die Ordner „texte“ und „bilder“) bleiben erhalten, wenn Sie sie nicht \
ebenfalls zum Löschen ankreuzen."
LangString FP_SECTION_UN_PROGRAM ${LANG_GERMAN} "Flockenpforte"
LangString FP_SECTION_UN_PROGRAM_INFO ${LANG_GERMAN} "Das Programm, seine Bilder, die \
Verknüpfungen und der Eintrag in der Liste der installierten Programme."
LangString FP_SECTION_UN_DOORS ${LANG_GERMAN} "Geöffnete Türen"
LangString FP_SECTION_UN_DOORS_INFO ${LANG_GERMAN} "Löscht auch die Ordner „texte“ und „bilder“ \
mit den Versen und Bildern der bisher geöffneten Türen."

LangString FP_CLOSE_CALENDAR ${LANG_GERMAN} "Flockenpforte läuft noch. Bitte schließen Sie den \
Adventskalender und versuchen Sie es dann erneut."

VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "Flockenpforte"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${FP_VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${FP_VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Installation von Flockenpforte, einem \
Adventskalender"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "Flockenpforte"
