#include "shell/gtk/shared_memory_renderer.hpp"

#include <glib.h>

#include <string_view>

namespace kesto::shell {

bool wants_shared_memory_renderer(const char* compositing, const char* renderer) {
  if (renderer != nullptr) return false;  // the user's (or a test's) own choice
  // Unset, the program turns compositing off itself; WebKit reads any other value but "0" as off too.
  return compositing == nullptr || std::string_view(compositing) != "0";
}

void use_shared_memory_renderer_without_compositing() {
  // Without the compositor the DMA-BUF renderer only ever receives shared-memory buffers, yet it draws them through
  // a GL context and a window-sized texture of its own in this process. The shared-memory renderer draws the same
  // pixels with cairo: about 4 MB less at the main menu, and no GL drawing on drivers that show blank windows.
  if (wants_shared_memory_renderer(g_getenv("WEBKIT_DISABLE_COMPOSITING_MODE"),
                                   g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER")))
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

}  // namespace kesto::shell
