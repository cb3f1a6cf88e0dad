// libcurl's process-wide set-up is not thread-safe and must happen once before the first handle, whichever
// module (Garmin client, updater) makes it first, on whichever thread.
#pragma once

namespace paceloom {

void ensure_curl_initialised();

}  // namespace paceloom
