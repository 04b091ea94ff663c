#include "shell/gtk/session_client.hpp"

#include <cstdio>
#include <utility>

namespace kesto::shell {
namespace {

constexpr const char* kManagerName = "org.gnome.SessionManager";
constexpr const char* kManagerPath = "/org/gnome/SessionManager";
constexpr const char* kManagerInterface = "org.gnome.SessionManager";
constexpr const char* kClientInterface = "org.gnome.SessionManager.ClientPrivate";
// The session manager's flag for holding a logout (its Inhibit flags: 1 logout, 2 user switch, 4 suspend, 8 idle).
constexpr guint32 kInhibitLogout = 1;

using VariantHandle = GHandle<GVariant, g_variant_unref>;

// A reply is not needed: the session manager learns what it needs from the call itself.
void call_manager(GDBusConnection* bus, const char* path, const char* interface, const char* method,
                  GVariant* parameters, GCancellable* cancellable) {
  g_dbus_connection_call(bus, kManagerName, path, interface, method, parameters, nullptr,
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, cancellable, nullptr, nullptr);
}

}  // namespace

SessionClient::SessionClient(GDBusConnection* bus, std::string app_id, std::function<void()> ending)
    : bus_(ObjectRef<GDBusConnection>::borrow(bus)),
      cancellable_(ObjectRef<GCancellable>::adopt(g_cancellable_new())),
      app_id_(std::move(app_id)),
      ending_(std::move(ending)) {}

SessionClient::~SessionClient() {
  g_cancellable_cancel(cancellable_.get());
  if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

std::unique_ptr<SessionClient> SessionClient::join(GDBusConnection* bus, std::string app_id,
                                                   std::function<void()> ending) {
  if (bus == nullptr) return nullptr;
  std::unique_ptr<SessionClient> client(new SessionClient(bus, std::move(app_id), std::move(ending)));
  // The id a session manager gave when it started the program; programs started from here must not reuse it.
  const std::string startup_id = g_getenv("DESKTOP_AUTOSTART_ID") ? g_getenv("DESKTOP_AUTOSTART_ID") : "";
  g_unsetenv("DESKTOP_AUTOSTART_ID");
  g_dbus_connection_call(
      bus, kManagerName, kManagerPath, kManagerInterface, "RegisterClient",
      g_variant_new("(ss)", client->app_id_.c_str(), startup_id.c_str()), G_VARIANT_TYPE("(o)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, client->cancellable_.get(),
      [](GObject* source, GAsyncResult* result, gpointer self) {
        ErrorHandle error;
        VariantHandle reply{g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out())};
        if (!reply) {
          // Cancelled: the client is gone. No session manager on this bus: there is nothing to join.
          if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED) &&
              !g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) &&
              !g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
            std::fprintf(stderr, "the session manager refused the program: %s\n", error->message);
          return;
        }
        const char* path = nullptr;
        g_variant_get(reply.get(), "(&o)", &path);
        static_cast<SessionClient*>(self)->registered(path);
      },
      client.get());
  return client;
}

void SessionClient::registered(std::string client_path) {
  client_path_ = std::move(client_path);
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_.get(), kManagerName, kClientInterface, nullptr, client_path_.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const char*, const char*, const char*, const char* name, GVariant*, gpointer self) {
        static_cast<SessionClient*>(self)->signalled(name);
      },
      this, nullptr);
}

void SessionClient::signalled(std::string_view name) {
  if (name == "QueryEndSession") {
    // The hold goes out before the answer, so the session manager sees it when the answer lets the logout go on.
    hold_logout();
    answer_may_end();
    end_once();
  } else if (name == "EndSession") {
    answer_may_end();
    end_once();
  } else if (name == "Stop") {
    end_once();
  }
}

void SessionClient::hold_logout() {
  call_manager(bus_.get(), kManagerPath, kManagerInterface, "Inhibit",
               g_variant_new("(susu)", app_id_.c_str(), 0U, kSessionHoldReason, kInhibitLogout), cancellable_.get());
}

void SessionClient::answer_may_end() {
  call_manager(bus_.get(), client_path_.c_str(), kClientInterface, "EndSessionResponse",
               g_variant_new("(bs)", TRUE, ""), cancellable_.get());
}

void SessionClient::end_once() {
  if (std::exchange(ended_, true)) return;
  ending_();
}

}  // namespace kesto::shell
