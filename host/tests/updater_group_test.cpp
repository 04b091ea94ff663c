#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <sstream>

#include "config/semantic_version.hpp"
#include "groups/process_group.hpp"
#include "groups/updater/update_signature.hpp"
#include "groups/updater_group.hpp"
#include "loopback_https_server.hpp"
#include "test_support.hpp"

using namespace kesto;
using namespace std::chrono_literals;
using test_support::CannedResponse;

namespace {

const std::string kManifestPath = std::string("/update/linux/x86_64/") + test_support::kBuiltVersion;

// A version one minor step after the built one: what an update offers.
std::string newer_version() {
  const auto built = config::SemanticVersion::parse(test_support::kBuiltVersion).value();
  return std::to_string(built.major) + "." + std::to_string(built.minor + 1) + ".0";
}
constexpr const char* kDownloadPath = "/download/kesto-typing-tool";
constexpr std::uint64_t kChannel = 7;

constexpr const char* kPlatform = "linux-x86_64";

// Base64 of the Ed25519 signature of `bytes` with the test update key (fixtures/update-test-key.pem).
std::string sign_bytes(const std::string& bytes) {
  std::unique_ptr<FILE, decltype(&fclose)> file(fopen(KESTO_TEST_FIXTURES_DIR "/update-test-key.pem", "r"), &fclose);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr),
                                                          &EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char signature[64];
  std::size_t length = sizeof signature;
  EXPECT_EQ(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()), 1);
  EXPECT_EQ(EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(bytes.data()),
                           bytes.size()),
            1);
  unsigned char text[96];
  const int size = EVP_EncodeBlock(text, signature, static_cast<int>(length));
  return {reinterpret_cast<char*>(text), static_cast<std::size_t>(size)};
}

groups::updater::Sha256Digest sha256_of(const std::string& bytes) {
  groups::updater::Sha256Digest digest{};
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_sha256(), nullptr);
  return digest;
}

// The signature a release of `file` as `version` for `platform` carries.
std::string sign(const std::string& file, const std::string& version = newer_version(),
                 const std::string& platform = kPlatform) {
  return sign_bytes(groups::updater::update_statement(version, platform, sha256_of(file)));
}

// A new "program" large enough to arrive in several pieces.
std::string new_program() {
  std::string bytes = "#!new program\n";
  for (int i = 0; bytes.size() < std::size_t{200} * 1024; ++i) bytes += std::to_string(i * 7919) + "\n";
  return bytes;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(target_, std::ios::binary) << "old program";
    std::filesystem::permissions(target_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read);
  }

  // The real group with the test build's key and authority, installing into a temporary file.
  std::unique_ptr<shell::CommandRouter> router(groups::UpdaterOptions options = {}) {
    if (!options.endpoint) options.endpoint = server_.url("/update/{{target}}/{{arch}}/{{current_version}}");
    options.executable = target_;
    options.restart = [this] { ++restarts_; };
    auto router = std::make_unique<shell::CommandRouter>(test_support::app_context().capability, nullptr);
    router->add_group(std::make_unique<groups::UpdaterGroup>(std::move(options)));
    router->setup_groups(test_support::app_context());
    return router;
  }

  shell::Reply call(shell::CommandRouter& router, const std::string& command, Json args = Json::object()) {
    auto invocation = test_support::invocation("plugin:updater|" + command, std::move(args));
    invocation.send_to_channel = [this](std::uint64_t channel, const Json& message) {
      const auto staged = staged_bytes();
      std::lock_guard lock(mutex_);
      events_.push_back({{"channel", channel}, {"message", message}, {"staged", staged}});
    };
    return test_support::call(router, std::move(invocation));
  }

  void offer(const std::string& version, const std::string& signature, const std::string& notes = "Faster scoring") {
    const Json manifest{
        {"version", version},
        {"notes", notes},
        {"pub_date", "2026-11-30T10:00:00Z"},
        {"platforms", {{"linux-x86_64", {{"url", server_.url(kDownloadPath)}, {"signature", signature}}}}}};
    server_.serve(kManifestPath, {.status = 200, .body = manifest.dump()});
  }

  // Checks and answers the handle of the offered update.
  Json found_update(shell::CommandRouter& router) {
    const auto reply = call(router, "check", {{"timeout", 20000}});
    EXPECT_TRUE(reply.ok) << reply.value;
    EXPECT_TRUE(reply.value.is_object()) << reply.value;
    return reply.value.is_object() ? reply.value.at("rid") : Json(0);
  }

  Json events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

  // Bytes in files beside the executable: where the download is written while it arrives.
  std::uintmax_t staged_bytes() const {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      if (entry.path() != target_) total += entry.file_size();
    return total;
  }

  void expect_nothing_installed() {
    EXPECT_EQ(read_file(target_), "old program");
    EXPECT_EQ(restarts_, 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      EXPECT_EQ(entry.path(), target_) << "left behind: " << entry.path();
  }

  test_support::LoopbackHttpsServer server_;
  test_support::TempDir dir_;
  std::filesystem::path target_ = dir_.path() / "kesto-typing-tool";
  std::atomic<int> restarts_{0};
  std::mutex mutex_;
  Json events_ = Json::array();
};

}  // namespace

