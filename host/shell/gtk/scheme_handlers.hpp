#pragma once
#include <webkit2/webkit2.h>

#include <string>

#include "config/app_context.hpp"
#include "shell/command_router.hpp"

namespace kesto::shell {

// The web context's two schemes: kesto: answers from the embedded page files, ipc: carries the calls with a byte
// body or request headers to the router. What the answers hold is asset_server's and bridge_wire's; this only
// reads WebKit's requests and finishes them.
class SchemeHandlers {
 public:
  // `bridge_key`: what the top frame's bridge presents on the ipc road; calls without it count as foreign.
  SchemeHandlers(const config::AppContext& context, CommandRouter& router, std::string bridge_key);
  SchemeHandlers(const SchemeHandlers&) = delete;
  SchemeHandlers& operator=(const SchemeHandlers&) = delete;

  // Registers both schemes as secure and CORS-enabled on the context; requests may arrive while this lives.
  void register_on(WebKitWebContext* web_context);

 private:
  static void on_asset_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_ipc_request(WebKitURISchemeRequest* request, gpointer self);

  const config::AppContext& context_;
  CommandRouter& router_;
  std::string bridge_key_;
};

}  // namespace kesto::shell
