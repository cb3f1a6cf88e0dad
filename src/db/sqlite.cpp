/*
 * Wraps SQLite handles in owning objects and turns failing result codes into errors carrying
 * SQLite's text. A Connection prepares Statements; a Statement takes its bindings, is stepped, and
 * has its columns read while a row is current. Bind failures are held until the next step, which
 * lets bind calls be chained. A Transaction only points at its Connection, so the Connection must
 * outlive it and stay at the same address.
 */
#include "db/sqlite.h"

#include <sqlite3.h>

#include <fmt/format.h>

namespace paceloom::sqlite {

namespace {

constexpr int kBusyTimeoutMs = 5000;

const char* type_name(ColumnType type) {
    switch (type) {
        case ColumnType::Integer: return "Integer";
        case ColumnType::Real: return "Real";
        case ColumnType::Text: return "Text";
        case ColumnType::Blob: return "Blob";
        case ColumnType::Null: return "Null";
    }
    return "Unknown";
}

}  // namespace

// The v2 form tolerates statements that are still alive: SQLite frees the connection once the last
// of them is finalized, so destruction order between the two does not matter.
void Connection::Close::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

Result<Connection> Connection::open(const std::string& path) {
    sqlite3* raw = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite hands back a handle even when opening fails; own it at once so it is always closed.
    Connection conn(raw);
    // Without a handle there is no connection to ask for a message, so the text comes from the
    // result code alone.
    if (raw == nullptr) return Error{sqlite3_errstr(rc)};
    if (rc != SQLITE_OK) return Error{conn.last_error()};
    sqlite3_extended_result_codes(raw, 1);
    // Without a timeout, a lock held by another connection would make a call fail at once instead
    // of waiting for it.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Debian builds SQLite with foreign keys off; the schema's REFERENCES clauses must be enforced.
    if (sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr) != SQLITE_OK) {
        return Error{conn.last_error()};
    }
    return conn;
}

Status Connection::exec(const std::string& sql) {
    // Execution stops at the first statement that fails. Those before it in the same text stay in
    // effect unless a transaction around them is rolled back.
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Error{last_error()};
    }
    return {};
}

Result<Statement> Connection::prepare(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    // The length is passed because a string_view need not end in a zero byte. Only the first
    // statement in the text is compiled.
    const int rc =
        sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) return Error{last_error()};
    return stmt;
}

std::int64_t Connection::changes() const { return sqlite3_changes64(db_.get()); }

std::int64_t Connection::total_changes() const { return sqlite3_total_changes64(db_.get()); }

// Only values read through the same connection can be compared with each other, and this
// connection's own commits do not move the number.
Result<std::int64_t> Connection::data_version() {
    auto st = prepare("PRAGMA data_version");
    if (!st.ok()) return st.failure();
    auto row = st.value().step();
    if (!row.ok()) return row.failure();
    if (!row.value()) return Error{"PRAGMA data_version answered no row"};
    return st.value().integer(0);
}

std::string Connection::last_error() const { return sqlite3_errmsg(db_.get()); }

bool Connection::read_only() const { return sqlite3_db_readonly(db_.get(), "main") == 1; }

void Statement::Finalize::operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }

// Keeps the first failure; later binds that succeed do not clear it, and neither does reset(), so
// the statement refuses every further step.
void Statement::note_bind(int rc) {
    if (rc != SQLITE_OK && bind_error_ == 0) bind_error_ = rc;
}

