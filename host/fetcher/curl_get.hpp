#pragma once
#include "groups/updater/https_get.hpp"

namespace kesto::groups::updater {

// The transfer itself, with libcurl: what the fetch helper runs for the window's https_get. Same contract.
HttpsResponse curl_get(const HttpsRequest& request);

}  // namespace kesto::groups::updater
