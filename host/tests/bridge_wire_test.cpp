#include <gtest/gtest.h>

#include "shell/bridge_script.hpp"
#include "shell/bridge_wire.hpp"
#include "shell/page_json.hpp"

using namespace kesto;
using config::ContentKind;
using shell::HttpRequest;
using shell::HttpResponse;
using shell::Invocation;
using shell::Reply;

namespace {

constexpr const char* kOwnOrigin = "kesto://localhost";
constexpr const char* kKey = "00112233445566778899aabbccddeeff";

std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

HttpRequest post(std::string path, std::string_view body, std::string content_type = "text/plain;charset=UTF-8",
                 std::string origin = kOwnOrigin) {
  HttpRequest request;
  request.method = "POST";
  request.path = std::move(path);
  request.headers["content-type"] = std::move(content_type);
  if (!origin.empty()) request.headers["origin"] = std::move(origin);
  request.headers[std::string(shell::kBridgeKeyHeader)] = kKey;
  request.body = bytes_of(body);
  return request;
}

Invocation script_call(std::string_view text, std::string_view origin = kOwnOrigin, bool from_bridge = true) {
  auto parsed = shell::parse_script_message(text, origin, from_bridge);
  if (auto* refused = std::get_if<Reply>(&parsed)) ADD_FAILURE() << refused->value;
  return std::get_if<Invocation>(&parsed) ? std::get<Invocation>(std::move(parsed)) : Invocation{};
}

Reply script_refusal(std::string_view text) {
  auto parsed = shell::parse_script_message(text, kOwnOrigin, false);
  EXPECT_TRUE(std::holds_alternative<Reply>(parsed)) << text;
  return std::holds_alternative<Reply>(parsed) ? std::get<Reply>(parsed) : Reply{};
}

Invocation ipc_call(HttpRequest request) {
  auto parsed = shell::parse_ipc_request(std::move(request), kKey);
  if (auto* answered = std::get_if<HttpResponse>(&parsed)) ADD_FAILURE() << answered->status << " " << answered->body;
  return std::get_if<Invocation>(&parsed) ? std::get<Invocation>(std::move(parsed)) : Invocation{};
}

HttpResponse ipc_answer(HttpRequest request) {
  auto parsed = shell::parse_ipc_request(std::move(request), kKey);
  EXPECT_TRUE(std::holds_alternative<HttpResponse>(parsed));
  return std::holds_alternative<HttpResponse>(parsed) ? std::get<HttpResponse>(parsed) : HttpResponse{};
}

}  // namespace

TEST(PageJson, LoneSurrogatesBecomeTheReplacementCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {R"("a\ud800b")", "a\uFFFDb"},
      {R"("\uDBFF")", "\uFFFD"},
      {R"("\udc00x")", "\uFFFDx"},
      {R"("\ud800\ud800\udc00")", "\uFFFD\U00010000"},  // the second high half finds its pair
      {R"("\ud83d\ude00")", "\U0001F600"},              // a proper pair stays
      {R"("\udc00\ud800")", "\uFFFD\uFFFD"},            // halves in the wrong order
      {R"("\\ud800")", "\\ud800"},                      // an escaped backslash, then plain text
      {R"("\u00e9\n")", "\u00E9\n"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(shell::parse_page_json(text).get<std::string>(), expected) << text;
  }
  EXPECT_EQ(shell::parse_page_json(R"({"k\ud800":["\ud800"]})"), Json::parse(R"({"k\ufffd":["\ufffd"]})"));
}

TEST(PageJson, RefusesNestingDeeperThanTheLimitWhileReading) {
  EXPECT_EQ(shell::parse_page_json(nested_arrays(shell::kMaxArgumentDepth)).dump(),
            nested_arrays(shell::kMaxArgumentDepth));
  for (const std::size_t depth : {shell::kMaxArgumentDepth + 1, std::size_t{100000}}) {
    try {
      shell::parse_page_json(nested_arrays(depth));
      ADD_FAILURE() << depth << " levels were accepted";
    } catch (const shell::PageJsonError& error) {
      EXPECT_STREQ(error.what(), "arguments are nested more than 64 levels deep");
    }
  }
  // The call's own object does not count against its arguments.
  EXPECT_NO_THROW(shell::parse_page_json("{\"args\":" + nested_arrays(shell::kMaxArgumentDepth) + "}", 1));
  EXPECT_THROW(shell::parse_page_json("{\"args\":" + nested_arrays(shell::kMaxArgumentDepth + 1) + "}", 1),
               shell::PageJsonError);
  EXPECT_THROW(shell::parse_page_json("{not json"), shell::PageJsonError);
}

