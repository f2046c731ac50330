// Hash maps whose entries are carved out of blocks and recycled through a free list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/tarsik/net_address.h"
#include "hubscan/collections/stored_form.h"

namespace marquent::hubscan {

inline WORD HashBytes(ConstBytes bytes) {
    WORD hash = 0;
    for (const BYTE byte : bytes)
        hash = static_cast<WORD>(hash * 33 + byte);
    return hash;
}

inline WORD HashKey(const NETADDRESS& key) {
    return static_cast<WORD>(HashBytes(key.Address()) + static_cast<BYTE>(key.kind));
}
inline WORD HashKey(WORD key) {
    return key >> 4;
}
inline WORD HashKey(void* key) {
    return HashKey(static_cast<WORD>(reinterpret_cast<uintptr_t>(key)));
}
inline WORD HashKey(const CFarString& key) {
    return HashBytes(BytesOfText(key.View()));
}

// A map does not own what its pointers point to.
template <class Key, class Value, Archived kArchived>
class CFarMap final : public CObject {
    struct Association {
        Association* next = nullptr;
        WORD bucket = 0;
        Key key{};
        Value value{};
    };

public:
    // An entry during an iteration; null after the last.
    using Position = const Association*;

    static constexpr int kUsualBlockSize = 50;

    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    explicit CFarMap(int blockSize = kUsualBlockSize) : m_blockSize(std::max(blockSize, 1)) {}

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    size_t GetBlockCount() const { return m_blocks.size(); }

    // Entries that the map has already move to their new buckets.
    void InitHashTable(WORD bucketCount) {
        m_bucketCount = std::max<WORD>(bucketCount, 1);
        for (Association* chain : std::exchange(m_buckets, Buckets(m_bucketCount))) {
            while (chain)
                Link(*std::exchange(chain, chain->next));
        }
    }

    bool Lookup(const Key& key, Value& value) const {
        const Association* found = GetAssocAt(key);
        if (found)
            value = found->value;
        return found != nullptr;
    }

    Value& operator[](const Key& key) {
        if (Association* found = GetAssocAt(key))
            return found->value;
        if (m_buckets.empty())
            InitHashTable(m_bucketCount);
        Association& fresh = NewAssociation();
        fresh.key = key;
        Link(fresh);
        return fresh.value;
    }

    void SetAt(const Key& key, Value value) { (*this)[key] = std::move(value); }

    bool RemoveKey(const Key& key) {
        Association* found = GetAssocAt(key);
        if (!found)
            return false;
        Association** link = &m_buckets[found->bucket];
        while (*link != found)
            link = &(*link)->next;
        *link = found->next;
        *found = {.next = std::exchange(m_free, found)};
        --m_count;
        return true;
    }

    void RemoveAll() {
        m_buckets = Buckets();
        m_blocks.clear();
        m_free = nullptr;
        m_count = 0;
    }

    // Entries come in the order of their buckets, and within a bucket the newest first.
    Position GetStartPosition() const { return FirstFrom(0); }

    void GetNextAssoc(Position& position, Key& key, Value& value) const {
        key = position->key;
        value = position->value;
        position = position->next ? position->next : FirstFrom(position->bucket + size_t{1});
    }

    // Loading adds to what the map has.
    void Serialize([[maybe_unused]] CArchive& archive) override {
        if constexpr (kArchived == Archived::Yes) {
            Position position = GetStartPosition();
            for (int left = SerializeCount(archive, m_count); left > 0; --left) {
                Key key{};
                Value value{};
                if (archive.IsStoring())
                    GetNextAssoc(position, key, value);
                SerializeElement(archive, key);
                if (archive.Failed())
                    return;
                SerializeElement(archive, value);
                if (archive.IsLoading())
                    SetAt(key, std::move(value));
            }
        }
    }

private:
    using Buckets = std::vector<Association*>;
    using Plex = std::unique_ptr<Association[]>;

    WORD BucketOf(const Key& key) const { return HashKey(key) % m_bucketCount; }

    Association* GetAssocAt(const Key& key) const {
        Association* each = m_buckets.empty() ? nullptr : m_buckets[BucketOf(key)];
        while (each && each->key != key)
            each = each->next;
        return each;
    }

    Position FirstFrom(size_t bucket) const {
        while (bucket < m_buckets.size() && !m_buckets[bucket])
            ++bucket;
        return bucket < m_buckets.size() ? m_buckets[bucket] : nullptr;
    }

    void Link(Association& association) {
        association.bucket = BucketOf(association.key);
        association.next = std::exchange(m_buckets[association.bucket], &association);
    }

    Association& NewAssociation() {
        if (!m_free) {
            const Plex& plex = m_blocks.emplace_back(std::make_unique<Association[]>(m_blockSize));
            for (int i = m_blockSize; i-- > 0;)
                plex[i].next = std::exchange(m_free, &plex[i]);
        }
        ++m_count;
        return *std::exchange(m_free, m_free->next);
    }

    Buckets m_buckets;  // empty until the first entry
    WORD m_bucketCount = 17;
    int m_count = 0;
    Association* m_free = nullptr;
    std::vector<Plex> m_blocks;
    int m_blockSize;
};

using CFarMapNetaddressToPtr = CFarMap<NETADDRESS, void*, Archived::No>;
using CFarMapWordToPtr = CFarMap<WORD, void*, Archived::No>;
using CFarMapPtrToPtr = CFarMap<void*, void*, Archived::No>;
using CFarMapPtrToWord = CFarMap<void*, WORD, Archived::No>;
using CFarMapWordToOb = CFarMap<WORD, CObject*, Archived::Yes>;
using CFarMapStringToPtr = CFarMap<CFarString, void*, Archived::No>;
using CFarMapStringToOb = CFarMap<CFarString, CObject*, Archived::Yes>;
using CFarMapStringToString = CFarMap<CFarString, CFarString, Archived::Yes>;

// clang-format off
template <> const CRuntimeClass CFarMapNetaddressToPtr::kClass;
template <> const CRuntimeClass CFarMapWordToPtr::kClass;
template <> const CRuntimeClass CFarMapPtrToPtr::kClass;
template <> const CRuntimeClass CFarMapPtrToWord::kClass;
template <> const CRuntimeClass CFarMapWordToOb::kClass;
template <> const CRuntimeClass CFarMapStringToPtr::kClass;
template <> const CRuntimeClass CFarMapStringToOb::kClass;
template <> const CRuntimeClass CFarMapStringToString::kClass;
// clang-format on

// Deletes the objects that the values of an address map point to, and empties it.
template <class T>
void DeleteValues(CFarMapNetaddressToPtr& map) {
    for (auto position = map.GetStartPosition(); position;) {
        NETADDRESS address;
        void* value = nullptr;
        map.GetNextAssoc(position, address, value);
        delete static_cast<T*>(value);
    }
    map.RemoveAll();
}

}  // namespace marquent::hubscan
