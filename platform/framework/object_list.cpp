/*
 * Defines a list that can be created from its record and gives up its first pointer without
 * deleting the object.
 */
#include "platform/framework/object_list.h"

namespace marquent {

const CRuntimeClass CObList::kClass = CRuntimeClass::Creatable<CObList, CObject>("CObList");

CObject* CObList::RemoveHead() {
    if (m_objects.empty())
        return nullptr;
    CObject* head = m_objects.front();
    m_objects.pop_front();
    return head;
}

}  // namespace marquent
