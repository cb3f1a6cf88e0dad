/*
 * Runs each plan and training command as one store call inside with_db, on the connection that
 * with_db hands to the lambda. Reads turn the result into JSON, through the plan's own to_json()
 * or through json_list, which serves the three list commands; writes hand the store's answer
 * straight back. Store calls that take a plan id get kPlanId, while deletes by id and the fitness
 * tests pass none. Two commands do more: upsert_race checks the result day first, and delete_race
 * wraps its store call in a transaction.
 */
#include "lib/plan_commands.h"

#include "common/calendar.h"
#include "plan_db/store.h"
#include "plan_db/validation.h"
#include "training_db/ignored_findings.h"

namespace paceloom::lib {

namespace {

// The store keeps one plan; the page never names another.
constexpr std::int64_t kPlanId = 1;

// A std::string has no to_json(), so it needs this overload; being no template, it wins over the
// one below for a string argument.
json::Json record_json(const std::string& text) { return text; }

template <class T>
json::Json record_json(const T& record) {
    return record.to_json();
}

// A record that could not be read is null in its place, so that the page can say that some were left out.
template <class T>
Result<json::Json> json_list(Result<std::vector<std::optional<T>>> records) {
    // Failure to read the list as a whole is the command's error; only a single unreadable record
    // turns into null.
    if (!records.ok()) return records.failure();
    // Starting from an explicit array makes an empty list come out as [], where a default
    // json::Json would be null.
    json::Json list = json::Json::array();
    // Order and length are kept: a, an unreadable record and b give [a, null, b].
    for (const auto& record : records.value()) list.push_back(record ? record_json(*record) : json::Json(nullptr));
    return list;
}

}  // namespace

Result<json::Json> get_plan(AppState& state) {
    return with_db(state, [](sqlite::Connection& conn) -> Result<json::Json> {
        auto plan = plan_db::get_plan(conn, kPlanId);
        if (!plan.ok()) return plan.failure();
        return plan.value().to_json();
    });
}

Status replace_plan(AppState& state, const plan_db::Plan& plan) {
    return with_db(state, [&](sqlite::Connection& conn) { return plan_db::replace_plan(conn, kPlanId, plan); });
}

Result<bool> seed_plan_once(AppState& state, const plan_db::Plan& plan) {
    // The bool is the store's own answer; a failure comes back as an error, not as false.
    return with_db(state, [&](sqlite::Connection& conn) { return plan_db::seed_once(conn, kPlanId, plan); });
}

Status upsert_goal(AppState& state, const plan_db::Goal& goal) {
    return with_db(state, [&](sqlite::Connection& conn) { return plan_db::upsert_goal(conn, kPlanId, goal); });
}

Status delete_goal(AppState& state, const std::string& id) {
    return with_db(state, [&](sqlite::Connection& conn) { return plan_db::delete_goal(conn, id); });
}

Status upsert_race(AppState& state, const plan_db::Race& race) {
    // Runs before with_db, so a refused race never reaches the store. The check uses the machine's
    // local date, so its answer can change at local midnight.
    if (auto due = plan_db::validate_result_day(race, calendar::local_today()); !due.ok()) return due;
    return with_db(state, [&](sqlite::Connection& conn) { return plan_db::upsert_race(conn, kPlanId, race); });
}

Status delete_race(AppState& state, const std::string& id) {
    // The race's goals are deleted before it: a race the store then refuses keeps its goals.
    return with_db(state, [&](sqlite::Connection& conn) -> Status {
        auto tx = sqlite::Transaction::begin(conn);
        if (!tx.ok()) return tx.failure();
        if (auto deleted = plan_db::delete_race(conn, id); !deleted.ok()) return deleted;
        // Reached only when the delete succeeded; a failed commit is answered as the command's
        // failure too.
        return tx.value().commit();
    });
}

Status upsert_block(AppState& state, const plan_db::Block& block) {
    return with_db(state,
                   [&](sqlite::Connection& conn) { return plan_db::upsert_block(conn, kPlanId, block); });
}

Status delete_block(AppState& state, const std::string& id) {
    return with_db(state, [&](sqlite::Connection& conn) { return plan_db::delete_block(conn, id); });
}

Status set_commute_km(AppState& state, double km) {
    return with_db(state,
                   [&](sqlite::Connection& conn) { return plan_db::set_commute_km(conn, kPlanId, km); });
}

Status set_commute_exception(AppState& state, const std::string& week_start,
                             const std::optional<double>& km) {
    return with_db(state, [&](sqlite::Connection& conn) {
        // km stays optional down to the store, so no value and 0.0 remain different requests.
        return plan_db::set_commute_exception(conn, kPlanId, week_start, km);
    });
}

Status apply_plan_change(AppState& state, const std::vector<plan_db::PlanWrite>& writes) {
    return with_db(state,
                   [&](sqlite::Connection& conn) { return plan_db::apply_plan_change(conn, kPlanId, writes); });
}

Result<json::Json> list_week_edits(AppState& state) {
    return with_db(state, [](sqlite::Connection& conn) {
        return json_list(training_db::list_week_edits(conn, kPlanId));
    });
}

Status save_week_edits(AppState& state, const training_db::WeekEdits& edits) {
    return with_db(state, [&](sqlite::Connection& conn) {
        return training_db::save_week_edits(conn, kPlanId, edits);
    });
}

Result<json::Json> list_fitness_tests(AppState& state) {
    return with_db(state,
                   [](sqlite::Connection& conn) { return json_list(training_db::list_fitness_tests(conn)); });
}

Status upsert_fitness_test(AppState& state, const training_db::FitnessTest& test) {
    return with_db(state,
                   [&](sqlite::Connection& conn) { return training_db::upsert_fitness_test(conn, test); });
}

Status delete_fitness_test(AppState& state, const std::string& id) {
    return with_db(state,
                   [&](sqlite::Connection& conn) { return training_db::delete_fitness_test(conn, id); });
}

Result<json::Json> list_ignored_findings(AppState& state) {
    return with_db(state,
                   [](sqlite::Connection& conn) { return json_list(training_db::list_ignored(conn, kPlanId)); });
}

Status set_finding_ignored(AppState& state, const std::string& finding_id, bool ignored) {
    return with_db(state, [&](sqlite::Connection& conn) {
        // The flag is passed as given, without first reading whether the finding is already
        // ignored.
        return training_db::set_ignored(conn, kPlanId, finding_id, ignored);
    });
}

}  // namespace paceloom::lib
