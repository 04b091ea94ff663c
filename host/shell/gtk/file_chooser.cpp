#include "shell/gtk/file_chooser.hpp"

namespace kesto::shell {

void add_extension_filter(GtkFileChooser* chooser, const std::string& name,
                          const std::vector<std::string>& extensions) {
  if (extensions.empty()) return;
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, name.c_str());
  for (const auto& extension : extensions) gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
  gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
}

}  // namespace kesto::shell
