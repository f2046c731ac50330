#pragma once

#include <concepts>
#include <string_view>
#include <vector>

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"
#include "platform/system/bytes.h"

namespace marquent {

// Stores objects as little-endian bytes, or loads them again.
//
// The first thing that goes wrong (the bytes run out, an unknown class, a text too long) marks the
// archive as failed; from then on it stores nothing and loads zeros.
class CArchive {
public:
    // For storing.
    CArchive() = default;
    // For loading. The bytes must outlive the archive.
    explicit CArchive(ConstBytes bytes) : m_input(bytes), m_loading(true) {}

    bool IsStoring() const { return !m_loading; }
    bool IsLoading() const { return m_loading; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }
    const std::vector<BYTE>& Stored() const { return m_output; }

    void Write(ConstBytes bytes);
    void Read(Bytes bytes);

    template <std::integral T>
    CArchive& operator<<(T value) {
        const Unaligned<T> field{value};
        Write(BytesOf(field));
        return *this;
    }
    template <std::integral T>
    CArchive& operator>>(T& value) {
        Unaligned<T> field{};
        Read(BytesOf(field));
        value = field;
        return *this;
    }

    // A length byte, or 255 and a length word, then the characters.
    CArchive& operator<<(std::string_view text);
    CArchive& operator>>(CString& text);

    // An object of a serial class, or null. One that was written before is stored as a reference,
    // and so is read back as the same pointer: the caller owns each distinct object, also when the
    // archive has failed.
    void WriteObject(CObject* object);
    CObject* ReadObject();

private:
    void WriteClass(const CRuntimeClass& record);
    const CRuntimeClass* ReadClass(WORD tag);

    // Classes and objects are numbered together, from 1, in the order in which they appear.
    struct Known {
        const CRuntimeClass* record;
        CObject* object;
    };
    WORD NumberOf(Known known) const;
    void Remember(Known known);

    std::vector<BYTE> m_output;
    ConstBytes m_input;
    std::vector<Known> m_known;
    int m_depth = 0;
    bool m_loading = false;
    bool m_failed = false;
};

}  // namespace marquent
