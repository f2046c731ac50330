/*
 * Keeps a registry of class records, which enter themselves when constructed and leave when
 * destroyed. Through it a class can be found by name, created and compared with its bases.
 */
#include "platform/framework/object.h"

#include <vector>

#include "platform/system/module.h"

namespace marquent {
namespace {

std::vector<const CRuntimeClass*>& AllRecords() {
    // Made on first use, because records in other source files may be constructed earlier, and
    // never deleted, because their destructors still need it at exit.
    static auto& records = *new std::vector<const CRuntimeClass*>;
    return records;
}

}  // namespace

const CRuntimeClass CObject::kClass("CObject", CRuntimeClass::kNotSerial, nullptr, nullptr);

CRuntimeClass::CRuntimeClass(const char* name, WORD schema, const CRuntimeClass* base,
                             Factory factory)
    : m_name(name),
      m_schema(schema),
      m_base(base),
      m_factory(factory),
      m_module(detail::ModuleBeingLoaded()) {
    // The registry holds this address, so a record must stay where it is.
    AllRecords().push_back(this);
}

CRuntimeClass::~CRuntimeClass() {
    std::erase(AllRecords(), this);
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
    const CRuntimeClass* found = nullptr;
    for (const CRuntimeClass* record : AllRecords()) {
        // The first match stands unless a later one belongs to the current task.
        if (record->Name() == name && (!found || record->m_module == GetCurrentTask()))
            found = record;
    }
    return found;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass& other) const {
    return this == &other || (m_base && m_base->IsDerivedFrom(other));
}

std::unique_ptr<CObject> CRuntimeClass::CreateObject() const {
    return m_factory ? m_factory() : nullptr;
}

}  // namespace marquent
