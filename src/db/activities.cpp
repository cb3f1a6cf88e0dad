/*
 * Carries activities between records in memory, JSON text and the columns of the activity table,
 * and checks a record's numbers against plausible limits. One query feeds two ways out:
 * list_activities fills records, while list_activities_json writes JSON straight from the columns
 * into one buffer. append_json and append_row_json must therefore agree on keys, their order and
 * what is left out, so a change to one belongs in the other too. Tags and heart-rate zones are
 * stored as JSON lists in text columns, and a stored list that does not read counts as absent.
 */
#include "db/activities.h"

#include <utility>

#include <fmt/format.h>

#include "common/large_text.h"
#include "json/list_text.h"
#include "json/writer.h"

namespace paceloom::db {

// The member names handed to the JSON readers, in the order of the list query's columns, where
// tags and hr_zones_s are called tags_json and hr_zones_json.
const std::array<std::string_view, 21> ActivityRow::kFields = {
    "id",           "start_local",    "sport_type",      "name",          "distance_m",
    "moving_time_s", "elapsed_time_s", "elevation_gain_m", "avg_speed_mps", "max_speed_mps",
    "avg_cadence",  "relative_effort", "calories",        "is_commute",    "is_trainer",
    "tags",         "training_load",  "avg_hr",          "max_hr",        "hr_zones_s",
    "source"};

namespace {

// The key goes out without escaping, which suits the fixed names used here but not a text from
// outside.
void append_key(std::string& out, std::string_view key) {
    out.push_back('"');
    out.append(key);
    out += "\":";
}

// Leaves a comma behind, so another member has to follow; in append_json the run of such fields
// ends with tags.
void append_field(std::string& out, std::string_view key, const std::optional<double>& value) {
    append_key(out, key);
    if (value) json::append_number(out, *value);
    else out += "null";
    out.push_back(',');
}

void append_field(std::string& out, std::string_view key, const std::optional<bool>& value) {
    append_key(out, key);
    out += value ? (*value ? "true" : "false") : "null";
    out.push_back(',');
}

// Writes both the JSON sent out and, through tags_to_column, the text stored in the table, so a
// change of form here also changes what is stored.
void append_texts(std::string& out, const std::vector<std::string>& items) {
    out.push_back('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.push_back(',');
        json::append_string(out, items[i]);
    }
    out.push_back(']');
}

void append_numbers(std::string& out, const std::vector<double>& items) {
    out.push_back('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.push_back(',');
        json::append_number(out, items[i]);
    }
    out.push_back(']');
}

// A number as shown to the person: the shortest form, with a real minus sign.
std::string shown_number(double value) {
    // Ten significant digits without trailing zeros: 1500.0 becomes "1500". Only a sign at the
    // front is replaced; the minus of an exponent stays as it is.
    std::string text = fmt::format("{:.10g}", value);
    if (text.starts_with('-')) text.replace(0, 1, "\u2212");
    return text;
}

Status check_range(std::string_view name, const std::optional<double>& value, double largest,
                   std::string_view unit = {}) {
    // An absent value passes. The test asks whether the number lies inside the range, not outside
    // it, so NaN, for which both comparisons are false, is refused.
    if (!value || (*value >= 0 && *value <= largest)) return {};
    const auto with_unit = [&](double number) {
        return unit.empty() ? shown_number(number) : fmt::format("{} {}", shown_number(number), unit);
    };
    return Error{fmt::format("{} {} is outside 0 \u2013 {}", name, with_unit(*value), with_unit(largest))};
}

}  // namespace

Status check_plausible(const ActivityRow& row) {
    // The speed that distance and moving time imply is checked as well, so 10000 m in 2000 s
    // counts as 5 m/s even when the row gives no average speed. Without a moving time above 0
    // there is nothing to divide by and this check passes.
    std::optional<double> speed_over_distance;
    if (row.distance_m && row.moving_time_s && *row.moving_time_s > 0) {
        speed_over_distance = *row.distance_m / *row.moving_time_s;
    }
    // All the checks run, and their order decides which refusal is reported. The implied speed
    // stands after distance and moving time, so a value out of range by itself is named first.
    const std::array<Status, 13> checks = {
        check_range("distance", row.distance_m, kMaxActivityDistanceM, "m"),
        check_range("moving time", row.moving_time_s, kMaxActivityTimeS, "s"),
        check_range("elapsed time", row.elapsed_time_s, kMaxActivityTimeS, "s"),
        check_range("elevation gain", row.elevation_gain_m, kMaxActivityClimbM, "m"),
        check_range("average speed", row.avg_speed_mps, kMaxActivitySpeedMps, "m/s"),
        check_range("average speed", speed_over_distance, kMaxActivitySpeedMps, "m/s"),
        check_range("maximum speed", row.max_speed_mps, kMaxActivitySpeedMps, "m/s"),
        check_range("average cadence", row.avg_cadence, kMaxCadencePerMinute, "per minute"),
        check_range("relative effort", row.relative_effort, kMaxActivityEffort),
        check_range("training load", row.training_load, kMaxActivityTrainingLoad),
        check_range("average heart rate", row.avg_hr, kMaxHeartRateBpm, "bpm"),
        check_range("maximum heart rate", row.max_hr, kMaxHeartRateBpm, "bpm"),
        check_range("calories", row.calories, kMaxActivityCalories),
    };
    for (const auto& check : checks) {
        if (!check.ok()) return check;
    }
    if (row.hr_zones_s) {
        // A zone is held to the same limit as the time of a whole activity.
        for (double seconds : *row.hr_zones_s) {
            auto zone = check_range("time in a heart-rate zone", seconds, kMaxActivityTimeS, "s");
            if (!zone.ok()) return zone;
        }
    }
    return {};
}

// Appends to the caller's text, so that activities_json can write a whole list into one buffer.
void ActivityRow::append_json(std::string& out) const {
    out.push_back('{');
    const std::array<std::pair<std::string_view, const std::string*>, 4> texts = {
        {{"id", &id}, {"start_local", &start_local}, {"sport_type", &sport_type}, {"name", &name}}};
    for (const auto& [key, value] : texts) {
        append_key(out, key);
        json::append_string(out, *value);
        out.push_back(',');
    }
    append_field(out, "distance_m", distance_m);
    append_field(out, "moving_time_s", moving_time_s);
    append_field(out, "elapsed_time_s", elapsed_time_s);
    append_field(out, "elevation_gain_m", elevation_gain_m);
    append_field(out, "avg_speed_mps", avg_speed_mps);
    append_field(out, "max_speed_mps", max_speed_mps);
    append_field(out, "avg_cadence", avg_cadence);
    append_field(out, "relative_effort", relative_effort);
    append_field(out, "calories", calories);
    append_field(out, "is_commute", is_commute);
    append_field(out, "is_trainer", is_trainer);
    // The commas change sides here: the members above leave one behind, tags leaves none, and the
    // optional members below bring their own in front. A row with only an average heart rate after
    // its tags ends in `"tags":null,"avg_hr":140}`, without a stray comma whichever of them are
    // missing.
    append_key(out, "tags");
    if (tags) append_texts(out, *tags);
    else out += "null";
    // The last five keys are written only when present.
    for (const auto& [key, value] : {std::pair{"training_load", &training_load},
                                     std::pair{"avg_hr", &avg_hr}, std::pair{"max_hr", &max_hr}}) {
        // `value` points to the optional field: *value tells whether it is set, and **value is the
        // number.
        if (!*value) continue;
        out.push_back(',');
        append_key(out, key);
        json::append_number(out, **value);
    }
    if (hr_zones_s) {
        out.push_back(',');
        append_key(out, "hr_zones_s");
        append_numbers(out, *hr_zones_s);
    }
    if (source) {
        out.push_back(',');
        append_key(out, "source");
        json::append_string(out, *source);
    }
    out.push_back('}');
}

std::string ActivityRow::to_json() const {
    std::string out;
    append_json(out);
    return out;
}

std::string activities_json(const std::vector<ActivityRow>& rows) {
    std::string out;
    // 400 bytes a row is a first guess that saves regrowing, not a limit; the 2 is for the
    // brackets.
    out.reserve(rows.size() * 400 + 2);
    out.push_back('[');
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out.push_back(',');
        rows[i].append_json(out);
    }
    out.push_back(']');
    return out;
}

