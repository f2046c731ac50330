/*
 * Stores a graph of objects as tagged words and bytes, and loads it again. WriteObject and
 * ReadObject mirror each other: a tag says null, an earlier object, a known class or a new class,
 * and the object's own Serialize then moves its contents. Both sides enter classes and objects in
 * m_known in the same order, so the numbers agree without being stored. All bytes pass through
 * Write and Read, which check the direction or the length and stop moving data once the archive
 * has failed.
 */
#include "platform/framework/archive.h"

#include <algorithm>

namespace marquent {
namespace {

// Marks a long text, so it cannot be a length itself: 254 characters take the single byte 254,
// while 255 take this byte and then the word 255.
constexpr BYTE kLongText = 0xFF;

// The word before an object. Any other value is the number of an object that came before.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;  // the schema, the name's length and the name follow
constexpr WORD kKnownClassBit = 0x8000;

// The highest number is 0x7FFE. With the class bit, 0x7FFF would become 0xFFFF and be taken for
// kNewClassTag.
constexpr size_t kMaxKnown = kKnownClassBit - 2;
constexpr int kMaxNesting = 256;

}  // namespace

void CArchive::Write(ConstBytes bytes) {
    if (m_loading)
        Fail();
    if (!m_failed)
        m_output.insert(m_output.end(), bytes.begin(), bytes.end());
}

void CArchive::Read(Bytes bytes) {
    if (bytes.size() > m_input.size())
        Fail();
    // Zeros rather than old contents let loading go on in a defined way: a tag read after a
    // failure is null, and a length is 0.
    if (m_failed) {
        std::ranges::fill(bytes, 0);
        return;
    }
    std::ranges::copy(m_input.first(bytes.size()), bytes.begin());
    m_input = m_input.subspan(bytes.size());
}

CArchive& CArchive::operator<<(std::string_view text) {
    if (text.size() > UINT16_MAX)
        Fail();
    else if (text.size() < kLongText)
        *this << static_cast<BYTE>(text.size());
    else
        *this << kLongText << static_cast<WORD>(text.size());
    Write(BytesOfText(text));
    return *this;
}

CArchive& CArchive::operator>>(CString& text) {
    BYTE shortLength = 0;
    *this >> shortLength;
    WORD length = shortLength;
    if (shortLength == kLongText)
        *this >> length;
    std::vector<BYTE> characters(length);
    Read(characters);
    // After a failure the buffer holds zeros, which would otherwise become a string of null
    // characters.
    text = m_failed ? std::string_view() : AsChars(characters);
    return *this;
}

void CArchive::WriteObject(CObject* object) {
    if (!object) {
        *this << kNullTag;
    } else if (const WORD number = NumberOf({nullptr, object})) {
        *this << number;
    } else {
        WriteClass(object->GetRuntimeClass());
        // Numbered before its contents are written, so that an object that leads back to itself is
        // stored as a reference and does not recurse for ever. The first object of a class gets 2,
        // after its class with 1.
        Remember({nullptr, object});
        object->Serialize(*this);
    }
}

CObject* CArchive::ReadObject() {
    WORD tag = kNullTag;
    *this >> tag;
    if (tag == kNullTag)
        return nullptr;
    if (!(tag & kKnownClassBit) && tag <= m_known.size() && m_known[tag - 1].object)
        return m_known[tag - 1].object;

    // A tag without the class bit that names no object also ends up here, and ReadClass gives null
    // for it. The depth limit keeps deeply nested input from using up the stack.
    const CRuntimeClass* record = m_depth < kMaxNesting ? ReadClass(tag) : nullptr;
    CObject* object = record ? record->CreateObject().release() : nullptr;
    if (!object) {
        Fail();
        return nullptr;
    }
    // Must come before Serialize, as in WriteObject, or the numbers of nested objects would not
    // match.
    Remember({nullptr, object});
    ++m_depth;
    object->Serialize(*this);
    --m_depth;
    return object;
}

void CArchive::WriteClass(const CRuntimeClass& record) {
    if (record.Schema() == CRuntimeClass::kNotSerial) {
        Fail();
    } else if (const WORD number = NumberOf({&record, nullptr})) {
        *this << static_cast<WORD>(kKnownClassBit | number);
    } else {
        *this << kNewClassTag << record.Schema() << static_cast<WORD>(record.Name().size());
        Write(BytesOfText(record.Name()));
        Remember({&record, nullptr});
    }
}

const CRuntimeClass* CArchive::ReadClass(WORD tag) {
    if (tag != kNewClassTag) {
        // Tag 0x8001 gives index 0. Tag 0x8000 wraps round to the largest size_t and fails the
        // range check, and an entry that is an object has a null record.
        const size_t index = (tag ^ kKnownClassBit) - size_t{1};
        return index < m_known.size() ? m_known[index].record : nullptr;
    }
    WORD schema = 0;
    WORD length = 0;
    *this >> schema >> length;
    std::vector<BYTE> name(length);
    Read(name);
    const CRuntimeClass* record = CRuntimeClass::FromName(AsChars(name));
    // A class that is not serial has kNotSerial as its schema, so comparing the two schemas alone
    // would let it through.
    if (!record || schema == CRuntimeClass::kNotSerial || record->Schema() != schema)
        return nullptr;
    Remember({record, nullptr});
    return record;
}

// 0 if it has not appeared yet.
WORD CArchive::NumberOf(Known known) const {
    const auto found = std::ranges::find_if(m_known, [&](const Known& other) {
        return other.record == known.record && other.object == known.object;
    });
    return found == m_known.end() ? 0 : static_cast<WORD>(found - m_known.begin() + 1);
}

void CArchive::Remember(Known known) {
    if (m_known.size() >= kMaxKnown)
        Fail();
    m_known.push_back(known);
}

}  // namespace marquent