TEST(SemanticVersion, OrdersByPrecedence) {
  using Version = config::SemanticVersion;
  const std::vector<std::string> ascending = {"0.2.9",        "0.3.0-alpha",   "0.3.0-alpha.1", "0.3.0-alpha.beta",
                                              "0.3.0-beta.2", "0.3.0-beta.11", "0.3.0-rc.1",    "0.3.0",
                                              "0.3.1",        "0.10.0",        "1.0.0"};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    const auto lower = Version::parse(ascending[i]);
    const auto higher = Version::parse(ascending[i + 1]);
    ASSERT_TRUE(lower && higher) << ascending[i] << " / " << ascending[i + 1];
    EXPECT_LT(*lower, *higher) << ascending[i] << " < " << ascending[i + 1];
  }
  EXPECT_EQ(*Version::parse("0.3.0+build.5"), *Version::parse("0.3.0"));
}

TEST(SemanticVersion, RefusesWhatIsNotSemantic) {
  for (const char* text : {"", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.2.3-", "1.2.3-01", "1.2.3-a..b", "1.2.x",
                           " 1.2.3", "1.2.3+", "99999999999999999999.0.0"})
    EXPECT_FALSE(config::SemanticVersion::parse(text)) << '"' << text << '"';
}

TEST_F(UpdaterTest, CheckAnswersNothingUnlessTheServerOffersANewerVersion) {
  struct Case {
    const char* name;
    CannedResponse response;
  };
  const auto manifest_of = [&](const char* version) {
    return Json{{"version", version},
                {"platforms", {{"linux-x86_64", {{"url", server_.url(kDownloadPath)}, {"signature", "c2ln"}}}}}}
        .dump();
  };
  const Case cases[] = {
      {"no content", {.status = 204}},
      {"empty body", {.status = 200, .body = ""}},
      {"the installed version", {.status = 200, .body = manifest_of(test_support::kBuiltVersion)}},
      {"a downgrade", {.status = 200, .body = manifest_of("0.2.9")}},
      {"a pre-release of the installed version",
       {.status = 200, .body = manifest_of((std::string(test_support::kBuiltVersion) + "-rc.1").c_str())}},
  };
  auto updater = router();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.serve(kManifestPath, c.response);
    const auto reply = call(*updater, "check", {{"timeout", 20000}});
    EXPECT_TRUE(reply.ok) << reply.value;
    EXPECT_TRUE(reply.value.is_null()) << reply.value;
  }
  // The endpoint's placeholders were filled with this platform and the installed version.
  for (const auto& path : server_.requested_paths()) EXPECT_EQ(path, kManifestPath);
}

TEST_F(UpdaterTest, CheckDescribesANewerVersion) {
  offer(newer_version(), "c2ln", "Line one\nLine two");
  auto updater = router();
  const auto reply = call(*updater, "check", {{"timeout", 20000}});
  ASSERT_TRUE(reply.ok) << reply.value;
  EXPECT_TRUE(reply.value.at("rid").is_number_unsigned());
  EXPECT_EQ(reply.value.at("version"), newer_version());
  EXPECT_EQ(reply.value.at("currentVersion"), test_support::kBuiltVersion);
  EXPECT_EQ(reply.value.at("body"), "Line one\nLine two");
  EXPECT_EQ(reply.value.at("date"), "2026-11-30T10:00:00Z");
  // Each check hands out a handle of its own.
  EXPECT_NE(call(*updater, "check").value.at("rid"), reply.value.at("rid"));
}

