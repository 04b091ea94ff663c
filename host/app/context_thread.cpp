#include "app/context_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace kesto::app {
namespace {

struct ThreadJob {
  ContextFactory factory;
  config::EmbeddedAssets assets;
  std::optional<config::AppContext> result;
};

void* context_thread_main(void* data) {
  auto* job = static_cast<ThreadJob*>(data);
  pthread_setname_np(pthread_self(), kContextThreadName);
  try {
    job->result = job->factory(std::move(job->assets));
  } catch (...) {
    // Ends the process at once, without unwinding the waiting main thread.
    std::fputs("the generated application context failed during creation\n", stderr);
    std::_Exit(101);
  }
  return nullptr;
}

}  // namespace

config::AppContext run_context_thread(config::EmbeddedAssets assets) {
  return config::build_app_context(std::move(assets));
}

config::AppContext build_context_on_thread(config::EmbeddedAssets assets, ContextFactory factory,
                                           std::size_t stack_bytes) {
  ThreadJob job{std::move(factory), std::move(assets), std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int rc = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attributes, &context_thread_main, &job);
  pthread_attr_destroy(&attributes);
  if (rc != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(rc));
    std::exit(101);
  }
  pthread_join(thread, nullptr);
  return std::move(*job.result);
}

}  // namespace kesto::app
