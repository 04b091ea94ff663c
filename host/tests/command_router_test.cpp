/*
 * Tests the command router and the grant table it checks against. Tables are shared through the
 * test app context. `make_router` builds a router with a handler for the test's own command and
 * the app group; each test then checks one rule. Rules cover grant counts and window and content
 * limits, the opener's URL scope, the ACL refusal text, the fallback to the own-command handler
 * and group answers. Together they show a remote caller is refused before any command, own or
 * unknown, is looked up.
 */
#include <gtest/gtest.h>

#include "groups/app_group.hpp"
#include "test_support.hpp"

using namespace kesto;
using test_support::call;
using test_support::invocation;

namespace {

// The own-command handler answers only "own_echo" and returns false for anything else, so the
// router goes on to reply "not found".
std::unique_ptr<shell::CommandRouter> make_router() {
  auto router = std::make_unique<shell::CommandRouter>(test_support::app_context().capability,
                                                       [](const shell::Invocation& c, const shell::Responder& r) {
                                                         if (c.command != "own_echo") return false;
                                                         // `string_arg` fails the call when "text" is missing
                                                         // or not a string. The router turns that into an
                                                         // error naming the argument or the command.
                                                         r(shell::Reply::success(shell::string_arg(c, "text")));
                                                         return true;
                                                       });
  router->add_group(std::make_unique<groups::AppGroup>());
  router->setup_groups(test_support::app_context());
  return router;
}

}  // namespace

TEST(Grants, TableHoldsTheGrantedCommandsAndDoubleGrants) {
  const auto& capability = *test_support::app_context().capability;
  // Both counts are pinned, so adding or dropping any command or grant fails this test. 132 grants
  // over 129 commands is where the double grants show.
  EXPECT_EQ(capability.command_count(), 129u);
  EXPECT_EQ(capability.grant_count(), 132u);
  using config::ContentKind;
  for (const char* granted :
       {"plugin:sql|load", "plugin:sql|execute", "plugin:sql|batch", "plugin:fs|write_file", "plugin:dialog|save",
        "plugin:dialog|open", "plugin:centre|list", "plugin:password|hash", "plugin:password|verify",
        "plugin:window|title", "plugin:process|restart", "plugin:updater|download_and_install"})
    EXPECT_TRUE(capability.allows(granted, "main", ContentKind::local)) << granted;
  for (const char* refused : {"plugin:fs|read_file", "plugin:window|set_title", "plugin:process|exit",
                              "plugin:centre|read_file", "plugin:opener|open_path", "plugin:app|app_hide"})
    EXPECT_FALSE(capability.allows(refused, "main", ContentKind::local)) << refused;
  // The same command is refused for a window label other than "main" and for remote content.
  EXPECT_FALSE(capability.allows("plugin:sql|load", "other", ContentKind::local));
  EXPECT_FALSE(capability.allows("plugin:sql|load", "main", ContentKind::remote));
}

TEST(Grants, OpenerScopeAdmitsOnlyWebMailAndPhoneAddresses) {
  const auto& capability = *test_support::app_context().capability;
  for (const char* url : {"https://example.org", "http://x", "mailto:a@b.c", "tel:+911234"})
    EXPECT_TRUE(capability.opener_allows_url(url)) << url;
  // "httpx" is refused though it starts with "http", so the scheme must match whole, not by
  // prefix.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "httpx://y"})
    EXPECT_FALSE(capability.opener_allows_url(url)) << url;
}

TEST(Router, RefusesUngrantedCallsWithTheAclText) {
  auto router = make_router();
  const auto reply = call(*router, invocation("plugin:fs|read_file"));
  EXPECT_FALSE(reply.ok);
  // The refusal text is fixed word for word.
  EXPECT_EQ(reply.value, "Command plugin:fs|read_file not allowed by ACL");

  auto remote = invocation("plugin:app|version");
  remote.content = config::ContentKind::remote;
  // A granted command is still refused when it comes from remote content.
  EXPECT_EQ(call(*router, remote).value, "Command plugin:app|version not allowed by ACL");
}

TEST(Router, OwnCommandsNeedNoGrantAndUnknownNamesAreNotFound) {
  auto router = make_router();
  EXPECT_EQ(call(*router, invocation("own_echo", {{"text", "hi"}})).value, "hi");
  const auto missing_arg = call(*router, invocation("own_echo"));
  EXPECT_FALSE(missing_arg.ok);
  EXPECT_NE(missing_arg.value.get<std::string>().find("`text`"), std::string::npos);
  const auto wrong_type = call(*router, invocation("own_echo", {{"text", 5}}));
  EXPECT_FALSE(wrong_type.ok);
  EXPECT_NE(wrong_type.value.get<std::string>().find("own_echo"), std::string::npos);
  // Names are matched case-sensitively: "Own_echo" falls through to "not found".
  EXPECT_EQ(call(*router, invocation("Own_echo")).value, "command Own_echo not found");
  // Granted but not provided here: answered, not crashed.
  EXPECT_EQ(call(*router, invocation("plugin:menu|new")).value, "command plugin:menu|new not found");
}

TEST(Router, GroupCommandsAnswerFromTheirGroup) {
  auto router = make_router();
  // The version reply must equal the version the build recorded.
  EXPECT_EQ(call(*router, invocation("plugin:app|version")).value, test_support::kBuiltVersion);
  EXPECT_EQ(call(*router, invocation("plugin:app|identifier")).value, "com.kestotypingtool.app");
}

TEST(Router, RemoteContentMayNotCallTheOwnCommandsEither) {
  auto router = make_router();
  // Even the own command, and a name nothing provides, get the ACL refusal rather than running or
  // "not found". The remote check comes before any lookup.
  for (const char* command : {"own_echo", "prepare_backup_target", "no_such_command"}) {
    auto remote = invocation(command, {{"text", "hi"}, {"path", "/tmp/x.db"}});
    remote.content = config::ContentKind::remote;
    const auto reply = call(*router, remote);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.value, std::string("Command ") + command + " not allowed by ACL");
  }
}
