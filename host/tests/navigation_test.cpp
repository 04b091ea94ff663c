#include <gtest/gtest.h>

#include "shell/navigation.hpp"

using namespace kesto;
using shell::NavigationVerdict;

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
