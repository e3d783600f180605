#pragma once

#include <cstddef>
#include <utility>
#include <variant>

namespace swivra {

// The outcome of a kit operation that can fail for a reason worth telling: a value or an error.
// (std::expected arrives with C++23; this is the small subset we use.)
template<typename T, typename E> class QuorResult
{
public:
    QuorResult(T value)
        : storage(std::in_place_index<0>, std::move(value))
    { }
    static QuorResult failure(E error) { return QuorResult(std::in_place_index<1>, std::move(error)); }

    bool hasValue() const { return storage.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    const T &value() const & { return std::get<0>(storage); }
    T &value() & { return std::get<0>(storage); }
    T &&value() && { return std::get<0>(std::move(storage)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }

    const E &error() const { return std::get<1>(storage); }

    template<typename U> T valueOr(U &&fallback) const
    {
        return hasValue() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

private:
    template<std::size_t I, typename V>
    QuorResult(std::in_place_index_t<I> index, V &&v)
        : storage(index, std::forward<V>(v))
    { }

    std::variant<T, E> storage;
};

// A result with no value: success or an error.
template<typename E> class QuorResult<void, E>
{
public:
    QuorResult() = default;
    static QuorResult failure(E error)
    {
        QuorResult result;
        result.failed = true;
        result.err = std::move(error);
        return result;
    }

    bool hasValue() const { return !failed; }
    explicit operator bool() const { return hasValue(); }
    const E &error() const { return err; }

private:
    bool failed = false;
    E err {};
};

} // namespace swivra
