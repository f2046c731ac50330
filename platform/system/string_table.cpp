#include "platform/system/string_table.h"

#include <algorithm>

#include "platform/system/internal.h"

namespace marquent {
namespace {

struct StringTables : std::vector<const StringTable*> {};

}  // namespace

StringTable::StringTable(std::initializer_list<Entry> entries)
    : m_module(detail::ModuleBeingLoaded()), m_entries(entries) {
    detail::Instance<StringTables>().push_back(this);
}

StringTable::~StringTable() {
    std::erase(detail::Instance<StringTables>(), this);
}

const char* LoadString(WORD id, HINSTANCE module) {
    for (const StringTable* table : detail::Instance<StringTables>()) {
        if (table->m_module != module)
            continue;
        const auto entry = std::ranges::find(table->m_entries, id, &StringTable::Entry::id);
        if (entry != table->m_entries.end())
            return entry->text;
    }
    return "";
}

}  // namespace marquent
