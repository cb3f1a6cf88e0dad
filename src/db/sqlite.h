// Thin RAII layer over the SQLite C API: one Connection, prepared Statements with positional parameters
// (?1, ?2, ...) and strictly typed column readers, and Transactions that roll back unless committed.
//
//   auto tx = Transaction::begin(conn);
//   if (!tx.ok()) return tx.failure();
//   auto st = conn.prepare("INSERT INTO setting (key, value) VALUES (?1, ?2)");
//   ...
//   return tx.value().commit();
//
// Errors are SQLite's own messages. Column readers refuse a stored value of the wrong type instead of
// converting it, so a corrupt row is reported, never silently read as 0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace paceloom::sqlite {

class Statement;

class Connection {
public:
    // Read-write, created when missing, URI names accepted, no library mutex (callers serialise through
    // AppState's db mutex), extended result codes, 5 s busy timeout, foreign keys enforced.
    static Result<Connection> open(const std::string& path);

    // Runs one or more statements that return no rows, in SQLite's autocommit mode unless a transaction is
    // open.
    Status exec(const std::string& sql);
    Result<Statement> prepare(std::string_view sql);
    std::int64_t changes() const;
    // Rows inserted, updated or deleted through this connection since it was opened: moves with every write.
    std::int64_t total_changes() const;
    // SQLite's data version: it moves whenever another connection commits a change to the same file.
    Result<std::int64_t> data_version();
    std::string last_error() const;
    // True when SQLite opened the file for reading only, as it does without a word for a file the user
    // may not write.
    bool read_only() const;
    sqlite3* handle() const noexcept { return db_.get(); }

private:
    struct Close {
        void operator()(sqlite3* db) const noexcept;
    };
    explicit Connection(sqlite3* db) : db_(db) {}
    std::unique_ptr<sqlite3, Close> db_;
};

enum class ColumnType { Integer, Real, Text, Blob, Null };

class Statement {
public:
    // Binding never fails for the parameter counts our own SQL uses; a bad index is reported by step().
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind_null(int index);
    Statement& bind(int index, const std::optional<double>& value);
    Statement& bind(int index, const std::optional<std::int64_t>& value);
    Statement& bind(int index, const std::optional<std::string>& value);

    // true when a row is ready, false when the statement is done.
    Result<bool> step();
    // Steps to the end, for statements that return no rows.
    Status run();
    Status reset();

    // Steps through every row and reads each with `read(statement)`, which returns a Result; the first
    // failure ends the call, so no partial list is ever returned.
    template <class Read>
    auto collect(Read read) -> Result<std::vector<typename std::invoke_result_t<Read&, const Statement&>::value_type>> {
        std::vector<typename std::invoke_result_t<Read&, const Statement&>::value_type> items;
        for (;;) {
            auto more = step();
            if (!more.ok()) return more.failure();
            if (!more.value()) return items;
            auto item = read(static_cast<const Statement&>(*this));
            if (!item.ok()) return item.failure();
            items.push_back(std::move(item).value());
        }
    }

    // As collect(), but a row that `read` refuses (a value of the wrong storage class, a text that is no
    // record) comes back as nothing in its place, so that one damaged row never hides the others and the
    // caller can still say that some were left out. A failing step still ends the call.
    template <class Read>
    auto collect_readable(Read read)
        -> Result<std::vector<std::optional<typename std::invoke_result_t<Read&, const Statement&>::value_type>>> {
        std::vector<std::optional<typename std::invoke_result_t<Read&, const Statement&>::value_type>> items;
        for (;;) {
            auto more = step();
            if (!more.ok()) return more.failure();
            if (!more.value()) return items;
            auto item = read(static_cast<const Statement&>(*this));
            if (item.ok()) items.emplace_back(std::move(item).value());
            else items.emplace_back();
        }
    }

    ColumnType type(int column) const;
    std::string column_name(int column) const;
    // Each reader accepts only its own storage class (Real also takes an integer, as the float of it);
    // the optional forms take NULL as absent.
    Result<std::string> text(int column) const;
    Result<std::optional<std::string>> optional_text(int column) const;
    // The text in place, valid until the statement steps, resets or is finalized: for writers that copy
    // it straight into their output.
    Result<std::string_view> text_view(int column) const;
    Result<std::optional<std::string_view>> optional_text_view(int column) const;
    Result<double> real(int column) const;
    Result<std::optional<double>> optional_real(int column) const;
    Result<std::int64_t> integer(int column) const;
    Result<std::optional<std::int64_t>> optional_integer(int column) const;

private:
    friend class Connection;
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const noexcept;
    };
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    Error type_error(int column) const;
    void note_bind(int rc);

    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
    int bind_error_ = 0;
};

// A deferred transaction that rolls back when it goes out of scope without commit().
class Transaction {
public:
    static Result<Transaction> begin(Connection& conn);
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    Status commit();

private:
    explicit Transaction(Connection& conn) : conn_(&conn) {}
    Connection* conn_;
};

}  // namespace paceloom::sqlite