Result<ActivityRow> ActivityRow::from_json_text(std::string_view text) {
    auto value = json::parse_record_text(text, kFields);
    if (!value.ok()) return value.failure();
    return from_json(value.value());
}

// Reads every member in field order; the first failure names its member.
Result<ActivityRow> ActivityRow::from_json(const json::Json& value) {
    auto opened = json::RecordReader::open(value, "ActivityRow", kFields);
    if (!opened.ok()) return opened.failure();
    const auto& r = opened.value();
    ActivityRow row;
    json::MemberReads reads(r);
    // The reads are arguments of take, so they all run even after one has failed. The half-filled
    // row is given up below when any of them did.
    reads.take("id", r.text("id"), row.id);
    reads.take("start_local", r.text("start_local"), row.start_local);
    reads.take("sport_type", r.text("sport_type"), row.sport_type);
    reads.take("name", r.text("name"), row.name);
    reads.take("distance_m", r.optional_number("distance_m"), row.distance_m);
    reads.take("moving_time_s", r.optional_number("moving_time_s"), row.moving_time_s);
    reads.take("elapsed_time_s", r.optional_number("elapsed_time_s"), row.elapsed_time_s);
    reads.take("elevation_gain_m", r.optional_number("elevation_gain_m"), row.elevation_gain_m);
    reads.take("avg_speed_mps", r.optional_number("avg_speed_mps"), row.avg_speed_mps);
    reads.take("max_speed_mps", r.optional_number("max_speed_mps"), row.max_speed_mps);
    reads.take("avg_cadence", r.optional_number("avg_cadence"), row.avg_cadence);
    reads.take("relative_effort", r.optional_number("relative_effort"), row.relative_effort);
    reads.take("calories", r.optional_number("calories"), row.calories);
    reads.take("is_commute", r.optional_boolean("is_commute"), row.is_commute);
    reads.take("is_trainer", r.optional_boolean("is_trainer"), row.is_trainer);
    reads.take("tags", r.optional_text_list("tags"), row.tags);
    reads.take("training_load", r.optional_number("training_load"), row.training_load);
    reads.take("avg_hr", r.optional_number("avg_hr"), row.avg_hr);
    reads.take("max_hr", r.optional_number("max_hr"), row.max_hr);
    reads.take("hr_zones_s", r.optional_number_list("hr_zones_s"), row.hr_zones_s);
    reads.take("source", r.optional_text("source"), row.source);
    if (reads.failed()) return reads.error();
    return row;
}

