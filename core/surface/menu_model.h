#pragma once

// The calendar's menu bar as data: its menus, their items, which command each item gives and
// which one carries a check mark. Each window builds its native menu from this table and hands
// the chosen command back to CalendarSurface::menuChosen().

#include <array>
#include <span>
#include <string_view>

namespace fp {

enum class MenuCommand { FileExit, SettingsHints, HelpHelp, HelpAbout };

// `name` is the control's documented name, which a window gives the object it makes for it.
struct MenuItem {
  std::string_view name;
  std::string_view caption;
  MenuCommand command;
  bool checkable = false;  // "Hints anzeigen", checked at every start
};

struct Menu {
  std::string_view name;
  std::string_view caption;
  std::span<const MenuItem> items;
};

inline constexpr std::string_view kMenuBarName = "mMenu";

inline constexpr std::array kFileMenuItems{
    MenuItem{"mFileExit", "Verlassen", MenuCommand::FileExit}};
inline constexpr std::array kSettingsMenuItems{
    MenuItem{"mSettingsHints", "Hints anzeigen", MenuCommand::SettingsHints, true}};
inline constexpr std::array kHelpMenuItems{MenuItem{"mHelpHelp", "Hilfe", MenuCommand::HelpHelp},
                                           MenuItem{"mHelpAbout", "Über", MenuCommand::HelpAbout}};

inline constexpr std::array kCalendarMenu{Menu{"mFile", "Datei", kFileMenuItems},
                                          Menu{"mSettings", "Einstellungen", kSettingsMenuItems},
                                          Menu{"mHelp", "Hilfe", kHelpMenuItems}};

}  // namespace fp
