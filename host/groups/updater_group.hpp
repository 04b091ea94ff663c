#pragma once
// The `updater` group: looks for a newer version of the program on the update server, downloads it,
// verifies its signature and replaces the running executable.
//
// The transfers themselves run in a short-lived helper program (host/fetcher) that hands back what it receives;
// the size limits, the signature and the install are all checked and done here.
//
// Commands (arguments are the JSON body of the call; unknown keys are ignored):
//
//   plugin:updater|check  { timeout?: number }
//     `timeout` in milliseconds for the whole request (default 20000).
//     GETs the configured endpoint with {{target}} = "linux", {{arch}} = "x86_64" and
//     {{current_version}} = the installed version filled in; HTTPS only, certificates and host names verified.
//     Answers null when the server answers 204 or an empty body, or offers a version that is not newer than
//     the installed one (never a downgrade). Otherwise answers the update's description:
//       { rid: number,             // handle for download / install / download_and_install
//         currentVersion: string,  // "0.3.0"
//         version: string,         // "0.4.0"
//         date: string | null,     // the manifest's pub_date, unchanged
//         body: string | null }    // the release notes
//     Fails with a plain reason the page prefixes with "Could not check for updates: ", e.g.
//     "the update server did not answer within 20000 ms", "could not reach the update server: ...",
//     "the update server answered with status 500", "the update manifest is not valid JSON: ...",
//     "the update manifest has no version", "the update manifest's version \"x\" is not a semantic version",
//     "the update manifest is larger than 1048576 bytes".
//
//   plugin:updater|download_and_install  { rid: number, onEvent: number }
//     Downloads the update of handle `rid` into a temporary file beside the executable, sending progress on
//     channel `onEvent` (below), verifies its signed statement (version, platform and SHA-256 of the file)
//     against the configured public key, renames the file over the program's executable and restarts the
//     program; so on success the call never answers (a new process takes over). Fails with a plain reason
//     the page prefixes with "The update could not be installed: ", e.g. "no update public key is
//     configured, so no update can be verified", "the update's signature does not match",
//     "the download was cut short: ...", "the download stalled: ...". A transfer that stays below 1 KB/s
//     for 30 s is given up. Nothing is installed unless the signature matched.
//
//   plugin:updater|download  { rid: number, onEvent: number }
//     The download and the signature test alone; the verified file is kept with the handle. Answers null.
//   plugin:updater|install  { rid: number }
//     Installs a file that `download` verified, then restarts. Fails when nothing was downloaded.
//
// Progress events. `onEvent` is a channel id chosen by the page: a whole number 0..2^53-1. The page registers
// a function under it before the call, `window.__KESTO_HOST__.channels[id] = (message) => ...`, and removes
// it when the call settles. The host calls that function once per event, in order, on the page's main thread:
//     { event: "Started",  data: { contentLength?: number } }   // missing when the server gives no size
//     { event: "Progress", data: { chunkLength: number } }      // bytes received since the last event
//     { event: "Finished" }                                     // download complete, before verification
// In the program the host delivers them by evaluating a script in the web view (shell/gtk/event_channel.hpp);
// messages for a channel the page has not registered are dropped. The test bridge (tools/test_bridge.cpp)
// writes each event as an extra line on standard output, before the call's answer line:
//     {"channel": <id>, "event": { "event": "Progress", "data": { "chunkLength": 16384 } }}
//
// Manifest and signature formats: README, "Publishing updates".
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "groups/command_group.hpp"
#include "groups/updater/https_get.hpp"
#include "groups/updater/staged_executable.hpp"
#include "shell/line_process.hpp"

namespace kesto::groups {

// What the group installs into and how it restarts; tests replace both.
struct UpdaterOptions {
  std::filesystem::path executable;       // the program's file, recorded at start-up (started_executable)
  std::function<void()> restart;          // empty: restart_process(executable)
  std::optional<std::string> endpoint;    // unset: the configuration's endpoint
  std::optional<std::string> pubkey;      // unset: the configuration's key (base64 of the raw Ed25519 key)
  std::optional<std::string> ca_file;     // unset: the build's extra certificate authority
  std::chrono::seconds stall_window{30};  // how long a transfer may stay below 1 KB/s
  // The program that makes the transfers; unset: kesto-fetch-update beside the running program, written there
  // from the copy this program carries when missing or different (updater/fetch_helper_file.hpp).
  std::optional<std::filesystem::path> fetch_helper;
  shell::StartLineProcess start_process;  // empty: shell::start_line_process
};

// The program's own settings: the configuration's endpoint and key, installing over `executable`.
inline UpdaterOptions updater_options_for(std::filesystem::path executable) {
  UpdaterOptions options;
  options.executable = std::move(executable);
  return options;
}

class UpdaterGroup : public CommandGroup {
 public:
  explicit UpdaterGroup(UpdaterOptions options = {});
  ~UpdaterGroup() override;

  void setup(const config::AppContext& context) override;

 private:
  struct Pending;
  Json check(const Invocation& call);
  std::shared_ptr<Pending> pending(const Invocation& call);
  std::unique_ptr<updater::StagedExecutable> download(const Invocation& call, const Pending& update);
  void install(updater::StagedExecutable& file);
  updater::FetchHelper fetch_helper() const;

  UpdaterOptions options_;
  std::string endpoint_;
  std::string pubkey_;
  std::string ca_file_;
  std::string current_version_;
  std::filesystem::path program_folder_;  // the running program's, recorded at start-up
  std::mutex mutex_;
  std::uint64_t next_rid_ = 1;
  std::map<std::uint64_t, std::shared_ptr<Pending>> updates_;
};

}  // namespace kesto::groups
