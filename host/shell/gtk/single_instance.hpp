#pragma once
#include <gio/gio.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "shell/gtk/glib_handle.hpp"
#include "shell/gtk/session_client.hpp"

namespace kesto::shell {

// The application id for one data folder: copies on different data folders (tests run many at once) are separate
// programs, copies on the same folder are one.
std::string instance_id_for(const std::filesystem::path& data_folder);

// The platform's single-instance mechanism on the session bus: the first copy on a data folder becomes the primary
// one; a later copy activates it and ends. Without a session bus every copy is primary and the data folder's lock
// alone keeps a second writer out.
class SingleInstance {
 public:
  // The primary instance, or nothing when a running copy was activated in this one's place.
  static std::unique_ptr<SingleInstance> claim(const std::filesystem::path& data_folder);

  // Called on the main loop each time a later copy is started.
  void on_activate(std::function<void()> activate);
  // Called on the main loop, once, when the desktop session is about to end (a logout or shutdown).
  void on_session_end(std::function<void()> session_end);

 private:
  explicit SingleInstance(ObjectRef<GApplication> application) : application_(std::move(application)) {}
  ObjectRef<GApplication> application_;
  std::function<void()> activate_;
  std::unique_ptr<SessionClient> session_;
};

}  // namespace kesto::shell
