#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace levora {

// A value or the reason there is none, in the manner of C++23's std::expected
// (GCC 12 lacks it): once the compiler has it, these become aliases of it.
// The error is by default the technical cause in words for the log: the step
// that failed and the system's own reason ("cannot connect to the sound
// server: Connection refused"). What the user reads is chosen by the caller,
// in the user's language.

template <typename E> class Unexpected {
public:
    explicit Unexpected(E error) : error_(std::move(error)) {}
    E& error() & { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_;
};

// The usual failure: `return Fail("cannot open " + path + ": " + reason);`
inline Unexpected<std::string> Fail(std::string cause) {
    return Unexpected<std::string>(std::move(cause));
}

template <typename T, typename E = std::string> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <typename F>
    Result(Unexpected<F> failure) : state_(std::in_place_index<1>, std::move(failure).error()) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & {
        assert(has_value());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(has_value());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(has_value());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const& {
        assert(!has_value());
        return std::get<1>(state_);
    }
    E&& error() && {
        assert(!has_value());
        return std::get<1>(std::move(state_));
    }

private:
    std::variant<T, E> state_;
};

// Success, or the reason for the failure.
template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <typename F> Result(Unexpected<F> failure) : error_(std::move(failure).error()) {}

    bool has_value() const { return !error_.has_value(); }
    explicit operator bool() const { return has_value(); }

    const E& error() const& {
        assert(!has_value());
        return *error_;
    }
    E&& error() && {
        assert(!has_value());
        return std::move(*error_);
    }

private:
    std::optional<E> error_;
};

using Status = Result<void>;

} // namespace levora
