/*
 * Runs libcurl's global set-up once per process; threads that arrive meanwhile wait until it has
 * finished.
 */
#include "common/curl_global.h"

#include <mutex>

#include <curl/curl.h>

namespace paceloom {

void ensure_curl_initialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace paceloom
