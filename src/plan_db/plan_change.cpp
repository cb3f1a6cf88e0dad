/*
 * Turns a JSON plan write into a typed save or delete, and carries a list of such writes out on
 * the store inside one transaction. PlanWrite::from_json finds the position of the tag in kKinds,
 * and that number alone picks the reader: 0 to 2 read a whole record, 3 to 5 read only an id.
 * apply_plan_change later goes by the type the variant holds, not by the tag, and hands the write
 * to the matching upsert or delete.
 */
#include "plan_db/plan_change.h"

#include <array>

#include <fmt/format.h>

#include "plan_db/store.h"

namespace paceloom::plan_db {

namespace {

// The order is part of the logic: PlanWrite::from_json switches on the index, so a new or moved
// tag needs its case there and the message in read_kind changed with it.
constexpr std::array<std::string_view, 6> kKinds = {"saveRace",   "saveGoal",   "saveBlock",
                                                    "deleteRace", "deleteGoal", "deleteBlock"};

Result<std::size_t> read_kind(const json::Json& value) {
    if (!value.is_object()) return json::invalid_type(value, "a plan write");
    const auto tag = value.find("kind");
    if (tag == value.end()) return Error{"missing field `kind`"};
    if (!tag->is_string()) return json::invalid_type(*tag, "variant identifier");
    const auto& text = tag->get_ref<const std::string&>();
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (text == kKinds[i]) return i;
    }
    return Error{fmt::format("unknown variant `{}`, expected one of `saveRace`, `saveGoal`, `saveBlock`, "
                             "`deleteRace`, `deleteGoal`, `deleteBlock`",
                             text)};
}

// A member that is present but null counts as found; the reader it is passed to decides about it.
Result<json::Json> member(const json::Json& value, std::string_view key) {
    const auto found = value.find(std::string(key));
    if (found == value.end()) return Error{fmt::format("missing field `{}`", key)};
    return *found;
}

template <class Record>
Result<PlanWrite> saved(const json::Json& value, std::string_view key) {
    auto found = member(value, key);
    if (!found.ok()) return found.failure();
    auto record = Record::from_json(found.value());
    if (!record.ok()) return record.failure();
    return PlanWrite{std::move(record).value()};
}

Result<PlanWrite> deleted(const json::Json& value, PlanWrite::Deletes what) {
    auto found = member(value, "id");
    if (!found.ok()) return found.failure();
    auto id = json::read_text(found.value());
    if (!id.ok()) return id.failure();
    return PlanWrite{PlanWrite::Deletion{what, std::move(id).value()}};
}

Status delete_record(sqlite::Connection& conn, const PlanWrite::Deletion& deletion) {
    if (deletion.what == PlanWrite::Deletes::Race) return delete_race(conn, deletion.id);
    if (deletion.what == PlanWrite::Deletes::Goal) return delete_goal(conn, deletion.id);
    return delete_block(conn, deletion.id);
}

Status carry_out(sqlite::Connection& conn, std::int64_t plan_id, const PlanWrite& write) {
    if (const auto* race = std::get_if<Race>(&write.write)) return upsert_race(conn, plan_id, *race);
    if (const auto* goal = std::get_if<Goal>(&write.write)) return upsert_goal(conn, plan_id, *goal);
    if (const auto* block = std::get_if<Block>(&write.write)) return upsert_block(conn, plan_id, *block);
    // The three record types are ruled out by now, so std::get finds a Deletion.
    return delete_record(conn, std::get<PlanWrite::Deletion>(write.write));
}

}  // namespace

Result<PlanWrite> PlanWrite::from_json(const json::Json& value) {
    auto kind = read_kind(value);
    if (!kind.ok()) return kind.failure();
    switch (kind.value()) {
        case 0: return saved<Race>(value, "race");
        case 1: return saved<Goal>(value, "goal");
        case 2: return saved<Block>(value, "block");
        case 3: return deleted(value, Deletes::Race);
        case 4: return deleted(value, Deletes::Goal);
        // read_kind yields 0 to 5, so only index 5, `deleteBlock`, gets here.
        default: return deleted(value, Deletes::Block);
    }
}

Status apply_plan_change(sqlite::Connection& conn, std::int64_t plan_id, std::span<const PlanWrite> writes) {
    // Returning before commit leaves tx uncommitted, which is what undoes the writes already made.
    // With three writes and the second refused, the first is undone and the third is not tried. An
    // empty list begins and commits with nothing in between.
    auto tx = sqlite::Transaction::begin(conn);
    if (!tx.ok()) return tx.failure();
    for (const auto& write : writes) {
        if (auto done = carry_out(conn, plan_id, write); !done.ok()) return done;
    }
    return tx.value().commit();
}

}  // namespace paceloom::plan_db