// Flags are bound as the integers 0 and 1, and an unknown flag stays empty instead of becoming 0.
// flag_from is the way back and takes any number other than 0 as true.
std::optional<std::int64_t> flag_column(const std::optional<bool>& value) {
    if (!value) return std::nullopt;
    return *value ? 1 : 0;
}

// Fills parameters 1 to 16, so the caller's statement must begin with id to tags in this order.
// Training load, the two heart rates, the zones and the source are not bound here. Parameters
// count from 1 but result columns from 0: the id is parameter 1 here and column 0 in read_row.
void bind_leading_columns(sqlite::Statement& st, const ActivityRow& row) {
    st.bind(1, std::string_view(row.id)).bind(2, std::string_view(row.start_local));
    st.bind(3, std::string_view(row.sport_type)).bind(4, std::string_view(row.name));
    // The order of this array is the order of the parameters: distance_m goes to 5 and calories to
    // 13. Swapping two entries would still compile and store the values in each other's columns.
    const std::optional<double>* numbers[] = {&row.distance_m,      &row.moving_time_s, &row.elapsed_time_s,
                                              &row.elevation_gain_m, &row.avg_speed_mps, &row.max_speed_mps,
                                              &row.avg_cadence,      &row.relative_effort, &row.calories};
    for (int i = 0; i < 9; ++i) st.bind(5 + i, *numbers[i]);
    st.bind(14, flag_column(row.is_commute)).bind(15, flag_column(row.is_trainer));
    // Absent tags are bound as no value and an empty list as "[]", so the column keeps the two
    // apart.
    st.bind(16, row.tags ? std::optional(tags_to_column(*row.tags)) : std::nullopt);
}

