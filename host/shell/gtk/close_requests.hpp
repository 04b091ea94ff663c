#pragma once
#include <glib.h>

#include <functional>
#include <string_view>

namespace kesto::shell {

// Turns a window close or an ending signal into a request to the page to save, and closes once the page says its
// save has landed, or after a bounded wait when the page does not answer or its save hangs.
//
// The page answers with one word: "hold" (it asks the user first: no bound while the question is open), "save"
// (saving now: the bound starts unless it already runs), "close" (done: close now) or "keep" (the user chose to
// stay).
class CloseRequests {
 public:
  enum class Reason { window, signal };

  static constexpr guint kSaveBoundMs = 3000;

  CloseRequests() = default;
  CloseRequests(const CloseRequests&) = delete;
  CloseRequests& operator=(const CloseRequests&) = delete;
  ~CloseRequests();

  // `ask_page` hands the request to the page; `quit` ends the program.
  void attach(std::function<void(Reason)> ask_page, std::function<void()> quit);
  void request(Reason reason);
  // False for a word that is none of the four.
  bool answer(std::string_view decision);

 private:
  void arm();
  void disarm();
  void quit();

  std::function<void(Reason)> ask_page_;
  std::function<void()> quit_;
  guint bound_ = 0;
  bool pending_ = false;
  bool signalled_ = false;
  bool quitting_ = false;
};

// The script that hands a request to the page: a window event the page's close handler listens for.
const char* close_request_script(CloseRequests::Reason reason);

}  // namespace kesto::shell
