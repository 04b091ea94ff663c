// A bare WebKitGTK window whose page sends script messages with reply as fast as they are answered, each with
// fresh strings, and whose host answers them by one of three roads (REPLY):
//   "message": a string value made in the message's own script context, the road the program took before;
//   "foreign": a string value made in a script context other than the one WebKit holds at that moment, then let
//              go: what "message" comes to when a call outlives WebKit's idle release of its context (10 s);
//   "error":   the text as the promise's error message, with no script value at all (the program's road now).
// With HELD=1 every 401st call is held HOLD_MS (11000) before its answer, alone, so WebKit lets its context go
// meanwhile, and the 400 quick calls after it fill the context WebKit makes next; with "message" the held call's
// context is kept for its answer, as the program did.
// With SHAPE=bridge the messages have the program's shape (three fixed names), else a fresh name in each.
// REPLY_BYTES: every answer that long (else 8 to 700 bytes). Prints the messages answered every 500 and the time
// a call took on average over them, and ends with status 0 after ROUNDS (20000) answers.
// Not part of the program.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Road { message, foreign, error };
Road road = Road::message;
guint hold_ms = 11000;
long rounds = 20000;
long answered = 0;

long reply_bytes = 0;
gint64 block_start = 0;

std::string reply_text(long number) {
  // Lengths across several allocation sizes, so a freed string's memory is soon taken by something else.
  std::string text = "reply-" + std::to_string(number) + "-";
  const long length = reply_bytes > 0 ? reply_bytes : 8 + (number * 7919) % 700;
  for (long i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + (number + i * 31) % 26));
  return text;
}

void answer(WebKitScriptMessageReply* reply, JSCContext* context, long number) {
  const std::string text = reply_text(number);
  if (road == Road::error) {
    webkit_script_message_reply_return_error_message(reply, text.c_str());
  } else {
    JSCContext* maker = road == Road::foreign ? jsc_context_new() : JSC_CONTEXT(g_object_ref(context));
    JSCValue* value = jsc_value_new_string(maker, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    g_object_unref(maker);
  }
  if (++answered % 500 == 0) {
    const gint64 now = g_get_monotonic_time();
    std::fprintf(stderr, "answered %ld, %.3f ms a call\n", answered, block_start ? (now - block_start) / 500e3 : 0.0);
    block_start = now;
  }
  if (answered >= rounds) {
    std::fprintf(stderr, "done %ld\n", answered);
    std::exit(0);
  }
}

bool held_call(JSCValue* message) {
  JSCValue* call = jsc_value_object_get_property(message, "call");
  char* text = jsc_value_to_string(call);
  const bool held = g_str_has_prefix(text, "hold");
  g_free(text);
  g_object_unref(call);
  return held;
}

struct Held {
  WebKitScriptMessageReply* reply;
  JSCContext* context;  // only on the "message" road
  long number;
};

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
  JSCContext* context = jsc_value_get_context(message);
  if (!held_call(message)) {
    answer(reply, context, answered);
    return TRUE;
  }
  auto* held = new Held{webkit_script_message_reply_ref(reply),
                        road == Road::message ? JSC_CONTEXT(g_object_ref(context)) : nullptr, answered};
  g_timeout_add(
      hold_ms,
      [](gpointer data) -> gboolean {
        auto* held = static_cast<Held*>(data);
        answer(held->reply, held->context, held->number);
        if (held->context) g_object_unref(held->context);
        webkit_script_message_reply_unref(held->reply);
        delete held;
        return G_SOURCE_REMOVE;
      },
      held);
  return TRUE;
}

// In "held", each held call (alone, so WebKit lets its context go) is followed by a burst of 400 quick ones,
// answered by the error road, that fill the context WebKit made for the held call's answer.
const char* const kPage = R"HTML(<!doctype html><title>soak</title><p>Soak</p><script>
const handler = window.webkit.messageHandlers.soak;
const held = location.hash.includes("held");
// "bridge": the program's own message shape, three fixed names; otherwise a fresh name in every message too.
const bridge = location.hash.includes("bridge");
const send = (n, hold) => {
  const call = (hold ? "hold " : "call ") + n + "-" + Math.random();
  const message = bridge ? { origin: location.origin, bridge: true, call } : { call, ["k" + (n % 4000)]: [n, "v" + n] };
  return handler.postMessage(message).then((text) => text, (error) => error.message);
};
(async () => {
  for (let n = 0; ; ++n) {
    const text = await send(n, held && n % 401 === 0);
    if (typeof text !== "string" || !text.startsWith("reply-")) document.title = "bad answer " + n;
  }
})();
</script>)HTML";

}  // namespace

int main() {
  gtk_init(nullptr, nullptr);
  const char* chosen = g_getenv("REPLY");
  road = !chosen || !std::strcmp(chosen, "message") ? Road::message
         : !std::strcmp(chosen, "foreign")          ? Road::foreign
                                                    : Road::error;
  const bool held = g_getenv("HELD") && !std::strcmp(g_getenv("HELD"), "1");
  if (const char* value = g_getenv("HOLD_MS")) hold_ms = std::atoi(value);
  if (const char* value = g_getenv("ROUNDS")) rounds = std::atol(value);
  if (const char* value = g_getenv("REPLY_BYTES")) reply_bytes = std::atol(value);
  WebKitUserContentManager* scripts = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(scripts, "soak", nullptr);
  g_signal_connect(scripts, "script-message-with-reply-received::soak", G_CALLBACK(on_message), nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", scripts, nullptr));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  const bool bridge_shape = g_getenv("SHAPE") && !std::strcmp(g_getenv("SHAPE"), "bridge");
  const std::string address = std::string("soak://localhost/#") + (held ? "held" : "") + (bridge_shape ? "bridge" : "");
  webkit_web_view_load_html(view, kPage, address.c_str());
  gtk_widget_show_all(window);
  gtk_main();
}
