#include "meshmap/tags.h"

namespace marquent::meshmap {

const CRuntimeClass CTagObject::kClass =
    CRuntimeClass::Creatable<CTagObject, CObject>("CTagObject");
const CRuntimeClass CTagList::kClass = CRuntimeClass::Creatable<CTagList, CObList>("CTagList");

CTagList::~CTagList() {
    while (!IsEmpty())
        delete RemoveHead();
}

CTagObject* CTagList::Find(WORD requestId) const {
    for (CObject* object : *this) {
        auto* tag = static_cast<CTagObject*>(object);
        if (tag->IsRequest(requestId))
            return tag;
    }
    return nullptr;
}

void CTagList::Delete(CTagObject* tag) {
    if (Remove(tag))
        delete tag;
}

}  // namespace marquent::meshmap
