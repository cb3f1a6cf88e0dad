// Whole-flow benchmark of the activity import, as the page drives it: index a generated Strava export,
// read every activity file once (the page parses them), then import the rows with their files in
// batches of 100, into a database that already holds `stored` other activities (none by default).
// Prints the time of each phase, the cost per activity, activities per second and the peak resident
// memory. The cost per activity stays flat as the export and the stored table grow.
//
//   bench_import [activities=2000] [folder|zip=zip] [stored=0]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <zip.h>

#include "db/schema.h"
#include "files_import/activity_files.h"
#include "files_import/activity_import.h"
#include "files_import/export_reader.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace paceloom;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBatch = 100;
constexpr int kRecordsPerFile = 3000;  // ~40 KB of FIT-like records, about what a 40-minute run records

// Records with slowly changing values, so the files compress about as well as real ones.
std::string activity_bytes(int seed) {
    std::string bytes = testing::fit_bytes(seed);
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
    for (int i = 0; i < kRecordsPerFile; ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned record[3] = {static_cast<unsigned>(i), 140u + (state >> 28), (state >> 8) & 0xFFFFu};
        bytes.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    return bytes;
}

std::string entry_name(int i) {
    static const char* const kEndings[] = {".fit.gz", ".fit.gz", ".fit.gz", ".gpx.gz", ".tcx"};
    return fmt::format("activities/{}{}", 1000000 + i, kEndings[i % 5]);
}

// Two activities a day (morning and afternoon), 28 days a month: every start is distinct.
std::string start_of(int i) {
    const int day = i / 2;
    return fmt::format("{}-{:02}-{:02}T{:02}:15:00", 2015 + day / 336, 1 + (day / 28) % 12, 1 + day % 28,
                       6 + (i % 2) * 10);
}

// Writes the unzipped export folder file by file, so generating it needs little memory.
void write_folder_export(const fs::path& root, int count) {
    fs::create_directories(root / "activities");
    std::ofstream csv(root / "activities.csv");
    csv << "Activity ID,Activity Date,Filename\n";
    for (int i = 0; i < count; ++i) {
        const auto name = entry_name(i);
        const auto bytes = activity_bytes(i);
        testing::write_bytes(root / name, name.ends_with(".gz") ? testing::gzip(bytes) : bytes);
        csv << 1000000 + i << "," << start_of(i) << "," << name << "\n";
    }
}

// Zips the folder with libzip reading each file from disk while it writes the archive.
void zip_folder(const fs::path& root, const fs::path& zip_path, int count) {
    int code = 0;
    zip_t* archive = zip_open(zip_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) throw std::runtime_error("cannot create the zip");
    std::vector<std::string> names = {"activities.csv"};
    for (int i = 0; i < count; ++i) names.push_back(entry_name(i));
    for (const auto& name : names) {
        zip_source_t* source = zip_source_file(archive, (root / name).c_str(), 0, -1);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            throw std::runtime_error("cannot add " + name);
        }
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write the zip");
}

// Hourly activities at a quarter to the hour from 2012 on: they share the export's days but never its
// two-minute windows, so every imported activity is inserted, after a look at the stored rows around it.
void store_activities(sqlite::Connection& conn, int count) {
    auto status = conn.exec(fmt::format(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < {}) "
        "INSERT INTO activity (id, start_local, sport_type, name, source, distance_m, moving_time_s, tags_json) "
        "SELECT 'garmin:' || (100000000 + i), strftime('%Y-%m-%dT%H:%M:%S', '2012-01-01 00:45', '+' || i || ' hours'), "
        "'Run', 'Stored run ' || i, 'garmin', 8000 + i % 5000, 2400, '[\"base\"]' FROM n",
        count));
    if (!status.ok()) throw std::runtime_error(status.error());
}

std::vector<files_import::ImportItem> items_for(const std::vector<std::string>& files) {
    std::vector<files_import::ImportItem> items;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int n = static_cast<int>(i);
        files_import::ImportItem item;
        item.row.id = fmt::format("strava:{}", 1000000 + n);
        item.row.start_local = start_of(n);
        item.row.sport_type = n % 3 == 0 ? "Ride" : "Run";
        item.row.name = fmt::format("Activity {}", n);
        item.row.distance_m = 5000.0 + n;
        item.row.moving_time_s = 1800.0 + n;
        item.row.source = "strava-export";
        item.file = files[i];
        items.push_back(std::move(item));
    }
    return items;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void run(int count, bool zipped, int stored_count) {
    testing::TempDir work;
    const auto folder = work / "export";
    write_folder_export(folder, count);
    const fs::path source = zipped ? work / "export.zip" : folder;
    if (zipped) zip_folder(folder, source, count);
    const auto form = zipped ? fmt::format("zip of {:.1f} MiB", static_cast<double>(fs::file_size(source)) / 1048576.0)
                             : std::string("folder");
    fmt::print("export: {} activities, {}; peak RSS after generating: {} KiB\n", count, form, peak_rss_kib());

    auto started = Clock::now();
    auto index = files_import::read_export(source);
    if (!index.ok()) throw std::runtime_error(index.error());
    std::size_t bytes = 0;
    for (const auto& file : index.value().files) {
        auto content = files_import::read_file(source, file);
        if (!content.ok()) throw std::runtime_error(content.error());
        bytes += content.value().size();
    }
    const double read_s = seconds_since(started);

    auto conn = db::open((work / "paceloom.sqlite3").string());
    if (!conn.ok()) throw std::runtime_error(conn.error());
    if (stored_count > 0) store_activities(conn.value(), stored_count);
    const auto items = items_for(index.value().files);
    started = Clock::now();
    std::int64_t stored = 0, files = 0;
    for (std::size_t at = 0; at < items.size(); at += kBatch) {
        const std::vector batch(items.begin() + static_cast<long>(at),
                                items.begin() + static_cast<long>(std::min(items.size(), at + kBatch)));
        auto summary = files_import::import(conn.value(), work / "data", source, batch);
        if (!summary.ok()) throw std::runtime_error(summary.error());
        stored += summary.value().inserted;
        files += summary.value().files;
    }
    const double import_s = seconds_since(started);

    const auto per_activity_us = [count](double s) { return s * 1e6 / count; };
    fmt::print("index + read every file: {:.2f} s, {:.0f} us per activity, {:.0f} activities/s, {:.1f} MiB unpacked\n",
               read_s, per_activity_us(read_s), count / read_s, static_cast<double>(bytes) / 1048576.0);
    fmt::print("import in batches of {} beside {} stored rows: {:.2f} s, {:.0f} us per activity, "
               "{:.0f} activities/s ({} rows, {} files stored)\n",
               kBatch, stored_count, import_s, per_activity_us(import_s), count / import_s, stored, files);
    fmt::print("whole flow: {:.0f} activities/s; peak RSS: {} KiB\n", count / (read_s + import_s),
               peak_rss_kib());
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    const bool zipped = !(argc > 2 && std::string(argv[2]) == "folder");
    const int stored = argc > 3 ? std::atoi(argv[3]) : 0;
    try {
        run(count, zipped, stored);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_import: %s\n", e.what());
        return 1;
    }
    return 0;
}