TEST(ScriptMessages, CarryTheCallAndTheCallersContentKind) {
  const auto call = script_call(R"({"command":"plugin:sql|select","args":{"db":"sqlite:x.db","values":[1,"\ud800"]}})");
  EXPECT_EQ(call.command, "plugin:sql|select");
  EXPECT_EQ(call.args, Json::parse(R"({"db":"sqlite:x.db","values":[1,"\ufffd"]})"));
  EXPECT_EQ(call.content, ContentKind::local);
  EXPECT_TRUE(call.body.empty());
  EXPECT_EQ(script_call(R"({"command":"admin_reset_request"})").args, Json::object());

  for (const char* origin : {"null", "", "https://example.org", "kesto://localhost.example.org", "kesto://localhost:1"})
    EXPECT_EQ(script_call(R"({"command":"plugin:app|version"})", origin).content, ContentKind::remote) << origin;
  // The program's origin, but not through the top frame's bridge: a frame the page made, say.
  EXPECT_EQ(script_call(R"({"command":"plugin:app|version"})", kOwnOrigin, false).content, ContentKind::remote);
}

TEST(ScriptMessages, MalformedMessagesAreAnsweredWithAText) {
  for (const char* text : {"{not json", "", R"({"args":{}})", R"({"command":5})", "[]"}) {
    const auto refused = script_refusal(text);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.value.get<std::string>().starts_with("invalid call: ")) << text << ": " << refused.value;
  }
  // 100,000 nested arrays in the arguments: refused before anything is copied, and the program lives on.
  const auto deep =
      script_refusal(R"({"command":"plugin:sql|execute","args":{"values":)" + nested_arrays(100000) + "}}");
  EXPECT_EQ(deep.value, "invalid call: arguments are nested more than 64 levels deep");
}

TEST(ScriptMessages, RepliesAreOneEnvelope) {
  EXPECT_EQ(shell::encode_script_reply(Reply::success(Json::parse(R"({"a":[1,null]})"))),
            R"({"ok":true,"value":{"a":[1,null]}})");
  EXPECT_EQ(shell::encode_script_reply(Reply::failure("Backup file name must end in .db")),
            R"({"ok":false,"error":"Backup file name must end in .db"})");
  // Bytes that are not UTF-8 (a column read from a file, say) are replaced, not thrown over.
  EXPECT_EQ(shell::encode_script_reply(Reply::success(std::string("a\xFF"))), "{\"ok\":true,\"value\":\"a\uFFFD\"}");
}

TEST(ScriptMessages, AnswersCarryTheMarkTheRelayLooksFor) {
  for (const auto& reply : {Reply::success(Json::parse(R"([1,"kesto-reply:x"])")), Reply::failure("no such test")}) {
    EXPECT_EQ(shell::marked_script_reply(reply),
              std::string(shell::kScriptReplyMark) + shell::encode_script_reply(reply));
  }
  const std::string relay = shell::bridge_relay_script();
  EXPECT_NE(relay.find('"' + std::string(shell::kScriptReplyMark) + '"'), std::string::npos);
  EXPECT_EQ(relay.find('@'), std::string::npos) << "a placeholder was left in the relay";
}

TEST(IpcRequests, JsonAndByteBodiesBecomeCalls) {
  auto json = ipc_call(post("/plugin%3Asql%7Cexecute", R"({"db":"sqlite:x.db","values":["\udfff"]})"));
  EXPECT_EQ(json.command, "plugin:sql|execute");
  EXPECT_EQ(json.args, Json::parse(R"({"db":"sqlite:x.db","values":["\ufffd"]})"));
  EXPECT_EQ(json.content, ContentKind::local);

  auto request = post("/plugin%3Afs%7Cwrite_file", std::string_view("\x00\xFF{", 3), "application/octet-stream");
  request.headers["path"] = "%2Ftmp%2Fa.pdf";
  const auto bytes = ipc_call(std::move(request));
  EXPECT_EQ(bytes.command, "plugin:fs|write_file");
  EXPECT_EQ(bytes.body, bytes_of(std::string_view("\x00\xFF{", 3)));
  EXPECT_EQ(bytes.args, Json::object());
  EXPECT_EQ(bytes.headers.at("path"), "%2Ftmp%2Fa.pdf");

  EXPECT_EQ(ipc_call(post("plugin%3Aapp%7Cversion", "")).args, Json::object());
}

TEST(IpcRequests, OnlyTheProgramsOwnOriginCountsAsLocal) {
  for (const char* origin : {"null", "https://example.org", "ipc://localhost", "file://"})
    EXPECT_EQ(ipc_call(post("/plugin%3Aapp%7Cversion", "{}", "text/plain", origin)).content, ContentKind::remote)
        << origin;
  EXPECT_EQ(ipc_call(post("/plugin%3Aapp%7Cversion", "{}", "text/plain", "")).content, ContentKind::remote);
}

