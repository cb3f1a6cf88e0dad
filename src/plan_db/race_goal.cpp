/*
 * Converts races and goals between JSON and C++ records, in both directions. A race is a flat
 * record whose array form may stop after its sixth member. A goal is read in two steps: the tag
 * gives an index, and the index picks both the field list to open the reader with and the struct
 * to fill. Stored goal text enters through Goal::from_json_text, which adds a check for repeated
 * members before it joins the common path in Goal::from_json.
 */
#include "plan_db/race_goal.h"

#include <fmt/format.h>

#include "json/writer.h"
#include "plan_db/record_form.h"

namespace paceloom::plan_db {

// Array members are matched to these names by position, so the order is part of the format. The
// two that an array may leave off have to stay last.
const std::array<std::string_view, 8> Race::kFields = {
    "id", "name", "date", "lane", "distanceM", "priority", "tentative", "resultTimeS"};

Result<Race> Race::from_json(const json::Json& value) {
    // An array of six fills id to priority and leaves tentative and resultTimeS missing. distanceM
    // is the fifth, so an array cannot leave it off even though the member is optional.
    constexpr std::size_t kRequiredInArray = 6;
    const json::Json record = short_array_as_object(value, kRequiredInArray, kFields);
    auto opened = json::RecordReader::open(record, "Race", kFields);
    if (!opened.ok()) return opened.failure();
    const auto& reader = opened.value();
    Race race;
    json::MemberReads reads(reader);
    reads.take("id", reader.text("id"), race.id);
    reads.take("name", reader.text("name"), race.name);
    reads.take("date", reader.text("date"), race.date);
    reads.take("lane", reader.text("lane"), race.lane);
    reads.take("distanceM", reader.optional_number("distanceM"), race.distance_m);
    reads.take("priority", reader.text("priority"), race.priority);
    reads.take("tentative", reader.optional_boolean("tentative"), race.tentative);
    reads.take("resultTimeS", reader.optional_number("resultTimeS"), race.result_time_s);
    // race may be only partly filled at this point, so it is returned only if no read failed.
    if (reads.failed()) return reads.error();
    return race;
}

json::Json Race::to_json() const {
    json::Json out = json::Json::object();
    out["id"] = id;
    out["name"] = name;
    out["date"] = date;
    out["lane"] = lane;
    out["distanceM"] = distance_m ? json::Json(*distance_m) : json::Json(nullptr);
    out["priority"] = priority;
    if (tentative) out["tentative"] = *tentative;
    if (result_time_s) out["resultTimeS"] = *result_time_s;
    return out;
}

namespace {

// Each list gives the members in the order the array form must hold them. The tag is not listed,
// as read_goal_array takes it off first.
constexpr std::array<std::string_view, 4> kRaceGoalFields = {"id", "label", "raceId", "targetTimeS"};
constexpr std::array<std::string_view, 5> kLongTermFields = {"id", "label", "distanceM", "targetTimeS",
                                                             "byDate"};
constexpr std::array<std::string_view, 4> kConsistencyFields = {"id", "label", "lane", "minWeeklyKm"};
// The order must match the alternatives of Goal::data and the cases in variant_fields and
// read_variant, because one number serves them all: longTerm is 1 in each, and Goal::kind looks it
// up by the variant's index.
constexpr std::string_view kKinds[] = {"race", "longTerm", "consistency"};
constexpr std::string_view kGoalExpectation = "internally tagged enum Goal";

// The index of the variant that the tag names.
Result<std::size_t> read_tag(const json::Json& tag) {
    if (!tag.is_string()) return json::invalid_type(tag, "variant identifier");
    const auto& text = tag.get_ref<const std::string&>();
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        if (text == kKinds[i]) return i;
    }
    return Error{fmt::format("unknown variant `{}`, expected one of `race`, `longTerm`, `consistency`",
                             text)};
}

std::span<const std::string_view> variant_fields(std::size_t kind) {
    switch (kind) {
        case 0: return kRaceGoalFields;
        case 1: return kLongTermFields;
        default: return kConsistencyFields;
    }
}

// kind must be the one whose fields the reader was opened with. The new Goal starts out holding a
// race goal, the variant's first alternative, and the branch taken replaces it with the struct it
// has filled.
Result<Goal> read_variant(std::size_t kind, const json::RecordReader& reader) {
    json::MemberReads reads(reader);
    Goal goal;
    if (kind == 0) {
        Goal::Race race;
        reads.take("id", reader.text("id"), race.id);
        reads.take("label", reader.text("label"), race.label);
        reads.take("raceId", reader.text("raceId"), race.race_id);
        reads.take("targetTimeS", reader.number("targetTimeS"), race.target_time_s);
        goal.data = std::move(race);
    } else if (kind == 1) {
        Goal::LongTerm aim;
        reads.take("id", reader.text("id"), aim.id);
        reads.take("label", reader.text("label"), aim.label);
        reads.take("distanceM", reader.number("distanceM"), aim.distance_m);
        reads.take("targetTimeS", reader.number("targetTimeS"), aim.target_time_s);
        reads.take("byDate", reader.text("byDate"), aim.by_date);
        goal.data = std::move(aim);
    } else {
        Goal::Consistency habit;
        reads.take("id", reader.text("id"), habit.id);
        reads.take("label", reader.text("label"), habit.label);
        reads.take("lane", reader.text("lane"), habit.lane);
        reads.take("minWeeklyKm", reader.number("minWeeklyKm"), habit.min_weekly_km);
        goal.data = std::move(habit);
    }
    if (reads.failed()) return reads.error();
    return goal;
}

// The tag has to be read before the reader is opened, since each kind of goal has its own field
// list.
Result<Goal> read_goal_object(const json::Json& value) {
    const auto tag = value.find("kind");
    if (tag == value.end()) return Error{"missing field `kind`"};
    auto kind = read_tag(*tag);
    if (!kind.ok()) return kind.failure();
    auto reader = json::RecordReader::open(value, "Goal", variant_fields(kind.value()));
    if (!reader.ok()) return reader.failure();
    return read_variant(kind.value(), reader.value());
}

// The array form: the tag, then every member of its variant in order.
Result<Goal> read_goal_array(const json::Json& value) {
    // value.front() below needs an element, so an empty array has to be turned away first.
    if (value.empty()) {
        return Error{fmt::format("invalid length 0, expected {}", kGoalExpectation)};
    }
    auto kind = read_tag(value.front());
    if (!kind.ok()) return kind.failure();
    // Drops the tag so that positions line up with the field list: race, g1, Sub 3, r1, 10800
    // becomes g1, Sub 3, r1, 10800, matching id, label, raceId, targetTimeS. An array with just
    // the tag becomes an empty one, which is left to the reader to judge.
    const json::Json members(value.begin() + 1, value.end());
    const std::string name = fmt::format("Goal::{}", kKinds[kind.value()]);
    auto reader = json::RecordReader::open(members, name, variant_fields(kind.value()));
    if (!reader.ok()) return reader.failure();
    return read_variant(kind.value(), reader.value());
}

}  // namespace

