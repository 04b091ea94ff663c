#pragma once
#include <glib-object.h>

#include <utility>

namespace kesto::shell {

// Sole owner of one C object, released with `Release` (g_free, g_error_free, ...). Move-only.
template <class T, auto Release>
class GHandle {
 public:
  GHandle() = default;
  explicit GHandle(T* owned) : ptr_(owned) {}
  GHandle(GHandle&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  GHandle& operator=(GHandle&& other) noexcept {
    reset(std::exchange(other.ptr_, nullptr));
    return *this;
  }
  GHandle(const GHandle&) = delete;
  GHandle& operator=(const GHandle&) = delete;
  ~GHandle() { reset(); }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // For C out-parameters such as GError**: drops what is held and lets the callee fill it.
  T** out() {
    reset();
    return &ptr_;
  }
  void reset(T* owned = nullptr) {
    if (T* old = std::exchange(ptr_, owned)) Release(old);
  }

 private:
  T* ptr_ = nullptr;
};

// A counted reference: a copy takes another reference, destruction drops one. Objects of the web view
// must be dropped on the main loop, so a handle that crosses threads is moved back there, not copied.
template <class T, auto Ref, auto Unref>
class GRef {
 public:
  GRef() = default;
  // Takes over a reference the caller owns (the result of a *_new function).
  static GRef adopt(T* owned) {
    GRef handle;
    handle.ptr_ = owned;
    return handle;
  }
  // Adds a reference of its own to an object the caller only borrows.
  static GRef borrow(T* borrowed) {
    if (borrowed) static_cast<void>(Ref(borrowed));
    return adopt(borrowed);
  }

  GRef(const GRef& other) : ptr_(other.ptr_) {
    if (ptr_) static_cast<void>(Ref(ptr_));
  }
  GRef(GRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  GRef& operator=(GRef other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~GRef() {
    if (ptr_) Unref(ptr_);
  }

  T* get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  T* ptr_ = nullptr;
};

namespace glib_detail {
inline void object_ref(gpointer object) { g_object_ref(object); }
inline void object_unref(gpointer object) { g_object_unref(object); }
}  // namespace glib_detail

// Drops a reference on the main loop, where objects of the web view must be finalised, whichever thread
// lets go of the handle.
template <class T, auto Unref>
void unref_on_main_loop(T* object) {
  if (g_main_context_is_owner(g_main_context_default())) {
    Unref(object);
    return;
  }
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        Unref(static_cast<T*>(data));
        return G_SOURCE_REMOVE;
      },
      object, nullptr);
}

template <class T>
using ObjectRef = GRef<T, glib_detail::object_ref, glib_detail::object_unref>;
// For objects of the web view that travel to worker threads with a call and back.
template <class T>
using MainLoopRef = GRef<T, glib_detail::object_ref, unref_on_main_loop<T, glib_detail::object_unref>>;
using BytesRef = GRef<GBytes, g_bytes_ref, g_bytes_unref>;
using ErrorHandle = GHandle<GError, g_error_free>;
using TextHandle = GHandle<gchar, g_free>;

// A GObject whose floating reference (widgets, filters) is sunk into the handle.
template <class T>
ObjectRef<T> sink_object(T* floating) {
  g_object_ref_sink(floating);
  return ObjectRef<T>::adopt(floating);
}

}  // namespace kesto::shell
