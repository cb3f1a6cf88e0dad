// One row of the command table, built from a plain function: the row decodes the arguments in its key
// order, fetches AppState when the function takes it, calls the function and writes its answer. Adding a
// command is one function and one row:
//
//   Status set_setting(AppState& state, const std::string& key, const std::string& value);
//   ...
//   ordered_command<set_setting>("set_setting", {"key", "value"}),
//
// A function takes `AppState&` first when it needs the state, then one parameter per key. Parameter types
// pick the argument reader (ArgReader below): double = number, std::int64_t = integer, std::uint64_t =
// count, bool, std::string = text, std::optional<T> = T or null, a record with `static
// Result<T> from_json(const json::Json&)`, std::vector<T> = a list of T. The return type is Status (null),
// or Result of bool, std::string (a JSON string), std::vector<std::string>, json::Json, JsonText (JSON
// already written), json::AsciiJson (JSON in ASCII, shared with whoever keeps it) or Bytes (raw bytes).
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/result.h"
#include "json/ascii_json.h"
#include "json/record.h"
#include "lib/app.h"
#include "lib/errors.h"
#include "lib/ipc.h"

namespace paceloom::lib {

// JSON text that a command wrote itself (the hand-written writer of a large list).
struct JsonText {
    std::string text;
};

// A file's content, answered as it is.
struct Bytes {
    std::string data;
};

// No command runs on the main thread: waiting there for a lock, or for work that grows with the data,
// would freeze the window. The answer is always finished on the main thread.
enum class Runs {
    // One at a time, in the order the page sent them, on the ordered lane: the short commands of the
    // database, which the page may send back to back and expect to land in that order. The reset is one
    // of them: a write sent after it must never be wiped by it, nor one sent before it survive it.
    Ordered,
    // On the worker pool, alongside everything else: long work (syncs, imports) and the commands that need
    // no database.
    Async,
};

inline constexpr std::size_t kMaxArgs = 4;

struct CommandRow;
using Invoke = Answer (*)(const CommandRow& row, const Request& request, App& app);

struct CommandRow {
    std::string_view name;
    Runs runs;
    std::array<std::string_view, kMaxArgs> keys;
    Invoke invoke;
};

// ---- argument readers ----

template <class T>
struct ArgReader;

template <>
struct ArgReader<std::string> {
    static Result<std::string> read(const json::Json& v) { return json::read_text(v); }
};
template <>
struct ArgReader<double> {
    static Result<double> read(const json::Json& v) { return json::read_number(v); }
};
template <>
struct ArgReader<std::int64_t> {
    static Result<std::int64_t> read(const json::Json& v) { return json::read_integer(v); }
};
template <>
struct ArgReader<std::uint64_t> {
    static Result<std::uint64_t> read(const json::Json& v) { return json::read_count(v); }
};
template <>
struct ArgReader<bool> {
    static Result<bool> read(const json::Json& v) { return json::read_bool(v); }
};

template <class T>
struct ArgReader<std::optional<T>> {
    static Result<std::optional<T>> read(const json::Json& v) {
        if (v.is_null()) return std::optional<T>();
        auto value = ArgReader<T>::read(v);
        if (!value.ok()) return value.failure();
        return std::optional<T>(std::move(value).value());
    }
};

template <class T>
concept JsonRecord = requires(const json::Json& v) {
    { T::from_json(v) } -> std::same_as<Result<T>>;
};

template <JsonRecord T>
struct ArgReader<T> {
    static Result<T> read(const json::Json& v) { return T::from_json(v); }
};

template <class T>
struct ArgReader<std::vector<T>> {
    static Result<std::vector<T>> read(const json::Json& v) {
        if (!v.is_array()) return json::invalid_type(v, "a sequence");
        std::vector<T> items;
        items.reserve(v.size());
        for (const auto& element : v) {
            auto item = ArgReader<T>::read(element);
            if (!item.ok()) return item.failure();
            items.push_back(std::move(item).value());
        }
        return items;
    }
};

// ---- answer writers ----

// Large texts and file contents are moved into the answer, never copied.
Answer answer_value(JsonText value);
Answer answer_value(json::AsciiJson value);
Answer answer_value(Bytes value);
Answer answer_value(const json::Json& value);
Answer answer_value(bool value);
Answer answer_value(const std::string& value);
Answer answer_value(const std::vector<std::string>& value);
// Any other type would silently convert (an integer to bool): give it a writer of its own instead.
template <class T>
Answer answer_value(const T& value) = delete;

template <class T>
Answer answer_of(Result<T> result) {
    if (!result.ok()) return Answer::error(result.error());
    return answer_value(std::move(result).value());
}
Answer answer_of(const Status& status);

// ---- decoding and invoking ----

namespace detail {

// The arguments object, parsed only for commands that take arguments: the others ignore what they are sent.
Result<json::Json> parse_arguments(const CommandRow& row, const Request& request);

template <class T>
bool read_argument(const CommandRow& row, std::string_view key, const json::Json& args,
                   std::optional<T>& slot, std::optional<Error>& failure) {
    if (failure) return false;
    const auto found = args.find(std::string(key));
    if (found == args.end()) {
        failure = argument_missing(row.name, key);
        return false;
    }
    auto value = ArgReader<T>::read(*found);
    if (!value.ok()) {
        failure = argument_invalid(row.name, key, value.error());
        return false;
    }
    slot.emplace(std::move(value).value());
    return true;
}

// Reads the arguments in key order; the first that is missing or unreadable ends the decoding.
template <class... P, std::size_t... I>
Result<std::tuple<P...>> read_arguments(const CommandRow& row, const json::Json& args,
                                        std::index_sequence<I...>) {
    std::optional<Error> failure;
    std::tuple<std::optional<P>...> slots;
    (read_argument<P>(row, row.keys[I], args, std::get<I>(slots), failure), ...);
    if (failure) return *failure;
    return std::tuple<P...>(std::move(*std::get<I>(slots))...);
}

Answer missing_state(const CommandRow& row);

template <bool Drop, class Tuple>
struct DropFirst {
    using type = Tuple;
};
template <class Head, class... Tail>
struct DropFirst<true, std::tuple<Head, Tail...>> {
    using type = std::tuple<Tail...>;
};

template <class Tuple>
struct ArgumentsOf;
template <class... P>
struct ArgumentsOf<std::tuple<P...>> {
    static Result<std::tuple<P...>> read(const CommandRow& row, const json::Json& args) {
        return read_arguments<P...>(row, args, std::index_sequence_for<P...>{});
    }
};

template <auto Fn>
struct Command;

template <class R, class... A, R (*Fn)(A...)>
struct Command<Fn> {
    using First = std::tuple_element_t<0, std::tuple<A..., void>>;
    static constexpr bool kNeedsState = std::is_same_v<First, AppState&>;
    static constexpr std::size_t kArity = sizeof...(A) - (kNeedsState ? 1 : 0);
    using Arguments = typename DropFirst<kNeedsState, std::tuple<std::remove_cvref_t<A>...>>::type;

