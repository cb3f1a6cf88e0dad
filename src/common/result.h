// Result<T>: a value or one English error text meant for the person using the program.
// Every fallible function of the native core returns one; there is no other error currency.
//
//   Result<int> parse(std::string_view s);
//   auto n = parse("12");
//   if (!n.ok()) return n.error();          // propagate the text unchanged
//   use(n.value());
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace paceloom {

// Wraps an error text so `return Error{"..."}` reads naturally in any Result-returning function.
struct Error {
    std::string text;
};

template <class T>
class [[nodiscard]] Result {
public:
    using value_type = T;

    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error.text)) {}

    bool ok() const noexcept { return state_.index() == 0; }
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    // By value: a reference into a temporary Result would dangle in `for (x : f().value().items)`.
    T value() && { return std::get<0>(std::move(state_)); }
    const std::string& error() const { return std::get<1>(state_); }

    // Lets an error of one Result type propagate as another: `if (!r.ok()) return r.failure();`
    Error failure() const { return Error{error()}; }

private:
    std::variant<T, std::string> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error.text)), failed_(true) {}

    bool ok() const noexcept { return !failed_; }
    const std::string& error() const { return error_; }
    Error failure() const { return Error{error_}; }

private:
    std::string error_;
    bool failed_ = false;
};

using Status = Result<void>;

// Fills several fields from Results and keeps the first failure, for readers of many-field records:
//   FirstError first;
//   first.take(reader.text("id"), row.id);
//   first.take(reader.text("name"), row.name);
//   if (first.failed()) return first.error();
class FirstError {
public:
    template <class T, class Field>
    void take(Result<T> result, Field& field) {
        if (error_) return;
        if (result.ok()) field = std::move(result).value();
        else error_ = result.failure();
    }
    bool failed() const noexcept { return error_.has_value(); }
    Error error() const { return *error_; }

private:
    std::optional<Error> error_;
};

}  // namespace paceloom