const std::string& Goal::id() const {
    // All three structs have an id, so one generic lambda serves them. The written return type
    // keeps the result a reference; it points into this goal and is valid only until the goal ends
    // or data is given another value.
    return std::visit([](const auto& goal) -> const std::string& { return goal.id; }, data);
}

std::string_view Goal::kind() const { return kKinds[data.index()]; }

Result<Goal> Goal::from_json(const json::Json& value) {
    if (value.is_object()) return read_goal_object(value);
    if (value.is_array()) return read_goal_array(value);
    return json::invalid_type(value, kGoalExpectation);
}

// Parses the text up to twice. The first pass guards only the tag against repeats, and its value
// is the one used. The second guards the members of the kind found, and its value is dropped
// because only the check matters.
Result<Goal> Goal::from_json_text(std::string_view text) {
    constexpr std::array<std::string_view, 1> kTag = {"kind"};
    auto parsed = json::parse_record_text(text, kTag);
    if (!parsed.ok()) return parsed.failure();
    const auto& value = parsed.value();
    // The members that may not repeat depend on the variant, known only once the tag has been read.
    if (value.is_object() && value.contains("kind")) {
        // The key is known to exist here, which operator[] on a const value requires.
        auto kind = read_tag(value["kind"]);
        // An unknown tag is passed over at this point; from_json reads it again and returns the
        // error.
        if (kind.ok()) {
            auto checked = json::parse_record_text(text, variant_fields(kind.value()));
            if (!checked.ok()) return checked.failure();
        }
    }
    return from_json(value);
}

// Writes each kind's members under the names and in the order of its field list, so read_variant
// finds again what was written here.
json::Json Goal::to_json() const {
    json::Json out = json::Json::object();
    out["kind"] = std::string(kind());
    if (const auto* race = std::get_if<Race>(&data)) {
        out["id"] = race->id;
        out["label"] = race->label;
        out["raceId"] = race->race_id;
        out["targetTimeS"] = race->target_time_s;
    } else if (const auto* aim = std::get_if<LongTerm>(&data)) {
        out["id"] = aim->id;
        out["label"] = aim->label;
        out["distanceM"] = aim->distance_m;
        out["targetTimeS"] = aim->target_time_s;
        out["byDate"] = aim->by_date;
    } else {
        // The other two alternatives are ruled out, so std::get finds this one.
        const auto& habit = std::get<Consistency>(data);
        out["id"] = habit.id;
        out["label"] = habit.label;
        out["lane"] = habit.lane;
        out["minWeeklyKm"] = habit.min_weekly_km;
    }
    return out;
}

std::string Goal::to_json_text() const { return json::dump(to_json()); }

}  // namespace paceloom::plan_db
