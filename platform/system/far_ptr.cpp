/*
 * Maps 16-bit selectors to data or code through one shared table. A Selector object adds its entry
 * on construction and removes it on destruction, and the resolve functions look entries up by
 * number.
 */
#include "platform/system/far_ptr.h"

#include "platform/system/handle_table.h"
#include "platform/system/internal.h"

namespace marquent::detail {
namespace {

struct Mapping {
    // Refers to the owner's bytes without copying them, so they must outlive the selector.
    Bytes data;
    const void* code = nullptr;
    const std::type_info* codeType = nullptr;
};

struct SelectorTable : HandleTable<WORD, Mapping> {
    SelectorTable() : HandleTable(kSelectors) {}
};

}  // namespace

Bytes ResolveFarData(WORD selector, WORD offset) {
    const Mapping* mapping = Instance<SelectorTable>().Find(selector);
    // An unknown selector and an offset beyond the end both give empty bytes.
    return mapping ? SliceFrom(mapping->data, offset) : Bytes{};
}

const void* ResolveFarCode(WORD selector, const std::type_info& type) {
    const Mapping* mapping = Instance<SelectorTable>().Find(selector);
    // A data selector has no codeType, so code must be tested before the types are compared.
    return mapping && mapping->code && *mapping->codeType == type ? mapping->code : nullptr;
}

Selector::Selector(Bytes data)
    : m_number(Instance<SelectorTable>().Add(std::make_unique<Mapping>(Mapping{data}))) {}

Selector::Selector(const void* code, const std::type_info& type)
    : m_number(Instance<SelectorTable>().Add(std::make_unique<Mapping>(Mapping{{}, code, &type}))) {
}

Selector::~Selector() {
    Instance<SelectorTable>().Remove(m_number);
}

}  // namespace marquent::detail
