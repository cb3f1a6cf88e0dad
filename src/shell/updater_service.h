// The self-updater as services, both run on the worker pool:
//   shell/updater/check {timeout: ms}  → {version, date, body, currentVersion} or null
//   shell/updater/install {version}    → null once the update found by the last check is installed (an
//     error when the last check failed or found another version); meanwhile the page's channel
//     "updater/progress" receives, in order, {event: "Started", data: {contentLength}}, {event:
//     "Progress", data: {chunkLength}} per chunk and {event: "Finished"}.
// One install at a time; nothing is installed unless its signature verifies (the updater's rule).
#pragma once

#include <memory>

#include "lib/worker_pool.h"
#include "shell/page_events.h"
#include "shell/shell_services.h"
#include "updater/updater.h"

namespace paceloom::shell {

inline constexpr std::string_view kUpdaterChannel = "updater/progress";

// The page's form of a found update.
json::Json update_json(const updater::Update& update);
// The page's form of one download event.
json::Json download_event_json(const updater::DownloadEvent& event);

void add_updater_services(ShellServices& services, updater::UpdaterOptions options, lib::WorkerPool& workers,
                          std::shared_ptr<PageEvents> events);

}  // namespace paceloom::shell
