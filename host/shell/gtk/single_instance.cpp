#include "shell/gtk/single_instance.hpp"

#include <cstdio>

namespace kesto::shell {

std::string instance_id_for(const std::filesystem::path& data_folder) {
  const std::string folder = data_folder.lexically_normal().string();
  TextHandle digest{g_compute_checksum_for_string(G_CHECKSUM_SHA256, folder.c_str(), -1)};
  // An element of a bus name may not start with a digit.
  return "com.kestotypingtool.app.f" + std::string(digest.get()).substr(0, 24);
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const std::filesystem::path& data_folder) {
  const std::string id = instance_id_for(data_folder);
  auto application = ObjectRef<GApplication>::adopt(g_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  ErrorHandle error;
  if (!g_application_register(application.get(), nullptr, error.out())) {
    // The bus refused the name for another reason: the lock still keeps a second writer out.
    std::fprintf(stderr, "single-instance registration failed: %s\n", error ? error->message : "unknown error");
    return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(application)));
  }
  if (g_application_get_is_remote(application.get())) {
    g_application_activate(application.get());
    // The activation is a bus message: it must leave before this copy ends.
    if (GDBusConnection* bus = g_application_get_dbus_connection(application.get()))
      g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    return nullptr;
  }
  std::unique_ptr<SingleInstance> instance(new SingleInstance(std::move(application)));
  g_signal_connect(instance->application_.get(), "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                     auto* owner = static_cast<SingleInstance*>(self);
                     if (owner->activate_) owner->activate_();
                   }),
                   instance.get());
  return instance;
}

void SingleInstance::on_activate(std::function<void()> activate) { activate_ = std::move(activate); }

void SingleInstance::on_session_end(std::function<void()> session_end) {
  session_ = SessionClient::join(g_application_get_dbus_connection(application_.get()),
                                 g_application_get_application_id(application_.get()), std::move(session_end));
}

}  // namespace kesto::shell
