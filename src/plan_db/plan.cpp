/*
 * Turns JSON values into plan records and back. Each from_json opens a reader over the value,
 * passes every member through a MemberReads and returns the filled record or an error, never a
 * half-filled one; each to_json builds an object from the same member names. Plan reads its blocks
 * through Block, which reads its focus through BlockFocus, so a failure deep inside travels up as
 * the failure of the whole plan. A member's name stands in kFields, in from_json and in to_json,
 * and the three have to agree.
 */
#include "plan_db/plan.h"

#include "plan_db/record_form.h"

namespace paceloom::plan_db {

const std::array<std::string_view, 5> BlockFocus::kFields = {"distance", "emphasis", "stage", "phase",
                                                             "runsPerWeek"};
// The ten names from id to cutbackFactor come before overrides and the other members that may be
// left out. The count of 10 in from_json matches this split, so a change to the first ten has to
// be made in both places.
const std::array<std::string_view, 15> Block::kFields = {
    "id",           "lane",      "kind",      "name",  "startWeek",   "weeks",
    "startKm",      "peakKm",    "cutbackEvery", "cutbackFactor", "overrides", "notes",
    "focus",        "runsPerWeek", "cutbackWeeks"};
const std::array<std::string_view, 2> Commute::kFields = {"kmPerWeek", "exceptions"};
const std::array<std::string_view, 4> Plan::kFields = {"races", "goals", "blocks", "commute"};

// The first value that is not a number ends the read with its error, and no partial map is
// returned. Keys are taken as they come, without a check that they name a week; an empty object
// gives an empty map.
Result<KmMap> read_km_map(const json::Json& value) {
    if (!value.is_object()) return json::invalid_type(value, "a map");
    KmMap map;
    for (const auto& [key, km] : value.items()) {
        auto number = json::read_number(km);
        if (!number.ok()) return number.failure();
        map.insert_or_assign(key, number.value());
    }
    return map;
}

// Order and duplicates are kept, so [4, 8, 8] gives three counts. Null is refused because it is
// not an array.
Result<std::vector<std::uint32_t>> read_count_list(const json::Json& value) {
    if (!value.is_array()) return json::invalid_type(value, "a sequence");
    std::vector<std::uint32_t> counts;
    for (const auto& element : value) {
        auto count = read_u32(element);
        if (!count.ok()) return count.failure();
        counts.push_back(count.value());
    }
    return counts;
}

// The map is walked in byte order of its text keys, not by number: week "10" comes before week
// "2".
json::Json km_map_json(const KmMap& map) {
    json::Json out = json::Json::object();
    for (const auto& [key, km] : map) out[key] = km;
    return out;
}

namespace {

// A map member that may be missing (empty map) but not null.
Result<KmMap> km_map_member(const json::RecordReader& reader, std::string_view key) {
    // A null found here goes on to read_km_map, which refuses it because it is not an object.
    const json::Json* found = reader.member(key);
    if (found == nullptr) return KmMap{};
    return read_km_map(*found);
}

// For a required list: a missing member is an error, while an empty array is a valid empty list.
// One bad element fails the whole list, so records are never dropped silently. T needs a static
// from_json that returns Result<T>.
template <class T>
Result<std::vector<T>> record_list(const json::RecordReader& reader, std::string_view key) {
    auto value = reader.value(key);
    if (!value.ok()) return value.failure();
    if (!value.value().is_array()) return json::invalid_type(value.value(), "a sequence");
    std::vector<T> records;
    for (const auto& element : value.value()) {
        auto record = T::from_json(element);
        if (!record.ok()) return record.failure();
        records.push_back(std::move(record).value());
    }
    return records;
}

// Only absence gives an empty optional. A member that is there but malformed fails the read
// instead of being treated as absent.
template <class T>
Result<std::optional<T>> optional_record(const json::RecordReader& reader, std::string_view key) {
    const json::Json* found = reader.find(key);
    if (found == nullptr) return std::optional<T>();
    auto record = T::from_json(*found);
    if (!record.ok()) return record.failure();
    return std::optional<T>(std::move(record).value());
}

// Absent and empty stay apart: no member gives an empty optional, while [] gives an optional
// holding an empty list, which Block::to_json then writes out again.
Result<std::optional<std::vector<std::uint32_t>>> optional_count_list(const json::RecordReader& reader,
                                                                      std::string_view key) {
    const json::Json* found = reader.find(key);
    if (found == nullptr) return std::optional<std::vector<std::uint32_t>>();
    auto list = read_count_list(*found);
    if (!list.ok()) return list.failure();
    return std::optional<std::vector<std::uint32_t>>(std::move(list).value());
}

}  // namespace

Result<BlockFocus> BlockFocus::from_json(const json::Json& value) {
    // Kept in a named local because the reader opened on it hands out pointers to its members.
    const json::Json record = short_array_as_object(value, 1, kFields);
    auto opened = json::RecordReader::open(record, "BlockFocus", kFields);
    if (!opened.ok()) return opened.failure();
    const auto& reader = opened.value();
    BlockFocus focus;
    // Every member is read even after an earlier one has failed, as each read is an argument
    // evaluated before its take. The outcome is therefore checked once, after the last take.
    json::MemberReads reads(reader);
    reads.take("distance", reader.text("distance"), focus.distance);
    reads.take("emphasis", reader.optional_text("emphasis"), focus.emphasis);
    reads.take("stage", reader.optional_text("stage"), focus.stage);
    reads.take("phase", reader.optional_text("phase"), focus.phase);
    reads.take("runsPerWeek", optional_count_member(reader, "runsPerWeek"), focus.runs_per_week);
    if (reads.failed()) return reads.error();
    return focus;
}

json::Json BlockFocus::to_json() const {
    json::Json out = json::Json::object();
    out["distance"] = distance;
    if (emphasis) out["emphasis"] = *emphasis;
    if (stage) out["stage"] = *stage;
    if (phase) out["phase"] = *phase;
    // The test is for presence, not value: a stored 0 is still written.
    if (runs_per_week) out["runsPerWeek"] = *runs_per_week;
    return out;
}

Result<Block> Block::from_json(const json::Json& value) {
    constexpr std::size_t kRequiredInArray = 10;
    const json::Json record = short_array_as_object(value, kRequiredInArray, kFields);
    auto opened = json::RecordReader::open(record, "Block", kFields);
    if (!opened.ok()) return opened.failure();
    const auto& reader = opened.value();
    Block block;
    json::MemberReads reads(reader);
    reads.take("id", reader.text("id"), block.id);
    reads.take("lane", reader.text("lane"), block.lane);
    reads.take("kind", reader.text("kind"), block.kind);
    reads.take("name", reader.text("name"), block.name);
    reads.take("startWeek", reader.text("startWeek"), block.start_week);
    reads.take("weeks", count_member(reader, "weeks"), block.weeks);
    reads.take("startKm", reader.number("startKm"), block.start_km);
    reads.take("peakKm", reader.number("peakKm"), block.peak_km);
    reads.take("cutbackEvery", optional_count_member(reader, "cutbackEvery"), block.cutback_every);
    reads.take("cutbackFactor", reader.number("cutbackFactor"), block.cutback_factor);
    // Left out, overrides become an empty map; given as null, they fail the block.
    reads.take("overrides", km_map_member(reader, "overrides"), block.overrides);
    reads.take("notes", reader.optional_text("notes"), block.notes);
    reads.take("focus", optional_record<BlockFocus>(reader, "focus"), block.focus);
    reads.take("runsPerWeek", optional_count_member(reader, "runsPerWeek"), block.runs_per_week);
    reads.take("cutbackWeeks", optional_count_list(reader, "cutbackWeeks"), block.cutback_weeks);
    if (reads.failed()) return reads.error();
    return block;
}

json::Json Block::to_json() const {
    json::Json out = json::Json::object();
    out["id"] = id;
    out["lane"] = lane;
    out["kind"] = kind;
    out["name"] = name;
    out["startWeek"] = start_week;
    out["weeks"] = weeks;
    out["startKm"] = start_km;
    out["peakKm"] = peak_km;
    // Unlike the optional members below, this one is written even when unset. Both arms are
    // spelled as Json because the conditional needs a single type.
    out["cutbackEvery"] = cutback_every ? json::Json(*cutback_every) : json::Json(nullptr);
    out["cutbackFactor"] = cutback_factor;
    out["overrides"] = km_map_json(overrides);
    if (notes) out["notes"] = *notes;
    if (focus) out["focus"] = focus->to_json();
    if (runs_per_week) out["runsPerWeek"] = *runs_per_week;
    if (cutback_weeks) out["cutbackWeeks"] = *cutback_weeks;
    return out;
}

Result<Commute> Commute::from_json(const json::Json& value) {
    // The minimum is 1 because only kmPerWeek has no fallback; exceptions left out become an empty
    // map.
    const json::Json record = short_array_as_object(value, 1, kFields);
    auto opened = json::RecordReader::open(record, "Commute", kFields);
    if (!opened.ok()) return opened.failure();
    const auto& reader = opened.value();
    Commute commute;
    json::MemberReads reads(reader);
    reads.take("kmPerWeek", reader.number("kmPerWeek"), commute.km_per_week);
    reads.take("exceptions", km_map_member(reader, "exceptions"), commute.exceptions);
    if (reads.failed()) return reads.error();
    return commute;
}

json::Json Commute::to_json() const {
    json::Json out = json::Json::object();
    out["kmPerWeek"] = km_per_week;
    out["exceptions"] = km_map_json(exceptions);
    return out;
}

Result<Plan> Plan::from_json(const json::Json& value) {
    // The value is opened as it stands, without the short-array step of Block and Commute: all
    // four members are required, so none can be left off.
    auto opened = json::RecordReader::open(value, "Plan", kFields);
    if (!opened.ok()) return opened.failure();
    const auto& reader = opened.value();
    Plan plan;
    json::MemberReads reads(reader);
    reads.take("races", record_list<Race>(reader, "races"), plan.races);
    reads.take("goals", record_list<Goal>(reader, "goals"), plan.goals);
    reads.take("blocks", record_list<Block>(reader, "blocks"), plan.blocks);
    auto commute = reader.value("commute");
    // A missing commute goes through take like any other failed member, rather than returning at
    // once, so that a failure among races, goals or blocks is not passed over in its favour.
    if (!commute.ok()) reads.take("commute", Result<Commute>(commute.failure()), plan.commute);
    else reads.take("commute", Commute::from_json(commute.value()), plan.commute);
    if (reads.failed()) return reads.error();
    return plan;
}

json::Json Plan::to_json() const {
    json::Json out = json::Json::object();
    // Each list is set to an array before its loop, so an empty one is written as [] and not as
    // null, which record_list would refuse on the way back.
    out["races"] = json::Json::array();
    for (const auto& race : races) out["races"].push_back(race.to_json());
    out["goals"] = json::Json::array();
    for (const auto& goal : goals) out["goals"].push_back(goal.to_json());
    out["blocks"] = json::Json::array();
    for (const auto& block : blocks) out["blocks"].push_back(block.to_json());
    out["commute"] = commute.to_json();
    return out;
}

}  // namespace paceloom::plan_db
