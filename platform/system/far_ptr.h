// Four-byte pointers, for messages and for records of fixed layout.
//
// The owner of the data or the callback maps it for a scope and passes the far pointer on. The
// receiver resolves it through a table, so a pointer that has outlived its scope, or that reaches
// past the end of what was mapped, resolves to nothing.
#pragma once

#include <functional>
#include <memory>
#include <typeinfo>

#include "platform/system/bytes.h"

namespace marquent {

namespace detail {
Bytes ResolveFarData(WORD selector, WORD offset);
const void* ResolveFarCode(WORD selector, const std::type_info& type);

// An entry of the selector table, held for a scope. Its number is 0 if the table is full.
class Selector {
public:
    explicit Selector(Bytes data);
    Selector(const void* code, const std::type_info& type);
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;
    ~Selector();

    WORD Number() const { return m_number; }

private:
    WORD m_number;
};
}  // namespace detail

template <class T>
struct [[gnu::packed]] FarPtr {
    WORD offset;
    WORD selector;

    static FarPtr FromParam(LPARAM param) { return {LOWORD(param), HIWORD(param)}; }
    LPARAM ToParam() const { return MAKELONG(offset, selector); }
    explicit operator bool() const { return selector != 0; }

    // Null unless a whole T is mapped here.
    T* Get() const { return ViewAs<T>(detail::ResolveFarData(selector, offset)); }

    // Every whole T from here to the end of the mapping. For a text: TextOf(pointer.Array()).
    std::span<T> Array() const { return ViewArray<T>(detail::ResolveFarData(selector, offset)); }
};
static_assert(sizeof(FarPtr<char>) == 4);

// Makes records reachable through a far pointer for as long as it lives.
template <Record T>
class FarMapping {
public:
    explicit FarMapping(T& record) : FarMapping(std::span<T>(&record, 1)) {}
    explicit FarMapping(std::span<T> records)
        : m_selector(
              Bytes(reinterpret_cast<BYTE*>(const_cast<std::remove_const_t<T>*>(records.data())),
                    records.size_bytes())) {}

    FarPtr<T> Pointer() const { return {0, m_selector.Number()}; }
    LPARAM ToParam() const { return Pointer().ToParam(); }

private:
    detail::Selector m_selector;
};

template <class Signature>
struct [[gnu::packed]] FarProc {
    WORD offset;
    WORD selector;

    static FarProc FromParam(LPARAM param) { return {LOWORD(param), HIWORD(param)}; }
    LPARAM ToParam() const { return MAKELONG(offset, selector); }
    explicit operator bool() const { return selector != 0; }

    // Empty unless a callback of this very signature is mapped here. Resolve it for each call.
    std::function<Signature> Get() const {
        using Function = std::function<Signature>;
        const void* code = offset ? nullptr : detail::ResolveFarCode(selector, typeid(Function));
        return code ? *static_cast<const Function*>(code) : Function{};
    }
};
static_assert(sizeof(FarProc<void()>) == 4);

template <class Signature>
bool IsBadCodePtr(FarProc<Signature> procedure) {
    return !procedure.Get();
}

// Makes a function callable through a far pointer for as long as it lives.
template <class Signature>
class FarCallback {
public:
    explicit FarCallback(std::function<Signature> function)
        : m_function(std::move(function)), m_selector(&m_function, typeid(m_function)) {}

    FarProc<Signature> Pointer() const { return {0, m_selector.Number()}; }
    LPARAM ToParam() const { return Pointer().ToParam(); }

private:
    std::function<Signature> m_function;
    detail::Selector m_selector;
};

}  // namespace marquent
