// What the benchmarks' floor programs share: a bare WebKitGTK window showing one page served from a scheme of its
// own, with automation allowed so the same driver measures it as it measures the program. Not part of the program.
#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>

namespace floor_window {

struct Page {
  const char* scheme;
  const char* app_name;  // what the driver's session asks for
  const char* html;
};

inline WebKitWebView* view = nullptr;

// Serves `page` at <scheme>://localhost/ in a 1280 x 800 window and runs the main loop until it closes.
// `scripts` (may be null) becomes the view's user content manager.
inline void show(const Page& page, WebKitUserContentManager* scripts = nullptr) {
  static Page served = page;
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                        served.scheme);
  webkit_web_context_register_uri_scheme(
      context, served.scheme,
      [](WebKitURISchemeRequest* request, gpointer) {
        GInputStream* stream = g_memory_input_stream_new_from_data(served.html, std::strlen(served.html), nullptr);
        webkit_uri_scheme_request_finish(request, stream, std::strlen(served.html), "text/html");
        g_object_unref(stream);
      },
      nullptr, nullptr);
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
                     WebKitApplicationInfo* info = webkit_application_info_new();
                     webkit_application_info_set_name(info, served.app_name);
                     webkit_automation_session_set_application_info(session, info);
                     webkit_application_info_unref(info);
                     g_signal_connect(session, "create-web-view",
                                      G_CALLBACK(+[](WebKitAutomationSession*, gpointer) { return view; }), nullptr);
                   }),
                   nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  const gboolean automated = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  view = scripts ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                                scripts, "is-controlled-by-automation", automated, nullptr))
                 : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                "is-controlled-by-automation", automated, nullptr));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  const auto address = std::string(served.scheme) + "://localhost/";
  webkit_web_view_load_uri(view, address.c_str());
  gtk_widget_show_all(window);
  gtk_main();
}

}  // namespace floor_window