// A statement that has been stepped must be reset before it is bound again; SQLite refuses the
// bind otherwise, and the next step reports it.
Statement& Statement::bind(int index, std::int64_t value) {
    note_bind(sqlite3_bind_int64(stmt_.get(), index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    note_bind(sqlite3_bind_double(stmt_.get(), index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go
    // away before the statement runs. A view whose data pointer is null is bound as NULL, not as
    // empty text.
    note_bind(sqlite3_bind_text64(stmt_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
    return *this;
}

Statement& Statement::bind_null(int index) {
    note_bind(sqlite3_bind_null(stmt_.get(), index));
    return *this;
}

Statement& Statement::bind(int index, const std::optional<double>& value) {
    return value ? bind(index, *value) : bind_null(index);
}

Statement& Statement::bind(int index, const std::optional<std::int64_t>& value) {
    return value ? bind(index, *value) : bind_null(index);
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
    return value ? bind(index, std::string_view(*value)) : bind_null(index);
}

Result<bool> Statement::step() {
    // Checked before stepping, because SQLite treats an unbound parameter as NULL and would
    // otherwise run the statement with it.
    if (bind_error_ != 0) return Error{sqlite3_errstr(bind_error_)};
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return Error{sqlite3_errmsg(sqlite3_db_handle(stmt_.get()))};
}

Status Statement::run() {
    for (;;) {
        auto more = step();
        if (!more.ok()) return more.failure();
        if (!more.value()) return {};
    }
}

Status Statement::reset() {
    // SQLite repeats the error of the last failed step here, so a failure need not mean that the
    // reset went wrong. Bound values survive a reset.
    if (sqlite3_reset(stmt_.get()) != SQLITE_OK) {
        return Error{sqlite3_errmsg(sqlite3_db_handle(stmt_.get()))};
    }
    return {};
}

ColumnType Statement::type(int column) const {
    switch (sqlite3_column_type(stmt_.get(), column)) {
        case SQLITE_INTEGER: return ColumnType::Integer;
        case SQLITE_FLOAT: return ColumnType::Real;
        case SQLITE_TEXT: return ColumnType::Text;
        case SQLITE_BLOB: return ColumnType::Blob;
        default: return ColumnType::Null;
    }
}

std::string Statement::column_name(int column) const {
    // SQLite answers null for a column out of range or when memory runs out, and a std::string
    // must not be built from null.
    const char* name = sqlite3_column_name(stmt_.get(), column);
    return name ? name : "";
}

Error Statement::type_error(int column) const {
    return Error{fmt::format("Invalid column type {} at index: {}, name: {}",
                             type_name(type(column)), column, column_name(column))};
}

Result<std::string> Statement::text(int column) const {
    auto view = text_view(column);
    if (!view.ok()) return view.failure();
    return std::string(view.value());
}

Result<std::string_view> Statement::text_view(int column) const {
    if (type(column) != ColumnType::Text) return type_error(column);
    // The text is fetched before its size, so that the byte count belongs to the UTF-8 form just
    // returned. Using that count keeps zero bytes inside the text.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    const int size = sqlite3_column_bytes(stmt_.get(), column);
    if (bytes == nullptr) return std::string_view();
    return std::string_view(bytes, static_cast<std::size_t>(size));
}

Result<std::optional<std::string_view>> Statement::optional_text_view(int column) const {
    if (type(column) == ColumnType::Null) return std::optional<std::string_view>();
    auto value = text_view(column);
    if (!value.ok()) return value.failure();
    return std::optional<std::string_view>(value.value());
}

Result<std::optional<std::string>> Statement::optional_text(int column) const {
    if (type(column) == ColumnType::Null) return std::optional<std::string>();
    auto value = text(column);
    if (!value.ok()) return value.failure();
    return std::optional<std::string>(std::move(value).value());
}

Result<double> Statement::real(int column) const {
    const ColumnType t = type(column);
    if (t == ColumnType::Real) return sqlite3_column_double(stmt_.get(), column);
    // A whole number in the column is accepted, so a stored 10 reads as 10.0. Beyond 2^53 the cast
    // may round.
    if (t == ColumnType::Integer) {
        return static_cast<double>(sqlite3_column_int64(stmt_.get(), column));
    }
    return type_error(column);
}

Result<std::optional<double>> Statement::optional_real(int column) const {
    if (type(column) == ColumnType::Null) return std::optional<double>();
    auto value = real(column);
    if (!value.ok()) return value.failure();
    return std::optional<double>(value.value());
}

Result<std::int64_t> Statement::integer(int column) const {
    if (type(column) != ColumnType::Integer) return type_error(column);
    return static_cast<std::int64_t>(sqlite3_column_int64(stmt_.get(), column));
}

Result<std::optional<std::int64_t>> Statement::optional_integer(int column) const {
    if (type(column) == ColumnType::Null) return std::optional<std::int64_t>();
    auto value = integer(column);
    if (!value.ok()) return value.failure();
    return std::optional<std::int64_t>(value.value());
}

Result<Transaction> Transaction::begin(Connection& conn) {
    // DEFERRED takes no lock yet, so a busy database shows up at the first statement that reads or
    // writes, not here.
    auto status = conn.exec("BEGIN DEFERRED");
    if (!status.ok()) return status.failure();
    return Transaction(conn);
}

Transaction::Transaction(Transaction&& other) noexcept : conn_(other.conn_) {
    // Clearing the source leaves one owner, so the moved-from object's destructor cannot roll back
    // the transaction handed on.
    other.conn_ = nullptr;
}

Transaction::~Transaction() {
    // Only still open when commit() was never reached or failed; a rollback error has no one to report to.
    if (conn_ != nullptr && sqlite3_get_autocommit(conn_->handle()) == 0) {
        sqlite3_exec(conn_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// Must not be called again after it succeeded, nor on a moved-from object, since `conn_` is null
// then and is used unchecked.
Status Transaction::commit() {
    Connection* conn = conn_;
    auto status = conn->exec("COMMIT");
    // Letting go only on success keeps the rollback in place for a refused COMMIT, and stops this
    // object from rolling back a later transaction on the same connection.
    if (status.ok()) conn_ = nullptr;
    return status;
}

}  // namespace paceloom::sqlite
