// The floor for the bridge benchmark: a bare WebKitGTK window whose page calls a script message handler with reply
// that answers at once on the main thread, the road the program's JSON calls take, with no work behind it: the
// answer is the promise's error text, no script value. window.__KESTO_HOST__.invoke(command, args) resolves with the
// call's own text. Not part of the program.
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
                     gchar* text = jsc_value_to_string(message);
                     if (delay == 0) {
                       webkit_script_message_reply_return_error_message(reply, text);
                       g_free(text);
                       return TRUE;
                     }
                     struct Pending {
                       WebKitScriptMessageReply* reply;
                       gchar* text;
                     };
                     g_timeout_add_full(
                         G_PRIORITY_DEFAULT, delay,
                         [](gpointer data) -> gboolean {
                           auto* pending = static_cast<Pending*>(data);
                           webkit_script_message_reply_return_error_message(pending->reply, pending->text);
                           webkit_script_message_reply_unref(pending->reply);
                           g_free(pending->text);
                           delete pending;
                           return G_SOURCE_REMOVE;
                         },
                         new Pending{webkit_script_message_reply_ref(reply), text}, nullptr);
                     return TRUE;
                   }),
                   nullptr);
  floor_window::show({"echo", "echo-window",
                      "<!doctype html><title>echo</title><p>Echo</p><script>window.__KESTO_HOST__ = { invoke: "
                      "(command, args) => window.webkit.messageHandlers.echo.postMessage(JSON.stringify({ command, "
                      "args })).then((text) => text, (error) => error.message) };</script>"},
                     scripts);
}