    // AppState is fetched only after the last argument has been read.
    template <class... P>
    static Answer finish(const CommandRow& row, App& app, P&... args) {
        if constexpr (kNeedsState) {
            const auto state = app.state();
            if (!state) return missing_state(row);
            return answer_of(Fn(*state, args...));
        } else {
            return answer_of(Fn(args...));
        }
    }

    static Answer invoke(const CommandRow& row, const Request& request, App& app) {
        if constexpr (kArity == 0) {
            return finish(row, app);
        } else {
            auto object = parse_arguments(row, request);
            if (!object.ok()) return Answer::error(object.error());
            auto read = ArgumentsOf<Arguments>::read(row, object.value());
            if (!read.ok()) return Answer::error(read.error());
            return std::apply([&](auto&... args) { return finish(row, app, args...); }, read.value());
        }
    }
};

template <auto Fn, std::size_t N>
constexpr CommandRow make_row(std::string_view name, Runs runs, const std::string_view (&keys)[N]) {
    static_assert(N == Command<Fn>::kArity, "one key per argument of the command's function");
    static_assert(N <= kMaxArgs, "raise kMaxArgs");
    CommandRow row{name, runs, {}, &Command<Fn>::invoke};
    for (std::size_t i = 0; i < N; ++i) row.keys[i] = keys[i];
    return row;
}

}  // namespace detail

template <auto Fn, std::size_t N>
constexpr CommandRow ordered_command(std::string_view name, const std::string_view (&keys)[N]) {
    return detail::make_row<Fn>(name, Runs::Ordered, keys);
}

template <auto Fn>
constexpr CommandRow ordered_command(std::string_view name) {
    static_assert(detail::Command<Fn>::kArity == 0, "name the argument keys");
    return {name, Runs::Ordered, {}, &detail::Command<Fn>::invoke};
}

template <auto Fn, std::size_t N>
constexpr CommandRow async_command(std::string_view name, const std::string_view (&keys)[N]) {
    return detail::make_row<Fn>(name, Runs::Async, keys);
}

template <auto Fn>
constexpr CommandRow async_command(std::string_view name) {
    static_assert(detail::Command<Fn>::kArity == 0, "name the argument keys");
    return {name, Runs::Async, {}, &detail::Command<Fn>::invoke};
}

}  // namespace paceloom::lib