TEST_F(UpdaterTest, CheckRefusesBadManifestsWithTheReason) {
  const std::string https_entry = R"({"url":")" + server_.url(kDownloadPath) + R"(","signature":"c2ln"})";
  const std::string huge_notes(std::size_t{2} * 1024 * 1024, 'n');
  struct Case {
    CannedResponse response;
    std::string error;
  };
  const Case cases[] = {
      {{.body = "<html>maintenance</html>"}, "the update manifest is not valid JSON: "},
      {{.body = "[\"0.4.0\"]"}, "the update manifest is not a JSON object"},
      {{.body = R"({"platforms":{"linux-x86_64":)" + https_entry + "}}"}, "the update manifest has no version"},
      {{.body = R"({"version":4,"platforms":{}})"}, "the update manifest's version is not text"},
      {{.body = R"({"version":"1.2","platforms":{"linux-x86_64":)" + https_entry + "}}"},
       "the update manifest's version \"1.2\" is not a semantic version"},
      {{.body = R"({"version":")" + newer_version() + R"(","platforms":{"windows-x86_64":)" + https_entry + "}}"},
       "the update manifest has no download for linux-x86_64"},
      {{.body = R"({"version":")" + newer_version() +
                R"(","platforms":{"linux-x86_64":{"url":"http://localhost/x","signature":"c2ln"}}})"},
       "the update manifest's linux-x86_64 entry's url is not an HTTPS address"},
      {{.body = R"({"version":")" + newer_version() + R"(","platforms":{"linux-x86_64":{"url":")" +
                server_.url(kDownloadPath) + "\"}}}"},
       "the update manifest's linux-x86_64 entry has no signature"},
      {{.body = R"({"version":")" + newer_version() + R"(","notes":")" + huge_notes + "\"}"},
       "the update manifest is larger than 1048576 bytes"},
      {{.body = R"({"version":")" + newer_version() + R"(","notes":")" + huge_notes + "\"}", .chunked = true},
       "the update manifest is larger than 1048576 bytes"},
      {{.status = 500, .body = "oops"}, "the update server answered with status 500"},
  };
  auto updater = router();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    server_.serve(kManifestPath, c.response);
    const auto reply = call(*updater, "check", {{"timeout", 20000}});
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.value.get<std::string>().starts_with(c.error)) << reply.value;
  }
}

TEST_F(UpdaterTest, CheckReportsUnreachableSlowAndUntrustedServers) {
  server_.serve(kManifestPath, {.status = 204, .delay = 3s});
  const auto port = std::to_string(test_support::unused_loopback_port());
  test_support::LoopbackHttpsServer other_name("127.0.0.2");
  struct Case {
    groups::UpdaterOptions options;
    Json timeout;
    std::string error;
  };
  const Case cases[] = {
      {{.endpoint = "https://localhost:" + port + "/update"}, 20000, "could not reach the update server: "},
      // Without the test authority the loopback certificate is not trusted.
      {{.ca_file = ""}, 20000, "could not reach the update server: SSL certificate problem"},
      // The certificate names localhost, 127.0.0.1 and ::1 only.
      {{.endpoint = other_name.url("/update")}, 20000, "could not reach the update server: SSL: "},
      {{.endpoint = "http://localhost:" + port + "/update"}, 20000, "the update endpoint is not an HTTPS address"},
      // Last: the server answers one connection at a time and this one keeps it busy.
      {{}, 300, "the update server did not answer within 300 ms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    auto updater = router(c.options);
    const auto started = std::chrono::steady_clock::now();
    const auto reply = call(*updater, "check", {{"timeout", c.timeout}});
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.value.get<std::string>().starts_with(c.error)) << reply.value;
  }
}

TEST_F(UpdaterTest, InstallsASignedUpdateWithProgressAndRestarts) {
  const std::string program = new_program();
  offer(newer_version(), sign(program));
  for (const bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "size unknown" : "size announced");
    std::ofstream(target_, std::ios::binary | std::ios::trunc) << "old program";
    server_.serve(kDownloadPath, {.body = program, .chunked = chunked});
    events_ = Json::array();
    restarts_ = 0;
    auto updater = router();
    const auto reply = call(*updater, "download_and_install", {{"rid", found_update(*updater)}, {"onEvent", kChannel}});
    ASSERT_TRUE(reply.ok) << reply.value;
    EXPECT_TRUE(reply.value.is_null());
    EXPECT_EQ(read_file(target_), program);
    EXPECT_TRUE((std::filesystem::status(target_).permissions() & std::filesystem::perms::owner_exec) !=
                std::filesystem::perms::none);
    EXPECT_EQ(restarts_, 1);

    const Json all = events();
    ASSERT_GE(all.size(), 4u) << all;
    EXPECT_EQ(all.front().at("message").at("event"), "Started");
    const Json& started = all.front().at("message").at("data");
    if (chunked)
      EXPECT_FALSE(started.contains("contentLength")) << started;
    else
      EXPECT_EQ(started.at("contentLength"), program.size());
    std::size_t received = 0;
    for (std::size_t i = 1; i + 1 < all.size(); ++i) {
      EXPECT_EQ(all[i].at("message").at("event"), "Progress") << all[i];
      received += all[i].at("message").at("data").at("chunkLength").get<std::size_t>();
      // What arrived is on disk beside the executable, not held in memory.
      EXPECT_EQ(all[i].at("staged"), received);
    }
    EXPECT_EQ(received, program.size());
    EXPECT_EQ(all.back().at("message"), Json({{"event", "Finished"}}));
    for (const auto& event : all) EXPECT_EQ(event.at("channel"), kChannel);
  }
}

