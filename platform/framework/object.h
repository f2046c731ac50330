// The root of the framework's classes, and the records that describe a class at run time.
#pragma once

#include <memory>
#include <string_view>

#include "platform/system/types.h"

namespace marquent {

class CArchive;
class CObject;

// A class that has a record declares
//     static const CRuntimeClass kClass;
//     const CRuntimeClass& GetRuntimeClass() const override { return kClass; }
// and defines it with one of the three functions below:
//     const CRuntimeClass CTagList::kClass = CRuntimeClass::Creatable<CTagList,
//     CObList>("CTagList");
class CRuntimeClass {
public:
    using Factory = std::unique_ptr<CObject> (*)();
    static constexpr WORD kNotSerial = 0xFFFF;

    template <class T, class Base>
    static CRuntimeClass Dynamic(const char* name) {
        return {name, kNotSerial, &Base::kClass, nullptr};
    }
    template <class T, class Base>
    static CRuntimeClass Creatable(const char* name) {
        return Serial<T, Base>(name, kNotSerial);
    }
    template <class T, class Base>
    static CRuntimeClass Serial(const char* name, WORD schema) {
        return {name, schema, &Base::kClass,
                []() -> std::unique_ptr<CObject> { return std::make_unique<T>(); }};
    }

    CRuntimeClass(const char* name, WORD schema, const CRuntimeClass* base, Factory factory);
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;
    ~CRuntimeClass();

    // Of several instances of a program, the current task's class. Null if there is none.
    static const CRuntimeClass* FromName(std::string_view name);

    std::string_view Name() const { return m_name; }
    WORD Schema() const { return m_schema; }
    bool IsDerivedFrom(const CRuntimeClass& other) const;

    // Null if the class cannot be created from its record.
    std::unique_ptr<CObject> CreateObject() const;

private:
    const char* m_name;
    WORD m_schema;
    const CRuntimeClass* m_base;
    Factory m_factory;
    HINSTANCE m_module;
};

class CObject {
public:
    static const CRuntimeClass kClass;

    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    virtual const CRuntimeClass& GetRuntimeClass() const { return kClass; }
    virtual void Serialize(CArchive& /*archive*/) {}

    bool IsKindOf(const CRuntimeClass& other) const {
        return GetRuntimeClass().IsDerivedFrom(other);
    }
};

}  // namespace marquent
