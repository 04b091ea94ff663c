/*
 * Runs a table of key presses through shell::shortcut_for, each with its Control and Alt state and
 * the shortcut it must give.
 */
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "shell/gtk/view_keys.hpp"

using namespace kesto;
using shell::Shortcut;

TEST(Shortcuts, ReloadAndPrintKeys) {
  struct Case {
    unsigned keyval;
    bool control, alt;
    Shortcut expected;
  };
  // F5 reloads with or without Control, and Control with r or p in either case reloads or prints;
  // adding Alt or leaving out Control gives none.
  const Case cases[] = {
      {GDK_KEY_F5, false, false, Shortcut::reload}, {GDK_KEY_F5, true, false, Shortcut::reload},
      {GDK_KEY_r, true, false, Shortcut::reload},   {GDK_KEY_R, true, false, Shortcut::reload},
      {GDK_KEY_p, true, false, Shortcut::print},    {GDK_KEY_P, true, false, Shortcut::print},
      {GDK_KEY_r, false, false, Shortcut::none},    {GDK_KEY_p, false, false, Shortcut::none},
      {GDK_KEY_r, true, true, Shortcut::none},      {GDK_KEY_F5, false, true, Shortcut::none},
      {GDK_KEY_plus, true, false, Shortcut::none},  {GDK_KEY_F4, false, false, Shortcut::none},
  };
  for (const auto& [keyval, control, alt, expected] : cases)
    EXPECT_EQ(shell::shortcut_for(keyval, control, alt), expected) << keyval << " " << control << alt;
}
