#include "hubscan/collections/far_string.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace marquent::hubscan {
namespace {

int PositionOrNone(size_t position) {
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

}  // namespace

CFarString::CFarString(const char* text) {
    *this = text;
}

CFarString::CFarString(const char* text, int length) {
    if (text && length > 0)
        Assign({text, static_cast<size_t>(length)});
}

CFarString::CFarString(char character, int count) {
    AllocBuffer(count);
    std::fill_n(m_text.get(), m_length, character);
}

CFarString& CFarString::operator=(CFarString&& other) noexcept {
    CFarString(std::move(other)).Swap(*this);
    return *this;
}

void CFarString::Swap(CFarString& other) {
    std::swap(m_text, other.m_text);
    std::swap(m_length, other.m_length);
    std::swap(m_allocated, other.m_allocated);
}

size_t CFarString::Clamp(int position) const {
    return static_cast<size_t>(std::clamp(position, 0, m_length));
}

void CFarString::AllocBuffer(int length) {
    m_length = m_allocated = std::max(length, 0);
    m_text = length > 0 ? std::make_unique<char[]>(m_allocated + 1) : nullptr;
}

// The text may be a part of this string's own, which then fits and is moved in place.
CFarString& CFarString::Assign(std::string_view text) {
    const int length = static_cast<int>(text.size());
    if (length > m_allocated)
        AllocBuffer(length);
    if (length > 0)
        std::memmove(m_text.get(), text.data(), text.size());
    ReleaseBuffer(length);
    return *this;
}

CFarString& CFarString::Append(std::string_view text) {
    const int length = m_length + static_cast<int>(text.size());
    CFarString previous;  // outlives the copying, as the text may lie in it
    if (length > m_allocated) {
        Swap(previous);
        AllocBuffer(length);
        Assign(previous.View());
    }
    std::ranges::copy(text, m_text.get() + m_length);
    ReleaseBuffer(length);
    return *this;
}

CFarString CFarString::Mid(int first, int count) const {
    const std::string_view part = View().substr(Clamp(first), Clamp(count));
    return {part.data(), static_cast<int>(part.size())};
}

CFarString CFarString::Right(int count) const {
    return Mid(m_length - static_cast<int>(Clamp(count)));
}

CFarString CFarString::UpTo(size_t position) const {
    return Left(static_cast<int>(std::min(position, View().size())));
}

CFarString CFarString::SpanIncluding(const char* set) const {
    return UpTo(View().find_first_not_of(set));
}

CFarString CFarString::SpanExcluding(const char* set) const {
    return UpTo(View().find_first_of(set));
}

int CFarString::Find(char character) const {
    return PositionOrNone(View().find(character));
}

int CFarString::Find(const char* part) const {
    return PositionOrNone(View().find(part));
}

int CFarString::ReverseFind(char character) const {
    return PositionOrNone(View().rfind(character));
}

int CFarString::FindOneOf(const char* set) const {
    return PositionOrNone(View().find_first_of(set));
}

char* CFarString::GetBuffer(int minimumLength) {
    if (minimumLength > m_allocated) {
        const CFarString previous(std::move(*this));
        AllocBuffer(minimumLength);
        Assign(previous.View());
    }
    // The shared empty text must never be written to.
    if (!m_text)
        m_text = std::make_unique<char[]>(1);
    return m_text.get();
}

void CFarString::ReleaseBuffer(int length) {
    if (!m_text)
        return;
    if (length < 0)
        length = static_cast<int>(::strnlen(m_text.get(), m_allocated));
    m_length = std::min(length, m_allocated);
    m_text[m_length] = '\0';
}

char* CFarString::GetBufferSetLength(int length) {
    char* buffer = GetBuffer(length);
    ReleaseBuffer(std::max(length, 0));
    return buffer;
}

CFarString operator+(const CFarString& left, const CFarString& right) {
    CFarString sum;
    sum.GetBuffer(left.GetLength() + right.GetLength());
    sum += left;
    sum += right;
    return sum;
}

CFarString operator+(const CFarString& left, char right) {
    return left + CFarString(right, 1);
}

CFarString operator+(char left, const CFarString& right) {
    return CFarString(left, 1) + right;
}

CArchive& operator<<(CArchive& archive, const CFarString& text) {
    return archive << text.View();
}

CArchive& operator>>(CArchive& archive, CFarString& text) {
    CString loaded;
    archive >> loaded;
    std::ranges::copy(loaded, text.GetBufferSetLength(static_cast<int>(loaded.size())));
    return archive;
}

}  // namespace marquent::hubscan