TEST_F(UpdaterTest, RefusesBadDownloadsBeforeInstallingAnything) {
  const std::string program = new_program();
  struct Case {
    const char* name;
    std::string signature;
    CannedResponse download;
    std::string error;
  };
  const Case cases[] = {
      {"signed for other bytes",
       sign("another program"),
       {.body = program},
       "the update's signature does not match the downloaded file"},
      // A taken-over manifest server cannot offer an older signed release as a newer version.
      {"signed as another version",
       sign(program, "0.3.1"),
       {.body = program},
       "the update's signature does not match the downloaded file"},
      {"signed for another platform",
       sign(program, newer_version(), "windows-x86_64"),
       {.body = program},
       "the update's signature does not match the downloaded file"},
      {"a signature of the file's bytes alone",
       sign_bytes(program),
       {.body = program},
       "the update's signature does not match the downloaded file"},
      {"not a signature",
       "bm90IGEgc2lnbmF0dXJl",
       {.body = program},
       "the update's signature is not a base64 Ed25519 signature"},
      {"cut short",
       sign(program),
       {.body = program.substr(0, program.size() / 2), .announced_length = program.size()},
       "the download was cut short: "},
      // The client reads only what was announced, so the file is incomplete and its signature fails.
      {"larger than announced",
       sign(program),
       {.body = program + "extra", .announced_length = program.size() - 100},
       "the update's signature does not match the downloaded file"},
      {"missing", sign(program), {.status = 404, .body = "gone"}, "the download server answered with status 404"},
  };
  auto updater = router();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    offer(newer_version(), c.signature);
    server_.serve(kDownloadPath, c.download);
    const auto reply = call(*updater, "download_and_install", {{"rid", found_update(*updater)}, {"onEvent", kChannel}});
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.value.get<std::string>().starts_with(c.error)) << reply.value;
    expect_nothing_installed();
  }
}

TEST_F(UpdaterTest, GivesUpATransferThatStaysBelowOneKilobytePerSecond) {
  const std::string program = new_program();
  offer(newer_version(), sign(program));
  server_.serve(kDownloadPath, {.body = program, .bytes_per_second = 600});
  auto updater = router({.stall_window = 2s});
  const auto started = std::chrono::steady_clock::now();
  const auto reply = call(*updater, "download_and_install", {{"rid", found_update(*updater)}, {"onEvent", kChannel}});
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_FALSE(reply.ok);
  EXPECT_TRUE(reply.value.get<std::string>().starts_with("the download stalled: ")) << reply.value;
  expect_nothing_installed();
}

TEST(UpdateStatement, BindsTheDigestToVersionAndPlatform) {
  // The published form: release tooling builds exactly these bytes (README, "Publishing updates").
  EXPECT_EQ(groups::updater::update_statement("0.4.0-rc.1+7", "linux-x86_64", sha256_of("abc")),
            "kesto-typing-tool update\n"
            "version 0.4.0-rc.1+7\n"
            "platform linux-x86_64\n"
            "sha256 ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n");
}

TEST_F(UpdaterTest, AnEmptyKeyRefusesEveryDownload) {
  const std::string program = new_program();
  offer(newer_version(), sign(program));
  server_.serve(kDownloadPath, {.body = program});
  auto updater = router({.pubkey = ""});
  const auto rid = found_update(*updater);
  for (const char* command : {"download_and_install", "download"}) {
    SCOPED_TRACE(command);
    const auto reply = call(*updater, command, {{"rid", rid}, {"onEvent", kChannel}});
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.value, "no update public key is configured, so no update can be verified");
  }
  EXPECT_EQ(call(*updater, "install", {{"rid", rid}}).value, "the update has not been downloaded yet");
  expect_nothing_installed();
  for (const auto& path : server_.requested_paths()) EXPECT_NE(path, kDownloadPath);
}