std::string tags_to_column(const std::vector<std::string>& tags) {
    std::string out;
    append_texts(out, tags);
    return out;
}

std::string zones_to_column(const std::vector<double>& zones) {
    std::string out;
    append_numbers(out, zones);
    return out;
}

// Only JSON's own whitespace may surround a stored list; anything else makes it unreadable.
std::optional<std::vector<std::string>> tags_from_column(const std::optional<std::string>& text) {
    // No stored text and a text that does not read both give nothing. Tags gathered before the bad
    // spot are dropped with the local list, so a caller never sees part of a list.
    if (!text) return std::nullopt;
    std::vector<std::string> tags;
    std::string scratch;
    if (!json::read_text_list(*text, scratch, [&](std::string_view tag) { tags.emplace_back(tag); })) {
        return std::nullopt;
    }
    return tags;
}

// Follows the same rule as tags_from_column: a list is read whole or counts as absent.
std::optional<std::vector<double>> zones_from_column(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::vector<double> zones;
    if (!json::read_number_list(*text, [&](double zone) { zones.push_back(zone); })) return std::nullopt;
    return zones;
}

namespace {

// The readers below address these columns by position, from 0: four texts, nine numbers, two
// flags, the tags, three numbers, the zones and the source. Moving or inserting a column means
// changing read_row, append_row_json and kKeyTexts with it. Rows with the same start_local come in
// no fixed order.
constexpr const char* kListSql =
    "SELECT id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s, "
    "elevation_gain_m, avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, "
    "is_commute, is_trainer, tags_json, training_load, avg_hr, max_hr, hr_zones_json, source "
    "FROM activity ORDER BY start_local";

// Room for a row as most are written out (about 450 bytes with a name, a few numbers and tags); a list
// of longer rows grows its text once more. Room never written to costs no memory.
constexpr std::size_t kRowBytes = 576;

// The keys before each column's value, by column; the texts of keys 17 to 21 lead with the comma because
// they are written only when present.
constexpr std::array<std::string_view, 21> kKeyTexts = {
    "{\"id\":",
    ",\"start_local\":",
    ",\"sport_type\":",
    ",\"name\":",
    ",\"distance_m\":",
    ",\"moving_time_s\":",
    ",\"elapsed_time_s\":",
    ",\"elevation_gain_m\":",
    ",\"avg_speed_mps\":",
    ",\"max_speed_mps\":",
    ",\"avg_cadence\":",
    ",\"relative_effort\":",
    ",\"calories\":",
    ",\"is_commute\":",
    ",\"is_trainer\":",
    ",\"tags\":",
    ",\"training_load\":",
    ",\"avg_hr\":",
    ",\"max_hr\":",
    ",\"hr_zones_s\":",
    ",\"source\":"};

// The stored list as its field writes it, or nothing (out unchanged) when it does not read.
bool append_tags(std::string& out, std::string_view text, std::string& scratch) {
    // Elements are written while the list is still being read, so a bad spot halfway leaves "["
    // and some tags behind. Cutting back to this length removes them.
    const auto mark = out.size();
    out.push_back('[');
    bool first = true;
    const bool read = json::read_text_list(text, scratch, [&](std::string_view tag) {
        // The exchange yields true for the first element alone, which therefore gets no comma in
        // front.
        if (!std::exchange(first, false)) out.push_back(',');
        json::append_string(out, tag);
    });
    if (!read) {
        out.resize(mark);
        return false;
    }
    out.push_back(']');
    return true;
}

// Works as append_tags does, including the cut back to the old length when the list does not read.
bool append_zones(std::string& out, std::string_view text) {
    const auto mark = out.size();
    out.push_back('[');
    bool first = true;
    const bool read = json::read_number_list(text, [&](double zone) {
        if (!std::exchange(first, false)) out.push_back(',');
        json::append_number(out, zone);
    });
    if (!read) {
        out.resize(mark);
        return false;
    }
    out.push_back(']');
    return true;
}

// One row of the statement written as ActivityRow::append_json writes the row read from it: the same
// conversions and the same first failure, column by column, without the record in between.
Status append_row_json(const sqlite::Statement& st, std::string& out, std::string& scratch) {
    // A failure in any column returns with the earlier ones already in `out`, so the caller has to
    // cut the text back to where the row began.
    for (int column = 0; column < 4; ++column) {
        auto text = st.text_view(column);
        if (!text.ok()) return text.failure();
        out.append(kKeyTexts[column]);
        json::append_string(out, text.value());
    }
    // Among these nine numbers an absent one keeps its key and is written as null, unlike the
    // three after the tags.
    for (int column = 4; column < 13; ++column) {
        auto value = st.optional_real(column);
        if (!value.ok()) return value.failure();
        out.append(kKeyTexts[column]);
        if (value.value()) json::append_number(out, *value.value());
        else out.append("null");
    }
    for (int column = 13; column < 15; ++column) {
        auto flag = st.optional_integer(column);
        if (!flag.ok()) return flag.failure();
        out.append(kKeyTexts[column]);
        // Any number other than 0 is true, as in flag_from.
        out.append(!flag.value() ? "null" : *flag.value() != 0 ? "true" : "false");
    }
    auto tags = st.optional_text_view(15);
    if (!tags.ok()) return tags.failure();
    out.append(kKeyTexts[15]);
    // When the stored list does not read, append_tags has left `out` ending in the key, so null
    // can follow directly. Absent and unreadable tags thus look the same.
    if (!tags.value() || !append_tags(out, *tags.value(), scratch)) out.append("null");
    for (int column = 16; column < 19; ++column) {
        auto value = st.optional_real(column);
        if (!value.ok()) return value.failure();
        // An absent value drops the key as well, which is why the key is appended only after this
        // test.
        if (!value.value()) continue;
        out.append(kKeyTexts[column]);
        json::append_number(out, *value.value());
    }
    auto zones = st.optional_text_view(19);
    if (!zones.ok()) return zones.failure();
    if (zones.value()) {
        // Taken before the key, because unreadable zones drop the whole member, whereas unreadable
        // tags keep their key with null.
        const auto mark = out.size();
        out.append(kKeyTexts[19]);
        if (!append_zones(out, *zones.value())) out.resize(mark);
    }
    auto source = st.optional_text_view(20);
    if (!source.ok()) return source.failure();
    if (source.value()) {
        out.append(kKeyTexts[20]);
        json::append_string(out, *source.value());
    }
    out.push_back('}');
    return {};
}

std::optional<bool> flag_from(const std::optional<std::int64_t>& value) {
    if (!value) return std::nullopt;
    return *value != 0;
}

// Reads the columns from left to right into one FirstError, so the leftmost failure is the one
// reported. The flags and the two lists go through local variables because their stored form
// differs from that of the record.
Result<ActivityRow> read_row(const sqlite::Statement& st) {
    ActivityRow row;
    FirstError first;
    auto take = [&first](auto result, auto& field) { first.take(std::move(result), field); };
    take(st.text(0), row.id);
    take(st.text(1), row.start_local);
    take(st.text(2), row.sport_type);
    take(st.text(3), row.name);
    std::optional<double>* reals[] = {&row.distance_m,      &row.moving_time_s, &row.elapsed_time_s,
                                      &row.elevation_gain_m, &row.avg_speed_mps, &row.max_speed_mps,
                                      &row.avg_cadence,      &row.relative_effort, &row.calories};
    // The array must list the fields in the order of columns 4 to 12.
    for (int i = 0; i < 9; ++i) take(st.optional_real(4 + i), *reals[i]);
    std::optional<std::int64_t> commute, trainer;
    take(st.optional_integer(13), commute);
    take(st.optional_integer(14), trainer);
    std::optional<std::string> tags_text, zones_text;
    take(st.optional_text(15), tags_text);
    take(st.optional_real(16), row.training_load);
    take(st.optional_real(17), row.avg_hr);
    take(st.optional_real(18), row.max_hr);
    take(st.optional_text(19), zones_text);
    take(st.optional_text(20), row.source);
    if (first.failed()) return first.error();
    // Conversion starts once all columns have been read. It adds no failures of its own: a list
    // that does not read leaves its field empty and the row is still returned.
    row.is_commute = flag_from(commute);
    row.is_trainer = flag_from(trainer);
    row.tags = tags_from_column(tags_text);
    row.hr_zones_s = zones_from_column(zones_text);
    return row;
}

}  // namespace

