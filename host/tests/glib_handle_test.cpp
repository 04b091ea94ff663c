#include <gtest/gtest.h>

#include <thread>

#include "shell/gtk/glib_handle.hpp"

using namespace kesto;

namespace {

struct Finalised {
  bool done = false;
  std::thread::id on;
};

GObject* watched_object(Finalised& finalised) {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  g_object_weak_ref(
      object,
      [](gpointer data, GObject*) {
        auto* seen = static_cast<Finalised*>(data);
        seen->done = true;
        seen->on = std::this_thread::get_id();
      },
      &finalised);
  return object;
}

}  // namespace

TEST(GlibHandles, CopiesTakeReferencesAndTheLastHandleFreesTheObject) {
  Finalised finalised;
  GObject* object = watched_object(finalised);
  {
    auto first = shell::ObjectRef<GObject>::adopt(object);
    {
      const auto copy = first;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
      EXPECT_EQ(object->ref_count, 2u);
    }
    EXPECT_EQ(object->ref_count, 1u);
    auto moved = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
    EXPECT_EQ(moved.get(), object);
    EXPECT_EQ(object->ref_count, 1u);
    auto borrowed = shell::ObjectRef<GObject>::borrow(object);
    EXPECT_EQ(object->ref_count, 2u);
  }
  EXPECT_TRUE(finalised.done);
}

TEST(GlibHandles, OwnedHandlesReleaseOnceAndFillOutParameters) {
  shell::ErrorHandle error;
  shell::TextHandle contents;
  EXPECT_FALSE(g_file_get_contents("/nonexistent/kesto", contents.out(), nullptr, error.out()));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, G_FILE_ERROR);
  shell::TextHandle text(g_strdup("kept"));
  shell::TextHandle moved = std::move(text);
  EXPECT_STREQ(moved.get(), "kept");
}

TEST(GlibHandles, AReferenceDroppedOnAWorkerIsFreedOnTheMainLoop) {
  ASSERT_TRUE(g_main_context_acquire(nullptr));  // this thread plays the main loop
  Finalised finalised;
  auto handle = shell::MainLoopRef<GObject>::adopt(watched_object(finalised));
  std::thread worker([handle = std::move(handle)]() mutable { handle = {}; });
  worker.join();
  EXPECT_FALSE(finalised.done);
  while (!finalised.done) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(finalised.on, std::this_thread::get_id());
  g_main_context_release(nullptr);
}
