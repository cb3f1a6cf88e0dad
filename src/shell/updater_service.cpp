/*
 * Lets the page check for an update and install the one it was offered. Both calls read their
 * arguments at once and leave the slow work to the worker pool. A check stores its result in
 * `found_`, and an install goes ahead only for the version held there, so a successful check must
 * come first. Download progress and the install's final answer travel through the same event
 * queue, which keeps them in order.
 */
#include "shell/updater_service.h"

#include <array>
#include <exception>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "json/writer.h"
#include "lib/command_row.h"

namespace paceloom::shell {

namespace {

// Each of these arrays serves twice: as the record's field list, and as the name that read_field
// reads through fields[0].
constexpr std::array<std::string_view, 1> kCheckFields = {"timeout"};
constexpr std::array<std::string_view, 1> kInstallFields = {"version"};

json::Json text_or_null(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return *text;
}

class UpdaterService : public std::enable_shared_from_this<UpdaterService> {
public:
    // The pool is held by reference and must outlive this service; the event stream is shared.
    UpdaterService(updater::UpdaterOptions options, lib::WorkerPool& workers, std::shared_ptr<PageEvents> events)
        : updater_(std::move(options)), workers_(workers), events_(std::move(events)) {}

    void check(const json::Json& args, lib::Respond respond) {
        auto timeout = read_field(args, "update check arguments", kCheckFields, &json::RecordReader::integer);
        // A missing or non-integer timeout gets the same message as 0 or -5.
        if (!timeout.ok() || timeout.value() <= 0) {
            respond(lib::Answer::error("the update check needs a timeout of at least 1 ms"));
            return;
        }
        const std::chrono::milliseconds limit(timeout.value());
        // `self` keeps the service alive until the worker is done, even if its handlers are gone
        // by then.
        workers_.submit([self = shared_from_this(), limit, respond = std::move(respond)] {
            respond(guarded([&] { return self->run_check(limit); }));
        });
    }

    void install(const json::Json& args, lib::Respond respond) {
        auto version = read_field(args, "update install arguments", kInstallFields, &json::RecordReader::text);
        if (!version.ok()) {
            respond(lib::Answer::error(version.error()));
            return;
        }
        // Taken as a copy before the work is queued: a check that ends later may replace or clear
        // the offer, but this install keeps the one the page named.
        auto update = found(version.value());
        if (!update.ok()) {
            respond(lib::Answer::error(update.error()));
            return;
        }
        workers_.submit([self = shared_from_this(), update = std::move(update).value(), respond = std::move(respond)] {
            lib::Answer answer = guarded([&] { return self->run_install(update); });
            // After the last progress event, never before it.
            self->events_->then([respond, answer = std::move(answer)] { respond(answer); });
        });
    }

private:
    // T follows from the reader method passed in: `integer` for the timeout, `text` for the
    // version. Failing to open the record and failing to read the field both come back as the
    // Result's error.
    template <class T>
    static Result<T> read_field(const json::Json& args, std::string_view record,
                                const std::array<std::string_view, 1>& fields,
                                Result<T> (json::RecordReader::*read)(std::string_view) const) {
        auto reader = json::RecordReader::open(args, record, fields, json::ArrayForm::Refused);
        if (!reader.ok()) return reader.failure();
        return (reader.value().*read)(fields[0]);
    }

    // Turns an exception from the work into an error answer, so that the page hears of it and
    // nothing is thrown into the worker pool from here.
    template <class Work>
    static lib::Answer guarded(Work work) noexcept {
        try {
            return work();
        } catch (const std::exception& e) {
            return lib::Answer::error(fmt::format("The update failed: {}", e.what()));
        } catch (...) {
            return lib::Answer::error("The update failed.");
        }
    }

    lib::Answer run_check(std::chrono::milliseconds timeout) {
        auto result = updater_.check(timeout);
        // Locked only once the check has returned; held during it, the lock would make an install
        // call wait in `found` for up to the whole timeout.
        std::lock_guard<std::mutex> hold(mutex_);
        // A failed check withdraws the earlier offer as well: the page no longer shows it, and an install
        // must not go ahead with a release the hosts were not able to confirm just now.
        if (!result.ok()) {
            found_.reset();
            return lib::Answer::error(result.error());
        }
        // A check that finds nothing newer empties the offer too, and the page gets null.
        found_ = result.value();
        if (!found_) return lib::Answer::json("null");
        // Still under the lock, as it reads the stored offer.
        return lib::Answer::json(json::dump(update_json(*found_)));
    }

    lib::Answer run_install(const updater::Update& update) {
        const auto events = events_;
        // Each download event is posted from inside this call, so those events are queued before
        // `install` queues the answer.
        Status installed = updater_.download_and_install(update, [&events](const updater::DownloadEvent& event) {
            events->post(kUpdaterChannel, download_event_json(event));
        });
        return lib::answer_of(installed);
    }

    // Only an exact match passes: with 1.3.0 on offer, a request for 1.2.0 fails, as does any
    // request before the first successful check. The copy is made under the lock, so the caller
    // can use it freely afterwards.
    Result<updater::Update> found(const std::string& version) {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!found_ || found_->version != version) {
            return Error{"This update is no longer offered; check for updates again."};
        }
        return *found_;
    }

    updater::Updater updater_;
    lib::WorkerPool& workers_;
    std::shared_ptr<PageEvents> events_;
    // Guards `found_`, which checks write on worker threads and `install` reads on its caller's
    // thread.
    std::mutex mutex_;
    std::optional<updater::Update> found_;
};

}  // namespace

// `date` and `body` are optional and sent as null when absent, so the page always finds all four
// keys.
json::Json update_json(const updater::Update& update) {
    json::Json out = json::Json::object();
    out["version"] = update.version;
    out["date"] = text_or_null(update.date);
    out["body"] = text_or_null(update.body);
    out["currentVersion"] = update.current_version;
    return out;
}

// A chunk of 4096 bytes becomes {"event":"Progress","data":{"chunkLength":4096}}. The figure is
// that chunk's own length, so a running total is left to the receiver.
json::Json download_event_json(const updater::DownloadEvent& event) {
    json::Json out = json::Json::object();
    switch (event.kind) {
        case updater::DownloadEvent::Kind::Started:
            out["event"] = "Started";
            // Null when the length is not known.
            out["data"] = {{"contentLength", event.content_length ? json::Json(*event.content_length) : json::Json()}};
            break;
        case updater::DownloadEvent::Kind::Progress:
            out["event"] = "Progress";
            out["data"] = {{"chunkLength", event.chunk_length}};
            break;
        case updater::DownloadEvent::Kind::Finished:
            // This kind has no "data" key.
            out["event"] = "Finished";
            break;
    }
    return out;
}

void add_updater_services(ShellServices& services, updater::UpdaterOptions options, lib::WorkerPool& workers,
                          std::shared_ptr<PageEvents> events) {
    // Both handlers share this one object; with one each, an install would never see the offer
    // that a check stored.
    auto service = std::make_shared<UpdaterService>(std::move(options), workers, std::move(events));
    services.add("shell/updater/check",
                 [service](const json::Json& args, lib::Respond respond) { service->check(args, std::move(respond)); });
    services.add("shell/updater/install", [service](const json::Json& args, lib::Respond respond) {
        service->install(args, std::move(respond));
    });
}

}  // namespace paceloom::shell