Result<std::vector<ActivityRow>> list_activities(sqlite::Connection& conn) {
    auto stmt = conn.prepare(kListSql);
    if (!stmt.ok()) return stmt.failure();
    std::vector<ActivityRow> rows;
    for (;;) {
        auto more = stmt.value().step();
        if (!more.ok()) return more.failure();
        if (!more.value()) return rows;
        // A row that cannot be read is passed over and the list goes on, while a failing step ends
        // the whole call with its error. The result can therefore hold fewer entries than the
        // table has rows.
        if (auto row = read_row(stmt.value()); row.ok()) rows.push_back(std::move(row).value());
    }
}

Result<std::string> list_activities_json(sqlite::Connection& conn) {
    // The count serves only to size the text, so rows added or removed before the list is read do
    // no harm; at worst the text grows once more or has room to spare.
    auto count = count_activities(conn);
    if (!count.ok()) return count.failure();
    auto stmt = conn.prepare(kListSql);
    if (!stmt.ok()) return stmt.failure();
    std::string out;
    // 1000 rows ask for 576002 bytes, an ordinary reservation. From 7282 rows on the request
    // passes kLargeTextBytes (4194304) and reserve_large also asks for huge pages.
    reserve_large(out, static_cast<std::size_t>(count.value()) * kRowBytes + 2);
    out.push_back('[');
    std::string scratch;
    // `first` turns false after one round however that row went, because a row written as null
    // needs a comma after it too.
    for (bool first = true;; first = false) {
        auto more = stmt.value().step();
        if (!more.ok()) return more.failure();
        if (!more.value()) break;
        if (!first) out.push_back(',');
        // Taken after the comma, so that a row that fails is cut away completely and null stands
        // in its place. The list keeps one element per row, where list_activities leaves such a
        // row out.
        const auto mark = out.size();
        if (!append_row_json(stmt.value(), out, scratch).ok()) {
            out.resize(mark);
            out.append("null");
        }
    }
    out.push_back(']');
    return out;
}

Result<std::int64_t> count_activities(sqlite::Connection& conn) {
    auto stmt = conn.prepare("SELECT COUNT(*) FROM activity");
    if (!stmt.ok()) return stmt.failure();
    // COUNT(*) without grouping yields exactly one row, even for an empty table, so only a failure
    // of the step is looked at.
    auto row = stmt.value().step();
    if (!row.ok()) return row.failure();
    return stmt.value().integer(0);
}

Result<std::unordered_set<std::string>> activity_ids(sqlite::Connection& conn) {
    // The cast turns an id stored as a number into text, 42 into "42", so that ids can be compared
    // as strings whatever their stored type.
    auto stmt = conn.prepare("SELECT CAST(id AS TEXT) FROM activity");
    if (!stmt.ok()) return stmt.failure();
    std::unordered_set<std::string> ids;
    for (;;) {
        auto more = stmt.value().step();
        if (!more.ok()) return more.failure();
        if (!more.value()) return ids;
        auto id = stmt.value().text(0);
        // One unreadable id fails the whole call, where list_activities would pass over the row,
        // so a caller does not take an incomplete set for the full one.
        if (!id.ok()) return id.failure();
        ids.insert(std::move(id).value());
    }
}

}  // namespace paceloom::db
