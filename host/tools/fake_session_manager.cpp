// A desktop session manager for end-to-end tests, on the session bus the test gives it: programs register with it
// as GNOME's does, and a line on standard input ends the session. Prints one line per event on standard output:
// "ready", "registered <app id>", "inhibited <reason>", "response <yes|no>".
#include <gio/gio.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Introspection data for the manager object: the methods programs call to register, inhibit and
// ask about inhibition, all of them answered by on_manager_call.
constexpr const char* kManagerXml = R"XML(<node>
  <interface name="org.gnome.SessionManager">
    <method name="RegisterClient">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="o" direction="out"/>
    </method>
    <method name="UnregisterClient"><arg type="o" direction="in"/></method>
    <method name="Inhibit">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="u" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="Uninhibit"><arg type="u" direction="in"/></method>
    <method name="IsInhibited"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
  </interface>
</node>)XML";

// Interface of the one client object every registered program is pointed at; EndSessionResponse
// comes back to on_client_call, and QueryEndSession is the signal on_input sends.
constexpr const char* kClientXml = R"XML(<node>
  <interface name="org.gnome.SessionManager.ClientPrivate">
    <method name="EndSessionResponse"><arg type="b" direction="in"/><arg type="s" direction="in"/></method>
    <signal name="QueryEndSession"><arg type="u"/></signal>
    <signal name="EndSession"><arg type="u"/></signal>
    <signal name="CancelEndSession"/>
    <signal name="Stop"/>
  </interface>
</node>)XML";

constexpr const char* kClientPath = "/org/gnome/SessionManager/Client1";

// Shared by all callbacks through their user data; main owns it for the whole run.
struct State {
  GDBusConnection* bus = nullptr;
  std::vector<std::string> clients;  // the registered programs' unique bus names
};

// Flushes after each line because standard output to a pipe is block-buffered, and the test reads
// events as they happen.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void on_manager_call(GDBusConnection*, const char* sender, const char*, const char*, const char* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* state = static_cast<State*>(data);
  const std::string name = method;
  // Each registration appends the caller's unique bus name, so a program that registers twice gets
  // the end-of-session query twice; every caller is given the same client path.
  if (name == "RegisterClient") {
    const char* app_id = nullptr;
    const char* startup_id = nullptr;
    g_variant_get(parameters, "(&s&s)", &app_id, &startup_id);
    state->clients.emplace_back(sender);
    say(std::string("registered ") + app_id);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kClientPath));
  } else if (name == "Inhibit") {
    const char* app_id = nullptr;
    guint32 toplevel = 0;
    const char* reason = nullptr;
    guint32 flags = 0;
    // Only the reason is reported; every inhibition gets cookie 1 and nothing is kept, so
    // IsInhibited below always answers false.
    g_variant_get(parameters, "(&su&su)", &app_id, &toplevel, &reason, &flags);
    say(std::string("inhibited ") + reason);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1U));
  } else if (name == "IsInhibited") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
  } else {
    // UnregisterClient and Uninhibit reply with no value and change nothing.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

void on_client_call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* parameters,
                    GDBusMethodInvocation* invocation, gpointer) {
  // All clients share one object path, so the printed answer does not say which program sent it.
  if (std::string(method) == "EndSessionResponse") {
    gboolean ok = FALSE;
    const char* reason = nullptr;
    g_variant_get(parameters, "(b&s)", &ok, &reason);
    say(std::string("response ") + (ok ? "yes" : "no"));
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

// A line on standard input asks every registered program whether the session may end, as a logout does.
gboolean on_input(GIOChannel* channel, GIOCondition, gpointer data) {
  auto* state = static_cast<State*>(data);
  char* line = nullptr;
  // At end of input, or on any status other than normal, the watch is dropped while the main loop
  // keeps running.
  if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) return G_SOURCE_REMOVE;
  g_free(line);
  for (const auto& client : state->clients) {
    // Sent to one destination at a time, so only registered programs receive the query.
    g_dbus_connection_emit_signal(state->bus, client.c_str(), kClientPath, "org.gnome.SessionManager.ClientPrivate",
                                  "QueryEndSession", g_variant_new("(u)", 0U), nullptr);
  }
  // Flushes so the signals leave before the next line is read.
  g_dbus_connection_flush_sync(state->bus, nullptr, nullptr);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  State state;
  GError* error = nullptr;
  state.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!state.bus) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* manager = g_dbus_node_info_new_for_xml(kManagerXml, nullptr);
  GDBusNodeInfo* client = g_dbus_node_info_new_for_xml(kClientXml, nullptr);
  const GDBusInterfaceVTable manager_calls{on_manager_call, nullptr, nullptr, {}};
  const GDBusInterfaceVTable client_calls{on_client_call, nullptr, nullptr, {}};
  // Both objects are exported before the name is requested, so a program that finds the name can
  // call them at once.
  g_dbus_connection_register_object(state.bus, "/org/gnome/SessionManager", manager->interfaces[0], &manager_calls,
                                    &state, nullptr, nullptr);
  g_dbus_connection_register_object(state.bus, kClientPath, client->interfaces[0], &client_calls, &state, nullptr,
                                    nullptr);
  // Taking the well-known name is what lets programs find this process as the session manager;
  // only an outright call failure ends the program.
  GVariant* owned =
      g_dbus_connection_call_sync(state.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "RequestName", g_variant_new("(su)", "org.gnome.SessionManager", 4U),
                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (!owned) {
    std::fprintf(stderr, "cannot own the session manager's name: %s\n", error->message);
    return 1;
  }
  g_variant_unref(owned);
  // Descriptor 0 is standard input.
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_input, &state);
  // Printed once the name is owned and input is watched, so the test can start programs only after
  // this line.
  say("ready");
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
