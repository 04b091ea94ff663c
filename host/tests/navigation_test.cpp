#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "shell/navigation.hpp"

using namespace kesto;
using shell::NavigationVerdict;
using shell::Shortcut;

TEST(Navigation, OnlyTheProgramsOwnPagesLoad) {
  for (const char* uri : {"kesto://localhost", "kesto://localhost/", "kesto://localhost/reports?test=2",
                          "kesto://localhost/#top", "kesto://localhost/candidate/login"}) {
    EXPECT_EQ(shell::decide_navigation(uri, false), NavigationVerdict::load) << uri;
    EXPECT_EQ(shell::decide_navigation(uri, true), NavigationVerdict::load) << uri;
  }
  for (const char* uri : {"file:///home/typist/answer.txt", "data:text/html,<p>x", "about:blank",
                          "blob:kesto://localhost/1", "kesto://localhost.example.org/", "kesto://localhostx/",
                          "kesto://other/", "ipc://localhost/x", "javascript:alert(1)", "ftp://example.org/", ""}) {
    EXPECT_EQ(shell::decide_navigation(uri, false), NavigationVerdict::refuse) << uri;
    EXPECT_EQ(shell::decide_navigation(uri, true), NavigationVerdict::refuse) << uri;
  }
}

TEST(Navigation, WebMailAndPhoneAddressesAUserClickedOpenOutside) {
  for (const char* uri : {"https://example.org/help", "http://example.org", "mailto:office@example.org",
                          "tel:+911234567890", "HTTPS://EXAMPLE.ORG"}) {
    EXPECT_EQ(shell::decide_navigation(uri, true), NavigationVerdict::open_outside) << uri;
    // Typed or scripted without a click: refused, the system is not asked.
    EXPECT_EQ(shell::decide_navigation(uri, false), NavigationVerdict::refuse) << uri;
  }
}

TEST(Shortcuts, ReloadAndPrintKeys) {
  struct Case {
    unsigned keyval;
    bool control, alt;
    Shortcut expected;
  };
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
