// Records whose fields each stand for one object are read and written from a table of their fields.
#pragma once

#include <cstddef>

#include "swmgmt/request.h"

namespace marquent::swmgmt {

// Between an INTEGER and its field.
struct Conversion {
    uint32_t (*toField)(uint32_t value);
    uint32_t (*toAgent)(uint32_t field);
};

struct Setting {
    enum Trait : unsigned {
        kPlain = 0,
        kMajor = 1,     // its change raises the majorChangeFlag
        kText = 2,      // zero-terminated in the record
        kReadOnly = 4,  // never sent
    };
    struct Field {
        size_t offset;
        size_t size;
        uint32_t mask = UINT32_MAX;  // for a number that shares its bytes with others
    };

    Field field;
    Column column;
    unsigned traits = kPlain;
    Conversion conversion{};  // none: the number as it is
};

#define SWMGMT_FIELD(Record, member)                     \
    Setting::Field {                                     \
        offsetof(Record, member), sizeof(Record::member) \
    }

constexpr Conversion kOnIfOne{[](uint32_t value) -> uint32_t { return value == 1; },
                              [](uint32_t field) { return field != 0 ? 1u : 2u; }};
constexpr Conversion kOffIfTwo{[](uint32_t value) -> uint32_t { return value != 2; },
                               kOnIfOne.toAgent};
constexpr Conversion kFromOne{[](uint32_t value) { return value - 1; },
                              [](uint32_t field) { return field + 1; }};
constexpr Conversion kOnIfTwo{[](uint32_t value) -> uint32_t { return value == 2; },
                              kFromOne.toAgent};

// A record as its bytes.
class RecordBytes : public std::span<uint8_t> {
public:
    template <Record T>
    RecordBytes(T& record) : span(BytesOf(record)) {}
};

Columns ColumnsOf(std::span<const Setting> settings);

void StoreSetting(const Setting& setting, const Reply& reply, RecordBytes record);

// Reads the settings into `record` with one request.
void ReadSettings(Request request, std::span<const Setting> settings, RecordBytes record);

enum class Change { None, Minor, Major };

// Adds the settings in which `wanted` differs from `cached` and, if there are any, sends the
// request and brings `cached` up to date.
Change WriteSettings(Request request, std::span<const Setting> settings, RecordBytes wanted,
                     RecordBytes cached);

}  // namespace marquent::swmgmt
