/*
 * Puts together the wording of the dialogs as strings: fixed German texts for help and about, and
 * English error texts built around the caller's message. Nothing here keeps state or shows a
 * window.
 */
#include "dialog_texts.h"

namespace fp {

std::string helpCaption() {
  return "Hilfe zu \"Flockenpforte\"";
}

std::string helpText() {
  // Four pieces run together as they are, each of the first three ending with a blank.
  return std::string(
             "Um eine Tür zu öffnen oder das, was sich dahinter befindet anzuschauen, bitte einen "
             "der grünen oder ") +
         "gelben Kreise doppelklicken. Die Türen können nur an dem entsprechenden Tag geöffnet "
         "werden. Türen, die man " +
         "vergaß zu öffnen, bleiben für immer zu (roter Kreis). Um einen Text oder ein Bild zu "
         "schließen, einfach " +
         "darin klicken. Der Inhalt hinter den geöffneten Türen wird als Dateien in den Ordnern "
         "\"texte\" und \"bilder\" abgelegt.";
}

std::string aboutCaption() {
  return "Über \"Flockenpforte\"";
}

std::string aboutText() {
  return std::string("Flockenpforte ist ein elektronischer Adventskalender für den Schreibtisch.") +
         std::string(kLineBreak) + std::string(kLineBreak) + "Version 1.0, November 2022";
}

std::string errorReportText(std::string_view message) {
  std::string text(message);
  // empty() is tested first because back() must not be called on an empty string. An empty message
  // becomes a single full stop.
  if (text.empty() || text.back() != '.') {
    text += '.';
  }
  text += kLineBreak;
  text += kLineBreak;
  text += "Press OK to ignore and risk data corruption.";
  text += kLineBreak;
  text += "Press Abort to kill the program.";
  return text;
}

std::string windowCreationFailedMessage(std::string_view windowClass, std::string_view reason) {
  return "Cannot create the window " + std::string(windowClass) + ": " + std::string(reason);
}

std::string applicationTitle(std::string_view programPath) {
  // Cutting the folder off first keeps a dot in a folder name from counting as the extension:
  // "/opt/cal.d/door" gives "door", and "C:\cal\door.exe" gives "door" as well.
  const std::size_t folderEnd = programPath.find_last_of("/\\");
  std::string_view name =
      folderEnd == std::string_view::npos ? programPath : programPath.substr(folderEnd + 1);
  const std::size_t dot = name.find_last_of('.');
  // A dot at the very start is part of the name, so ".door" stays whole instead of becoming an
  // empty title.
  if (dot != std::string_view::npos && dot > 0) {
    name = name.substr(0, dot);
  }
  return std::string(name);
}

}  // namespace fp
