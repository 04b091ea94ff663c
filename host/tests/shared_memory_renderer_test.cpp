#include <gtest/gtest.h>

#include "shell/gtk/shared_memory_renderer.hpp"

using kesto::shell::wants_shared_memory_renderer;

TEST(SharedMemoryRenderer, AskedForOnlyWhileCompositingIsOffAndNobodyChoseARenderer) {
  struct Case {
    const char* compositing;  // WEBKIT_DISABLE_COMPOSITING_MODE
    const char* renderer;     // WEBKIT_DISABLE_DMABUF_RENDERER
    bool wanted;
  };
  for (const Case& c : {
           Case{nullptr, nullptr, true},                      // as shipped: the program turns compositing off
           Case{"1", nullptr, true},                          // as the tests run
           Case{"yes", nullptr, true},                        // WebKit reads anything but "0" as off
           Case{"0", nullptr, false},                         // compositing on: the GPU path needs DMA-BUF
           Case{nullptr, "0", false},                         // the user's own choice stands
           Case{"1", "0", false}, Case{nullptr, "1", false},  // already asked for: nothing to change
       }) {
    SCOPED_TRACE(std::string(c.compositing ? c.compositing : "unset") + " / " + (c.renderer ? c.renderer : "unset"));
    EXPECT_EQ(wants_shared_memory_renderer(c.compositing, c.renderer), c.wanted);
  }
}
