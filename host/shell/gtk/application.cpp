#include "shell/gtk/application.hpp"

#include <glib-unix.h>

#include <csignal>

namespace kesto::shell {

Application::Application(config::AppContext context, std::unique_ptr<CommandRouter> router, ObjectRef<GtkWindow> window,
                         std::shared_ptr<CloseRequests> close_requests)
    : context_(std::move(context)),
      router_(std::move(router)),
      window_(std::move(window)),
      close_requests_(std::move(close_requests)) {
  GtkWindow* window_widget = window_.get();
  const auto& config = config::main_window(context_.config);
  gtk_window_set_title(window_widget, config.title.c_str());
  gtk_window_set_default_size(window_widget, config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(window_widget, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window_widget, config.resizable);
  gtk_window_set_decorated(window_widget, config.decorations);
  if (config.center) gtk_window_set_position(window_widget, GTK_WIN_POS_CENTER);
  if (context_.default_window_icon) {
    auto loader = ObjectRef<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new());
    const auto& icon = *context_.default_window_icon;
    if (gdk_pixbuf_loader_write(loader.get(), icon.data(), icon.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr))
      gtk_window_set_icon(window_widget, gdk_pixbuf_loader_get_pixbuf(loader.get()));
  }
  g_signal_connect(window_widget, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  web_view_ = std::make_unique<WebView>(context_, *router_, &open_with_system_handler);
  gtk_container_add(GTK_CONTAINER(window_widget), web_view_->widget());
  web_view_->load_page();

  // A close, a logout's or shutdown's signal, or Ctrl+C first lets the page save what is being typed.
  close_requests_->attach(
      [this](CloseRequests::Reason reason) {
        const char* script = close_request_script(reason);
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(web_view_->widget()), script, -1, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
      },
      [this] { gtk_widget_destroy(GTK_WIDGET(window_.get())); });
  g_signal_connect(window_widget, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer requests) -> gboolean {
                     static_cast<CloseRequests*>(requests)->request(CloseRequests::Reason::window);
                     return TRUE;
                   }),
                   close_requests_.get());
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    signal_sources_.push_back(g_unix_signal_add(
        signal,
        [](gpointer requests) -> gboolean {
          static_cast<CloseRequests*>(requests)->request(CloseRequests::Reason::signal);
          return G_SOURCE_CONTINUE;
        },
        close_requests_.get()));
  }
}

Application::~Application() {
  for (const guint source : signal_sources_) g_source_remove(source);
}

void Application::present() { gtk_window_present(window_.get()); }

void Application::session_ending() { close_requests_->request(CloseRequests::Reason::signal); }

void Application::run() {
  if (config::main_window(context_.config).visible) gtk_widget_show_all(GTK_WIDGET(window_.get()));
  gtk_window_present(window_.get());
  gtk_main();
  // The page has answered its close request (or its time ran out): the databases close now, with their logs folded
  // back into the files.
  router_->shut_down_groups();
}

}  // namespace kesto::shell
