#pragma once

#include <list>

#include "platform/framework/object.h"

namespace marquent {

// An ordered list of objects, which it does not own.
class CObList : public CObject {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    int GetCount() const { return static_cast<int>(m_objects.size()); }
    bool IsEmpty() const { return m_objects.empty(); }
    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }

    void AddTail(CObject* object) { m_objects.push_back(object); }

    // Null if the list is empty.
    CObject* RemoveHead();

    // False if the object is not in the list.
    bool Remove(CObject* object) { return m_objects.remove(object) != 0; }

private:
    std::list<CObject*> m_objects;
};

}  // namespace marquent
