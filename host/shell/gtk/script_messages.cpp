#include "shell/gtk/script_messages.hpp"

#include "groups/opener_group.hpp"
#include "shell/bridge_script.hpp"
#include "shell/bridge_timing.hpp"
#include "shell/bridge_wire.hpp"
#include "shell/gtk/event_channel.hpp"
#include "shell/gtk/heap_trim.hpp"
#include "shell/gtk/main_thread.hpp"

namespace kesto::shell {
namespace {

using ScriptReplyRef = GRef<WebKitScriptMessageReply, webkit_script_message_reply_ref,
                            unref_on_main_loop<WebKitScriptMessageReply, webkit_script_message_reply_unref>>;

bool true_property(JSCValue* object, const char* name) {
  if (!jsc_value_is_object(object)) return false;
  auto value = ObjectRef<JSCValue>::adopt(jsc_value_object_get_property(object, name));
  return value && jsc_value_is_boolean(value.get()) && jsc_value_to_boolean(value.get());
}

std::string string_property(JSCValue* object, const char* name) {
  if (!jsc_value_is_object(object)) return {};
  auto value = ObjectRef<JSCValue>::adopt(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return {};
  TextHandle text{jsc_value_to_string(value.get())};
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

ScriptMessages::ScriptMessages(CommandRouter& router, std::string_view bridge_key)
    : router_(router), scripts_(ObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new())) {
  // The message handler lives in the bridge's own world, and only the top frame runs a script there:
  // frames inside the page cannot reach it.
  webkit_user_content_manager_register_script_message_handler_with_reply(scripts_.get(), kMessageHandler, kBridgeWorld);
  g_signal_connect(scripts_.get(), "script-message-with-reply-received::kesto",
                   G_CALLBACK(&ScriptMessages::on_script_message), this);
  struct Injected {
    std::string source;
    const char* world;  // nullptr: the page's own
  };
  for (const auto& [source, world] :
       {Injected{bridge_relay_script(), kBridgeWorld}, Injected{bridge_script(bridge_key), nullptr},
        Injected{groups::kLinkInterceptionScript, nullptr}}) {
    constexpr auto kFrames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
    constexpr auto kTime = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
    GHandle<WebKitUserScript, webkit_user_script_unref> script(
        world ? webkit_user_script_new_for_world(source.c_str(), kFrames, kTime, world, nullptr, nullptr)
              : webkit_user_script_new(source.c_str(), kFrames, kTime, nullptr, nullptr));
    webkit_user_content_manager_add_script(scripts_.get(), script.get());
  }
}

gboolean ScriptMessages::on_script_message(WebKitUserContentManager*, JSCValue* message,
                                           WebKitScriptMessageReply* raw_reply, gpointer self) {
  auto* messages = static_cast<ScriptMessages*>(self);
  BridgeTimingObserver* timing = bridge_timing();
  auto hops = timing ? timing->call_received() : nullptr;
  auto reply = ScriptReplyRef::borrow(raw_reply);
  // The answer goes back as plain text, never as a script value: WebKit reads a reply value in the script context it
  // holds at that moment, which is a new one once 10 s passed without a message, and a string read across two
  // contexts leaves a freed string in the new one's table, on which the window process later crashes.
  auto answer = [reply = std::move(reply)](const Reply& result) {
    webkit_script_message_reply_return_error_message(reply.get(), marked_script_reply(result).c_str());
    trim_heap_when_quiet();
  };

  auto parsed = parse_script_message(string_property(message, "call"), string_property(message, "origin"),
                                     true_property(message, "bridge"));
  if (auto* refused = std::get_if<Reply>(&parsed)) {
    answer(*refused);
    return TRUE;
  }
  auto call = std::get<Invocation>(std::move(parsed));
  call.send_to_channel = web_view_channel_sender(messages->view_);
  std::string traced = hops ? call.command : std::string();
  messages->router_.route(std::move(call), [answer = std::move(answer), hops = std::move(hops),
                                            traced = std::move(traced)](Reply result) mutable {
    // Told on the thread that answers: after a group command, the worker that ran its job.
    if (hops) hops->answering();
    post_to_main_thread(
        [answer = std::move(answer), result = std::move(result), hops = std::move(hops), traced = std::move(traced)] {
          if (hops) hops->answered(traced);
          answer(result);
        });
  });
  return TRUE;
}

}  // namespace kesto::shell
