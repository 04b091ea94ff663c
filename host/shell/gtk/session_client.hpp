#pragma once
#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "shell/gtk/glib_handle.hpp"

namespace kesto::shell {

// What the session manager shows for the program while a logout waits for it.
inline constexpr const char* kSessionHoldReason = "Saving the typing test before the session ends";

// The program as a client of the desktop session manager on the session bus (the interface GNOME's session manager
// offers): when the session is about to end, by a logout or a shutdown, it holds the logout and calls `ending` once;
// the hold ends with the process. On a bus without a session manager nothing happens. Every call is asynchronous,
// so a slow or hung session manager never holds up the program itself.
class SessionClient {
 public:
  static std::unique_ptr<SessionClient> join(GDBusConnection* bus, std::string app_id, std::function<void()> ending);

  SessionClient(const SessionClient&) = delete;
  SessionClient& operator=(const SessionClient&) = delete;
  ~SessionClient();

 private:
  SessionClient(GDBusConnection* bus, std::string app_id, std::function<void()> ending);
  void registered(std::string client_path);
  void signalled(std::string_view name);
  void hold_logout();
  void answer_may_end();
  void end_once();

  ObjectRef<GDBusConnection> bus_;
  ObjectRef<GCancellable> cancellable_;
  std::string app_id_;
  std::string client_path_;
  std::function<void()> ending_;
  guint subscription_ = 0;
  bool ended_ = false;
};

}  // namespace kesto::shell