TEST_F(UpdaterTest, DownloadThenInstallInstallsTheVerifiedFile) {
  const std::string program = new_program();
  offer(newer_version(), sign(program));
  server_.serve(kDownloadPath, {.body = program});
  auto updater = router();
  const auto rid = found_update(*updater);
  EXPECT_EQ(call(*updater, "install", {{"rid", rid}}).value, "the update has not been downloaded yet");
  const auto downloaded = call(*updater, "download", {{"rid", rid}, {"onEvent", kChannel}});
  ASSERT_TRUE(downloaded.ok) << downloaded.value;
  EXPECT_EQ(read_file(target_), "old program");
  EXPECT_EQ(restarts_, 0);
  const auto installed = call(*updater, "install", {{"rid", rid}});
  ASSERT_TRUE(installed.ok) << installed.value;
  EXPECT_EQ(read_file(target_), program);
  EXPECT_EQ(restarts_, 1);
}

TEST_F(UpdaterTest, RefusesUnknownHandlesAndChannels) {
  offer(newer_version(), sign("x"));
  auto updater = router();
  const auto rid = found_update(*updater);
  struct Case {
    Json args;
    std::string error;
  };
  const Case cases[] = {
      {{{"rid", 999}, {"onEvent", kChannel}}, "no update has the handle 999"},
      {{{"rid", rid}},
       "invalid args `onEvent` for command `plugin:updater|download_and_install`: command "
       "plugin:updater|download_and_install missing required key onEvent"},
      {{{"rid", rid}, {"onEvent", "__CHANNEL__:7"}},
       "invalid args `onEvent` for command `plugin:updater|download_and_install`: expected a whole number"},
      {{{"rid", -1}, {"onEvent", kChannel}},
       "invalid args `rid` for command `plugin:updater|download_and_install`: expected a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.dump());
    EXPECT_EQ(call(*updater, "download_and_install", c.args).value, c.error);
  }
  expect_nothing_installed();
}

namespace {

// The fetch helpers this test process has started and that still run.
std::vector<pid_t> running_fetch_helpers() {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ignored;
    if (std::filesystem::read_symlink(entry.path() / "exe", ignored) != KESTO_FETCH_HELPER) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid ...": the parent follows the name's closing parenthesis.
    std::istringstream after(line.substr(line.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0;
    after >> state >> parent;
    if (parent == ::getpid() && state != 'Z') found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

}  // namespace

TEST_F(UpdaterTest, AFetchHelperThatDiesMidDownloadFailsClearlyAndInstallsNothing) {
  const std::string program = new_program();
  offer(newer_version(), sign(program));
  server_.serve(kDownloadPath, {.body = program, .bytes_per_second = std::size_t{64} * 1024});
  auto updater = router();
  const auto rid = found_update(*updater);
  // Ends the helper once the first piece has arrived, while the rest is still on its way.
  std::atomic<int> killed{0};
  auto invocation =
      test_support::invocation("plugin:updater|download_and_install", {{"rid", rid}, {"onEvent", kChannel}});
  invocation.send_to_channel = [&](std::uint64_t, const Json& message) {
    if (message.at("event") != "Progress" || killed > 0) return;
    for (const pid_t pid : running_fetch_helpers())
      if (::kill(pid, SIGKILL) == 0) ++killed;
  };
  const auto reply = test_support::call(*updater, std::move(invocation));
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.value,
            "the download failed: the update helper stopped before the transfer finished (killed by signal 9)");
  expect_nothing_installed();
  EXPECT_TRUE(running_fetch_helpers().empty());
}

TEST_F(UpdaterTest, EveryTransferRunsInTheFetchHelperBesideTheProgram) {
  // Through a helper that is missing, the check fails with the reason and no transfer is made.
  auto without = router({.fetch_helper = dir_.path() / "no-such-helper"});
  const auto reply = call(*without, "check", {{"timeout", 20000}});
  EXPECT_FALSE(reply.ok);
  EXPECT_TRUE(reply.value.get<std::string>().starts_with("the update check failed: could not start the update helper "))
      << reply.value;
  EXPECT_TRUE(server_.requested_paths().empty());
  // The program's own helper: the build's, beside this test program.
  offer(newer_version(), "c2ln");
  auto updater = router();
  found_update(*updater);
  EXPECT_EQ(server_.requested_paths().size(), 1u);
  EXPECT_EQ(std::filesystem::path(KESTO_FETCH_HELPER).parent_path(), groups::started_executable().parent_path());
}
