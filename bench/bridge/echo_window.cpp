// The floor for the bridge benchmark: a bare WebKitGTK window whose page calls a script message handler with reply
// that answers at once on the main thread, the road the program's JSON calls take, with no work behind it.
// window.__KESTO_HOST__.invoke(command, args) resolves with the call's own text. Not part of the program.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>

static WebKitWebView* view = nullptr;

int main() {
  gtk_init(nullptr, nullptr);
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "echo");
  webkit_web_context_register_uri_scheme(
      context, "echo",
      [](WebKitURISchemeRequest* request, gpointer) {
        static const char page[] =
            "<!doctype html><title>echo</title><p>Echo</p><script>window.__KESTO_HOST__ = { invoke: (command, args) => "
            "window.webkit.messageHandlers.echo.postMessage(JSON.stringify({ command, args })) };</script>";
        GInputStream* stream = g_memory_input_stream_new_from_data(page, std::strlen(page), nullptr);
        webkit_uri_scheme_request_finish(request, stream, std::strlen(page), "text/html");
        g_object_unref(stream);
      },
      nullptr, nullptr);
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
                     WebKitApplicationInfo* info = webkit_application_info_new();
                     webkit_application_info_set_name(info, "echo-window");
                     webkit_automation_session_set_application_info(session, info);
                     webkit_application_info_unref(info);
                     g_signal_connect(session, "create-web-view",
                                      G_CALLBACK(+[](WebKitAutomationSession*, gpointer) { return view; }), nullptr);
                   }),
                   nullptr);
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
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", scripts,
                                      "is-controlled-by-automation", g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr,
                                      nullptr));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(view, "echo://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
}
