/*
 * Turns door states, dates and picture digests into the German words screen readers speak. A door
 * takes two steps: doorStanding() or refusalOf() reduces its presentation to one case, then
 * doorAccessibleName() or refusalText() words that case. calendarSummary() applies the same date
 * rule, mayProduce(), to the doors in turn and counts them. Nothing is stored between calls;
 * pictures are looked up in a constant table, with a general name for the rest.
 */
#include "accessible_model.h"

#include <array>
#include <utility>

namespace fp {

namespace {

// The digests of the shipped pictures (header and body as a door writes them) and what each
// shows. tests/surface/accessible_model_test.cpp assembles every picture door and checks them.
constexpr std::array<std::pair<std::uint64_t, std::string_view>, 7> kShippedPictures{{
    {0x11A76D6AE137F326u,
     "Zwei brennende Kerzen, eine weiße und eine rote, auf einem Holztisch zwischen Tannenzweigen "
     "und Christbaumkugeln"},
    {0x368B35F85E0BEF0Bu, "Barbarazweige mit den ersten Blüten in einer Glasvase am Fenster"},
    {0x9260652337FE9F73u,
     "Ein Teller mit Weihnachtsplätzchen: Zimtsterne, Spitzbuben und Vanillekipferl"},
    {0x7CF35574D443CBEAu,
     "Eine verschneite Dorfgasse bei Nacht mit hellen Fenstern und Straßenlaternen"},
    {0xCF3FB043509632C1u, "Strohsterne mit rotem Faden neben Tannenzweigen und einer roten Kugel"},
    {0x8C17C3873D027112u, "Eine Laterne mit brennender Kerze im Schnee in der Abenddämmerung"},
    {0xE104A0AAC500D38Fu,
     "Ein geschmückter Weihnachtsbaum mit Lichterkette und goldenem Stern, darunter Geschenke"},
}};

}  // namespace

// The date only splits opened and waiting doors: a waiting door is Today or ToCome and an opened
// one OpenedToday or Opened, while a missed one stays Missed even if mayProduce() holds.
DoorStanding doorStanding(int door, Presentation presentation, CapturedDate date) {
  const bool today = mayProduce(door, date);
  switch (presentation) {
    case Presentation::Opened:
      return today ? DoorStanding::OpenedToday : DoorStanding::Opened;
    case Presentation::Missed:
      return DoorStanding::Missed;
    case Presentation::Waiting:
      break;
  }
  return today ? DoorStanding::Today : DoorStanding::ToCome;
}

std::string doorAccessibleName(int door, DoorStanding standing) {
  std::string name = "Tür " + std::to_string(door) + ", ";
  switch (standing) {
    case DoorStanding::Today:
      return name + "heute";
    case DoorStanding::OpenedToday:
      return name + "heute, geöffnet";
    case DoorStanding::Opened:
      return name + "geöffnet";
    case DoorStanding::Missed:
      return name + "verpasst";
    case DoorStanding::ToCome:
      return name + "kommt noch";
  }
  return name;
}

// Meant for a door that has already failed to open: an opened presentation is then read as missing
// content, and a waiting one as too early. Cover is tested first, so a covered door reports
// Covered whatever its presentation.
Refusal refusalOf(Presentation presentation, bool reachable) {
  if (!reachable) {
    return Refusal::Covered;
  }
  switch (presentation) {
    case Presentation::Opened:
      return Refusal::ContentGone;
    case Presentation::Missed:
      return Refusal::Missed;
    case Presentation::Waiting:
      break;
  }
  return Refusal::NotYet;
}

std::string refusalText(int door, Refusal refusal) {
  const std::string number = std::to_string(door);
  switch (refusal) {
    case Refusal::Missed:
      return "Tür " + number + " wurde verpasst und bleibt für immer zu.";
    case Refusal::ContentGone:
      return "Tür " + number + " ist geöffnet, aber " +
             (doorKind(door) == DoorKind::Verse ? "ihr Vers" : "ihr Bild") + " fehlt.";
    case Refusal::Covered:
      return "Tür " + number + " ist gerade verdeckt.";
    case Refusal::NotYet:
      break;
  }
  // A door's number is also its day in December, so door 5 names "5. Dezember".
  return "Tür " + number + " lässt sich erst am " + number + ". Dezember öffnen.";
}

std::string noDoorTowardText(Direction direction) {
  switch (direction) {
    case Direction::Left:
      return "Keine Tür weiter links.";
    case Direction::Right:
      return "Keine Tür weiter rechts.";
    case Direction::Up:
      return "Keine Tür weiter oben.";
    case Direction::Down:
      break;
  }
  return "Keine Tür weiter unten.";
}

std::string panelClosedText(int panel) {
  // Any element other than kVerseElement gets the picture's words, so pass only one of the two
  // panels.
  return panel == kVerseElement ? "Vers geschlossen." : "Bild geschlossen.";
}

std::string calendarSummary(CapturedDate date, const PerDoor<Presentation>& presentations) {
  constexpr std::array<std::string_view, 12> kMonths{
      "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
      "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  // Months count from 1, so December reads index 11; at() throws std::out_of_range for a month
  // outside 1 to 12.
  std::string summary = std::to_string(date.day) + ". " +
                        std::string(kMonths.at(static_cast<std::size_t>(date.month - 1))) + ": ";
  int todays = 0;
  int opened = 0;
  int missed = 0;
  int toCome = 0;
  for (int door = 1; door <= kDoorCount; ++door) {
    // Today's door is named in the sentence and left out of the counts, which then add up to one
    // less than kDoorCount. With doors 1 and 2 opened on 2 December and the others waiting, the
    // result is "2. Dezember: heute Tür 2, schon geöffnet; 1 geöffnet, 22 kommen noch".
    if (mayProduce(door, date)) {
      todays = door;
      continue;
    }
    switch (presentations[door]) {
      case Presentation::Opened:
        ++opened;
        break;
      case Presentation::Missed:
        ++missed;
        break;
      case Presentation::Waiting:
        ++toCome;
        break;
    }
  }
  if (todays == 0) {
    summary += "heute lässt sich keine neue Tür öffnen";
  } else {
    summary += "heute Tür " + std::to_string(todays);
    if (presentations[todays] == Presentation::Opened) {
      summary += ", schon geöffnet";
    }
  }
  std::string counts;
  // Zero counts are dropped and the comma depends on what is already there, so no stray separator
  // appears whichever counts are missing.
  const auto add = [&counts](int count, std::string_view words) {
    if (count > 0) {
      counts += (counts.empty() ? "" : ", ") + std::to_string(count) + " " + std::string(words);
    }
  };
  add(opened, "geöffnet");
  add(missed, "verpasst");
  add(toCome, toCome == 1 ? "kommt noch" : "kommen noch");
  return counts.empty() ? summary : summary + "; " + counts;
}

// Only an exact digest match finds a description. The returned view refers to string constants, so
// it stays valid for the whole run.
std::string_view pictureAccessibleName(std::uint64_t sourceDigest) {
  for (const auto& [digest, description] : kShippedPictures) {
    if (digest == sourceDigest) {
      return description;
    }
  }
  return kPicturePanelAccessibleName;
}

}  // namespace fp
