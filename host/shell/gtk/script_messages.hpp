#pragma once
#include <webkit2/webkit2.h>

#include <string_view>

#include "shell/command_router.hpp"
#include "shell/gtk/glib_handle.hpp"

namespace kesto::shell {

// The quick road of JSON calls: the bridge's scripts injected into the top frame, and the script messages their
// relay sends, carried to the router and answered with the reply's text.
class ScriptMessages {
 public:
  // `bridge_key`: given to the page's bridge for its ipc calls.
  ScriptMessages(CommandRouter& router, std::string_view bridge_key);
  ScriptMessages(const ScriptMessages&) = delete;
  ScriptMessages& operator=(const ScriptMessages&) = delete;

  // What the view is created with: the injected scripts and the message handler.
  WebKitUserContentManager* content_manager() const { return scripts_.get(); }
  // The view whose channels get the messages of the calls made this way.
  void serve(WebKitWebView* view) { view_ = view; }

 private:
  static gboolean on_script_message(WebKitUserContentManager* manager, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self);

  CommandRouter& router_;
  ObjectRef<WebKitUserContentManager> scripts_;
  WebKitWebView* view_ = nullptr;  // owned by the window it is put in
};

}  // namespace kesto::shell
