// The settings list: choosing a line and changing its value.
#include "player/SettingsMenu.h"

#include <algorithm>
#include <cctype>

#include "player/SettingsTable.h"

namespace {

// One line of the list: its own (setting null) or a setting's.
struct MenuItem {
  // What chosen() returns and what handle compares against ResumeLine and ControlsLine.
  std::string name;
  std::string label;
  // The table entry this line edits; it points into settingsTable(), so the table must outlive the
  // list.
  const SettingEntry* setting = nullptr;
};

const std::vector<MenuItem>& menuItems() {
  // Built once, on the first call: Resume, then each table entry that has a label in table order,
  // then Controls and Quit. chosenIndex indexes this order.
  static const std::vector<MenuItem> items = [] {
    std::vector<MenuItem> made{{ResumeLine, "Resume"}};
    for (const SettingEntry& entry : settingsTable()) {
      if (entry.label != nullptr) {
        made.push_back({entry.name, entry.label, &entry});
      }
    }
    made.push_back({ControlsLine, "Controls"});
    made.push_back({QuitLine, "Quit"});
    return made;
  }();
  return items;
}

std::string valueText(const SettingEntry& entry, PlayerSettings settings) {
  switch (entry.kind) {
    case SettingKind::Switch:
      return entry.on(settings) ? "on" : "off";
    case SettingKind::Whole:
      return std::to_string(entry.whole(settings)) + entry.unit;
    case SettingKind::Number:
      return numberText(entry.number(settings)) + entry.unit;
    // The file's choice name with its first letter raised, so "auto" shows as "Auto".
    case SettingKind::Choice: {
      // "Auto", "Low": the list's values read as words, not as the file's names.
      std::string name = settingText(entry, settings);
      name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      return name;
    }
    // Key entries fall through to the file's own text.
    case SettingKind::Key:
      break;
  }
  return settingText(entry, settings);
}

// Changes the setting one step (left or right) or flips it; what the game must do then.
MenuOutcome change(const SettingEntry& entry, int direction, PlayerSettings& settings) {
  // Returns before touching the settings: fullscreen is changed by the game flipping the window,
  // not here.
  if (entry.effect == SettingEffect::Window) {
    return MenuOutcome::ToggleFullscreen;
  }
  // The value is compared as text before and after, so a step that holds at an end (volume 100
  // stepped right) or a key line reports Nothing.
  const std::string before = settingText(entry, settings);
  switch (entry.kind) {
    case SettingKind::Switch:
      // A switch flips on left, right or Act alike.
      entry.on(settings) = !entry.on(settings);
      break;
    case SettingKind::Whole:
      entry.whole(settings) = entry.stepWhole(entry.whole(settings), direction);
      break;
    case SettingKind::Number:
      entry.number(settings) = entry.stepNumber(entry.number(settings), direction);
      break;
    case SettingKind::Choice: {
      // Left and right hold at the ends as the numbers do; Enter goes round.
      const int count = static_cast<int>(entry.choices.size());
      const int next = entry.chosen(settings) + (direction == 0 ? 1 : direction);
      // For four choices with the last one chosen, Act gives 4 % 4 = 0 and wraps to the first,
      // while Right gives clamp(4, 0, 3) = 3, which is unchanged and so reports Nothing.
      entry.choose(settings, direction == 0 ? next % count : std::clamp(next, 0, count - 1));
      break;
    }
    case SettingKind::Key:
      break;
  }
  if (settingText(entry, settings) == before) {
    return MenuOutcome::Nothing;
  }
  return entry.effect == SettingEffect::Sound ? MenuOutcome::SoundChanged : MenuOutcome::Changed;
}

}  // namespace

MenuOutcome SettingsMenu::handle(MenuInput input, PlayerSettings& settings) {
  const auto& items = menuItems();
  // Up and Down hold at the first and last lines, and never change a setting.
  if (input == MenuInput::Up || input == MenuInput::Down) {
    if (input == MenuInput::Up && chosenIndex > 0) {
      --chosenIndex;
    } else if (input == MenuInput::Down && chosenIndex + 1 < items.size()) {
      ++chosenIndex;
    }
    return MenuOutcome::Nothing;
  }
  const MenuItem& item = items[chosenIndex];
  if (item.setting != nullptr) {
    // Act reaches change with direction 0.
    const int direction = input == MenuInput::Left ? -1 : input == MenuInput::Right ? 1 : 0;
    return change(*item.setting, direction, settings);
  }
  // On the list's own lines only Act does anything; left and right there report Nothing.
  if (input != MenuInput::Act) {
    return MenuOutcome::Nothing;
  }
  if (item.name == ControlsLine) {
    return MenuOutcome::OpenControls;
  }
  // The only own line left by now is Quit.
  return item.name == ResumeLine ? MenuOutcome::Resume : MenuOutcome::Quit;
}

std::string SettingsMenu::chosen() const { return menuItems()[chosenIndex].name; }

std::vector<std::string> SettingsMenu::lines(const PlayerSettings& settings) const {
  std::vector<std::string> shown;
  const auto& items = menuItems();
  for (size_t i = 0; i < items.size(); ++i) {
    std::string text = items[i].label;
    if (items[i].setting != nullptr) {
      text += ": " + valueText(*items[i].setting, settings);
    }
    // Each setting line reads "Label: value"; the list's own lines show their label alone.
    shown.push_back(i == chosenIndex ? "> " + text + " <" : text);
  }
  return shown;
}
