// A module's numbered texts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/module.h"

namespace marquent {

// Adds texts to its module for as long as it lives. Define it at namespace scope:
//     const StringTable kStrings{{IDS_TITLE, "Router Server"}, ...};
class StringTable {
public:
    struct Entry {
        WORD id;
        const char* text;
    };

    StringTable(std::initializer_list<Entry> entries);
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;
    ~StringTable();

private:
    friend const char* LoadString(WORD id, HINSTANCE module);

    HINSTANCE m_module;
    std::vector<Entry> m_entries;
};

// Valid while the module is loaded; "" if it has no such text.
const char* LoadString(WORD id, HINSTANCE module = kThisModule);

}  // namespace marquent
