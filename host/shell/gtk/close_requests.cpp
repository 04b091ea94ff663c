#include "shell/gtk/close_requests.hpp"

namespace kesto::shell {

CloseRequests::~CloseRequests() { disarm(); }

void CloseRequests::attach(std::function<void(Reason)> ask_page, std::function<void()> quit) {
  ask_page_ = std::move(ask_page);
  quit_ = std::move(quit);
}

void CloseRequests::request(Reason reason) {
  if (quitting_) return;
  if (pending_) {
    // A signal during a question on screen: no one may be there to answer it, so the page saves without asking.
    if (reason == Reason::signal && !signalled_) {
      signalled_ = true;
      arm();
      if (ask_page_) ask_page_(reason);
    }
    return;
  }
  pending_ = true;
  signalled_ = reason == Reason::signal;
  arm();
  if (ask_page_) ask_page_(reason);
}

bool CloseRequests::answer(std::string_view decision) {
  if (decision == "close") {
    quit();
  } else if (decision == "save") {
    // The bound runs from the request, or from the person's "Close" after a question: saving does not extend it.
    if (pending_ && bound_ == 0) arm();
  } else if (decision == "hold") {
    if (pending_ && !signalled_) disarm();
  } else if (decision == "keep") {
    if (!signalled_) {
      disarm();
      pending_ = false;
    }
  } else {
    return false;
  }
  return true;
}

void CloseRequests::arm() {
  disarm();
  bound_ = g_timeout_add(
      kSaveBoundMs,
      [](gpointer self) -> gboolean {
        auto* requests = static_cast<CloseRequests*>(self);
        requests->bound_ = 0;
        requests->quit();
        return G_SOURCE_REMOVE;
      },
      this);
}

void CloseRequests::disarm() {
  if (bound_ != 0) g_source_remove(bound_);
  bound_ = 0;
}

void CloseRequests::quit() {
  if (quitting_) return;
  quitting_ = true;
  disarm();
  if (quit_) quit_();
}

const char* close_request_script(CloseRequests::Reason reason) {
  return reason == CloseRequests::Reason::signal
             ? R"JS(window.dispatchEvent(new CustomEvent("kesto-close-request", { detail: "signal" }));)JS"
             : R"JS(window.dispatchEvent(new CustomEvent("kesto-close-request", { detail: "window" }));)JS";
}

}  // namespace kesto::shell
