#include "shell/gtk/app_builder.hpp"

#include <gtk/gtk.h>

#include "groups/app_group.hpp"
#include "groups/path_group.hpp"
#include "groups/window_group.hpp"
#include "shell/gtk/application.hpp"
#include "shell/gtk/glib_handle.hpp"
#include "shell/gtk/main_thread.hpp"

namespace kesto::shell {

AppBuilder& AppBuilder::plugin(std::unique_ptr<groups::CommandGroup> group) {
  plugins_.push_back(std::move(group));
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(OwnCommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

std::vector<std::string> AppBuilder::plugin_names() const {
  std::vector<std::string> names;
  for (const auto& group : plugins_) names.push_back(group->name());
  return names;
}

std::unique_ptr<Application> AppBuilder::build(config::AppContext context) {
  if (!gtk_init_check(nullptr, nullptr))
    throw StartupError("failed to create the window runtime: cannot open the display");

  // GTK keeps toplevels alive on its own; the handle holds a reference of ours besides.
  auto window = sink_object(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
  auto close_requests = std::make_shared<CloseRequests>();
  // The page's answer to a close request belongs to the shell; every other own command to the program's handler.
  auto router = std::make_unique<CommandRouter>(
      context.capability,
      [close_requests, handler = std::move(handler_)](const Invocation& call, const Responder& respond) {
        if (call.command == kCloseAnswerCommand) {
          const bool known = close_requests->answer(string_arg(call, "decision"));
          respond(known ? Reply::success(nullptr) : Reply::failure("unknown close decision"));
          return true;
        }
        return handler && handler(call, respond);
      });
  for (auto& group : plugins_) router->add_group(std::move(group));
  plugins_.clear();
  router->add_group(std::make_unique<groups::AppGroup>());
  router->add_group(std::make_unique<groups::PathGroup>());
  router->add_group(std::make_unique<groups::WindowGroup>([window] {
    return invoke_on_main_thread([&window] {
      const gchar* title = gtk_window_get_title(window.get());
      return std::string(title ? title : "");
    });
  }));
  try {
    router->setup_groups(context);
  } catch (const std::exception& error) {
    throw StartupError(error.what());
  }
  return std::make_unique<Application>(std::move(context), std::move(router), window, std::move(close_requests));
}

}  // namespace kesto::shell
