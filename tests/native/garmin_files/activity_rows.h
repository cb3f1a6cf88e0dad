// Garmin activity rows for the file-download tests: only the columns that choose candidates.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/sqlite.h"
#include "support/test_db.h"

namespace paceloom::testing {

// Builds activity rows in memory and inserts them into a test database. A GarminRow needs an id
// and a local start time; the defaults describe a run from the garmin source without a moving
// time, so a test spells out only what its case turns on. add_rows then prepares and runs one
// insert per row.
struct GarminRow {
    GarminRow(std::string id_, std::string start_, std::string sport_ = "Run",
              std::optional<double> moving_ = std::nullopt, std::string source_ = "garmin")
        : id(std::move(id_)),
          start_local(std::move(start_)),
          sport_type(std::move(sport_)),
          moving_time_s(moving_),
          source(std::move(source_)) {}

    std::string id;
    std::string start_local;
    std::string sport_type;
    std::optional<double> moving_time_s;
    std::string source;
};

inline void add_rows(sqlite::Connection& conn, const std::vector<GarminRow>& rows) {
    for (const auto& row : rows) {
        auto st = conn.prepare(
            "INSERT INTO activity (id, start_local, sport_type, name, moving_time_s, source) "
            "VALUES (?1, ?2, ?3, 'x', ?4, ?5)");
        using V = std::string_view;
        st.value().bind(1, V(row.id)).bind(2, V(row.start_local)).bind(3, V(row.sport_type));
        st.value().bind(4, row.moving_time_s).bind(5, V(row.source));
        // The throw stops a test from going on with a partial table. No transaction is opened
        // here, so rows inserted before the failing one stay.
        if (!st.value().run().ok()) throw std::runtime_error("cannot add " + row.id);
    }
}

}  // namespace paceloom::testing
