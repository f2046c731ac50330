#pragma once

#include <memory>
#include <string_view>

#include "platform/framework/archive.h"

namespace marquent::hubscan {

// A text that owns its buffer, and keeps it for as long as what is assigned fits. Positions and
// counts are cut to what the text has; a search that finds nothing gives -1.
class CFarString {
public:
    CFarString() = default;
    CFarString(const char* text);  // NOLINT(google-explicit-constructor); null is the empty text
    CFarString(const char* text, int length);
    CFarString(char character, int count);
    CFarString(const CFarString& other) { Assign(other.View()); }
    CFarString(CFarString&& other) noexcept { Swap(other); }

    CFarString& operator=(const CFarString& other) { return Assign(other.View()); }
    CFarString& operator=(CFarString&& other) noexcept;
    CFarString& operator=(const char* text) { return Assign(text ? text : ""); }

    CFarString& operator+=(const CFarString& other) { return Append(other.View()); }
    CFarString& operator+=(const char* text) { return Append(text ? text : ""); }
    CFarString& operator+=(char character) { return Append({&character, 1}); }

    int GetLength() const { return m_length; }
    int GetAllocLength() const { return m_allocated; }
    // All empty strings without a buffer share one text.
    explicit operator const char*() const { return m_text ? m_text.get() : ""; }
    std::string_view View() const { return {static_cast<const char*>(*this), Clamp(m_length)}; }

    CFarString Mid(int first) const { return Mid(first, m_length); }
    CFarString Mid(int first, int count) const;
    CFarString Left(int count) const { return Mid(0, count); }
    CFarString Right(int count) const;
    CFarString SpanIncluding(const char* set) const;
    CFarString SpanExcluding(const char* set) const;

    int Find(char character) const;
    int Find(const char* part) const;
    int ReverseFind(char character) const;
    int FindOneOf(const char* set) const;

    // Room for that many characters and a terminator, to be written in place. ReleaseBuffer then
    // sets the length; -1 measures it.
    char* GetBuffer(int minimumLength);
    void ReleaseBuffer(int length = -1);
    char* GetBufferSetLength(int length);

    bool operator==(const CFarString& other) const { return View() == other.View(); }

private:
    size_t Clamp(int position) const;
    void AllocBuffer(int length);
    CFarString& Assign(std::string_view text);
    CFarString& Append(std::string_view text);
    CFarString UpTo(size_t position) const;
    void Swap(CFarString& other);

    std::unique_ptr<char[]> m_text;
    int m_length = 0;
    int m_allocated = 0;
};

CFarString operator+(const CFarString& left, const CFarString& right);
CFarString operator+(const CFarString& left, char right);
CFarString operator+(char left, const CFarString& right);

CArchive& operator<<(CArchive& archive, const CFarString& text);
CArchive& operator>>(CArchive& archive, CFarString& text);

}  // namespace marquent::hubscan
