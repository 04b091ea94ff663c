// The floor for the bridge benchmark: a bare WebKitGTK window whose page calls a script message handler with reply
// that answers at once on the main thread, the road the program's JSON calls take, with no work behind it.
// window.__KESTO_HOST__.invoke(command, args) resolves with the call's own text. Not part of the program.
#include <cstdlib>

#include "../floor_window.hpp"

int main() {
  gtk_init(nullptr, nullptr);
  WebKitUserContentManager* scripts = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(scripts, "echo", nullptr);
  g_signal_connect(scripts, "script-message-with-reply-received::echo",
                   G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer) -> gboolean {
                     // ECHO_DELAY_MS: answer that much later, from the main loop, as if work had been done.
                     static const guint delay = g_getenv("ECHO_DELAY_MS") ? atoi(g_getenv("ECHO_DELAY_MS")) : 0;
                     if (delay == 0) {
                       webkit_script_message_reply_return_value(reply, message);
                       return TRUE;
                     }
                     struct Pending {
                       WebKitScriptMessageReply* reply;
                       JSCValue* message;
                     };
                     g_timeout_add_full(
                         G_PRIORITY_DEFAULT, delay,
                         [](gpointer data) -> gboolean {
                           auto* pending = static_cast<Pending*>(data);
                           webkit_script_message_reply_return_value(pending->reply, pending->message);
                           webkit_script_message_reply_unref(pending->reply);
                           g_object_unref(pending->message);
                           delete pending;
                           return G_SOURCE_REMOVE;
                         },
                         new Pending{webkit_script_message_reply_ref(reply), JSC_VALUE(g_object_ref(message))},
                         nullptr);
                     return TRUE;
                   }),
                   nullptr);
  floor_window::show({"echo", "echo-window",
                      "<!doctype html><title>echo</title><p>Echo</p><script>window.__KESTO_HOST__ = { invoke: "
                      "(command, args) => window.webkit.messageHandlers.echo.postMessage(JSON.stringify({ command, "
                      "args })) };</script>"},
                     scripts);
}
