// The pool of request objects. It only grows.
#include <cstring>
#include <unordered_map>

#include "swmgmt/engine.h"
#include "swmgmt/failure.h"

namespace marquent::swmgmt {
namespace {

constexpr size_t kGrowthStep = 3;

// All that one object points to, under one selector.
struct [[gnu::packed]] ObjectBlock {
    SNMPOBJECTSTRUCT object;
    ObjectCheck check;
    char replyName[100];
    // The name of a LAN emulation client's address row takes up to 123 characters.
    char name[256];
};

struct PooledObject {
    PooledObject() {
        block.object.objectName = PointerTo<char>(offsetof(ObjectBlock, name));
        block.object.replyName = PointerTo<char>(offsetof(ObjectBlock, replyName));
        block.object.replyNameSize = sizeof(block.replyName);
        block.object.check = PointerTo<ObjectCheck>(offsetof(ObjectBlock, check));
    }

    template <typename T>
    FarPtr<T> PointerTo(WORD offset) const {
        return {offset, mapping.Pointer().selector};
    }

    ObjectBlock block{};
    FarMapping<ObjectBlock> mapping{block};
    // The caller's value, while the object is in a list.
    std::optional<FarMapping<BYTE>> value;
};

class ObjectPool {
public:
    // Fails when memory or the selectors have run out.
    PooledObject& Take(Bytes value) {
        if (m_free.empty())
            Attempt([this] { Grow(); });
        Require(!m_free.empty(), swresult::kNoMemory);
        PooledObject& pooled = *m_free.back();
        pooled.block.object.value = pooled.value.emplace(value).Pointer();
        if (!pooled.block.object.value) {
            pooled.value.reset();
            throw Failure{swresult::kNoMemory};
        }
        m_free.pop_back();
        return pooled;
    }

    // False for an object that is not ours or is already free.
    bool GiveBack(const SNMPOBJECTSTRUCT* object) {
        const auto found = m_objects.find(object);
        if (found == m_objects.end() || !found->second->value)
            return false;
        found->second->value.reset();
        m_free.push_back(found->second.get());
        return true;
    }

private:
    void Grow() {
        // With room for every object, giving one back cannot fail.
        m_free.reserve(m_objects.size() + kGrowthStep);
        for (size_t i = 0; i < kGrowthStep; ++i) {
            auto made = std::make_unique<PooledObject>();
            PooledObject* pooled = made.get();
            if (!pooled->mapping.Pointer())
                return;
            m_objects.emplace(&pooled->block.object, std::move(made));
            m_free.push_back(pooled);
        }
    }

    std::unordered_map<const SNMPOBJECTSTRUCT*, std::unique_ptr<PooledObject>> m_objects;
    std::vector<PooledObject*> m_free;
};

ObjectPool pool;

SNMPOBJECTSTRUCT* Append(SNMPOBJECTSTRUCT* list, const char* name, BYTE type, Bytes value,
                         ObjectCheck check) {
    Require(name && strlen(name) < sizeof(ObjectBlock::name), swresult::kBadArgument);
    PooledObject& pooled = pool.Take(value);
    strcpy(pooled.block.name, name);
    pooled.block.check = check;
    SNMPOBJECTSTRUCT& object = pooled.block.object;
    object.asnType = type;
    object.valueLength = value.size();
    object.status = 0;
    object.next = {};
    if (!list)
        return &object;

    SNMPOBJECTSTRUCT* last = list;
    while (SNMPOBJECTSTRUCT* next = last->next.Get())
        last = next;
    last->next = pooled.PointerTo<SNMPOBJECTSTRUCT>(offsetof(ObjectBlock, object));
    return list;
}

}  // namespace

void ObjectList::Add(const char* name, uint8_t type, void* value, uint16_t length,
                     uint16_t minLength, uint8_t expectedType) {
    m_first = ADDOBJECT(m_first, name, static_cast<char>(type), value, length, minLength,
                        static_cast<char>(expectedType));
    Require(m_first != nullptr, swresult::kNoMemory);
}

}  // namespace marquent::swmgmt

namespace marquent {

SNMPOBJECTSTRUCT* ADDOBJECT(SNMPOBJECTSTRUCT* list, const char* name, char type, void* value,
                            uint16_t length, uint16_t minLength, char expectedType) {
    const int result = swmgmt::Attempt([&] {
        list = swmgmt::Append(list, name, type, {static_cast<BYTE*>(value), value ? length : 0u},
                              {minLength, static_cast<BYTE>(expectedType)});
    });
    if (result == swresult::kOk)
        return list;
    FREEOBJECTS(list);
    return nullptr;
}

void FREEOBJECTS(SNMPOBJECTSTRUCT* list) {
    while (swmgmt::pool.GiveBack(list))
        list = list->next.Get();
}

}  // namespace marquent
