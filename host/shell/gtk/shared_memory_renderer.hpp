#pragma once

namespace kesto::shell {

// Has WebKit hand the page's frames to the window through shared memory alone while the GPU compositor is off, as
// the program ships. Call before the first web view; a choice already in the environment is left as it is.
void use_shared_memory_renderer_without_compositing();

// What the two WebKit variables come to: true when the shared-memory renderer should be asked for. `compositing`
// and `renderer` are the values of WEBKIT_DISABLE_COMPOSITING_MODE and WEBKIT_DISABLE_DMABUF_RENDERER (null: unset).
bool wants_shared_memory_renderer(const char* compositing, const char* renderer);

}  // namespace kesto::shell