TEST(IpcRequests, OnlyCallsCarryingTheBridgesKeyCountAsLocal) {
  const std::string header(shell::kBridgeKeyHeader);
  auto keyed = ipc_call(post("/plugin%3Aapp%7Cversion", "{}"));
  EXPECT_EQ(keyed.content, ContentKind::local);
  EXPECT_FALSE(keyed.headers.contains(header));  // the key goes no further than the check
  for (const char* presented : {"", "00112233445566778899aabbccddeefe", "00112233445566778899aabbccddeeff0",
                                "0011223344556677", "00112233445566778899AABBCCDDEEFF"}) {
    auto request = post("/plugin%3Aapp%7Cversion", "{}");
    request.headers[header] = presented;
    EXPECT_EQ(ipc_call(std::move(request)).content, ContentKind::remote) << presented;
  }
  auto without = post("/plugin%3Aapp%7Cversion", "{}");
  without.headers.erase(header);
  EXPECT_EQ(ipc_call(std::move(without)).content, ContentKind::remote);
  // A bridge without a key trusts nobody.
  auto parsed = shell::parse_ipc_request(post("/plugin%3Aapp%7Cversion", "{}"), "");
  ASSERT_TRUE(std::holds_alternative<Invocation>(parsed));
  EXPECT_EQ(std::get<Invocation>(parsed).content, ContentKind::remote);
}

TEST(IpcRequests, PreflightsAnswerOnlyTheOwnOrigin) {
  HttpRequest preflight;
  preflight.method = "OPTIONS";
  preflight.path = "/plugin%3Afs%7Cwrite_file";
  preflight.headers["origin"] = kOwnOrigin;
  const auto own = ipc_answer(preflight);
  EXPECT_EQ(own.status, 204);
  EXPECT_EQ(own.header("Access-Control-Allow-Origin"), kOwnOrigin);
  EXPECT_EQ(own.header("access-control-allow-methods"), "POST, OPTIONS");
  EXPECT_EQ(own.header("Access-Control-Allow-Headers"), "*");

  preflight.headers["origin"] = "https://example.org";
  const auto foreign = ipc_answer(preflight);
  EXPECT_EQ(foreign.status, 403);
  EXPECT_EQ(foreign.header("Access-Control-Allow-Origin"), "");
}

TEST(IpcRequests, MalformedNamesAndBodiesAreAnsweredAt400) {
  struct Case {
    HttpRequest request;
    std::string text;
  };
  Case cases[] = {
      {post("/plugin%ZZapp", "{}"), "malformed percent-encoding in the command name: /plugin%ZZapp"},
      {post("/plugin%3Aapp%7Cversion", "{not json", "application/json"),
       "invalid JSON body for command plugin:app|version: "},
      {post("/plugin%3Asql%7Cexecute", R"({"values":)" + nested_arrays(100000) + "}"),
       "invalid JSON body for command plugin:sql|execute: arguments are nested more than 64 levels deep"},
  };
  for (auto& [request, text] : cases) {
    const auto answer = ipc_answer(request);
    EXPECT_EQ(answer.status, 400) << text;
    EXPECT_EQ(answer.header("Content-Type"), "application/json");
    EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), kOwnOrigin);
    EXPECT_TRUE(Json::parse(answer.body).get<std::string>().starts_with(text)) << answer.body;
  }
}

TEST(IpcReplies, StatusTypeAndOriginFollowTheReply) {
  const auto ok = shell::encode_ipc_reply(Reply::success("0.3.0"), ContentKind::local);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "\"0.3.0\"");
  EXPECT_EQ(ok.header("content-type"), "application/json");
  EXPECT_EQ(ok.header("Access-Control-Allow-Origin"), kOwnOrigin);

  const auto failed = shell::encode_ipc_reply(Reply::failure("forbidden path: /x"), ContentKind::local);
  EXPECT_EQ(failed.status, 400);
  EXPECT_EQ(failed.body, "\"forbidden path: /x\"");

  const auto null_value = shell::encode_ipc_reply(Reply::success(nullptr), ContentKind::local);
  EXPECT_EQ(null_value.body, "null");

  // Another origin may not even read the refusal.
  const auto foreign = shell::encode_ipc_reply(Reply::failure("Command x not allowed by ACL"), ContentKind::remote);
  EXPECT_EQ(foreign.status, 400);
  EXPECT_EQ(foreign.header("Access-Control-Allow-Origin"), "");
  for (const auto& reply : {ok, failed, foreign}) EXPECT_NE(reply.header("Access-Control-Allow-Origin"), "*");
}
