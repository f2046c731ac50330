#include "platform/framework/archive.h"

#include <gtest/gtest.h>

#include "platform/framework/object_list.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

struct CLink : CObject {
    static const CRuntimeClass kClass;
    inline static std::vector<CLink*> all;

    CLink() { all.push_back(this); }
    static void DeleteAll() {
        for (const CLink* link : std::exchange(all, {}))
            delete link;
    }

    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }
    void Serialize(CArchive& archive) override {
        if (archive.IsStoring()) {
            (archive << name).WriteObject(next);
        } else {
            next = (archive >> name).ReadObject();
        }
    }

    CString name;
    CObject* next = nullptr;
};
const CRuntimeClass CLink::kClass = CRuntimeClass::Serial<CLink, CObject>("CLink", 3);

// Two links that point at each other.
const std::vector<BYTE> kRing = *ParseHex("ffff 0300 0500 434c696e6b 0161  0180 0162  0200");

TEST(Archive, StoresEachClassAndEachObjectOnce) {
    CArchive loading(kRing);
    auto* first = static_cast<CLink*>(loading.ReadObject());
    ASSERT_FALSE(loading.Failed());
    EXPECT_TRUE(first->IsKindOf(CObject::kClass));
    EXPECT_FALSE(first->IsKindOf(CObList::kClass));
    EXPECT_EQ(static_cast<CLink*>(first->next)->name, "b");
    EXPECT_EQ(static_cast<CLink*>(first->next)->next, first);

    CArchive storing;
    storing.WriteObject(first);
    EXPECT_EQ(storing.Stored(), kRing);

    CObList notSerial;
    storing.WriteObject(&notSerial);
    EXPECT_TRUE(storing.Failed());
    CLink::DeleteAll();
}

TEST(Archive, DamagedBytesFailIt) {
    std::vector<std::vector<BYTE>> damaged;
    for (size_t size = 0; size < kRing.size(); ++size)
        damaged.emplace_back(kRing.begin(), kRing.begin() + size);
    for (const size_t at : {2, 6, 13, 17})  // the schema, the name, the two references
        damaged.emplace_back(kRing)[at] += 7;
    std::vector<BYTE>& endless = damaged.emplace_back(kRing.begin(), kRing.begin() + 13);
    for (int i = 0; i < 30000; ++i)
        endless.insert(endless.end(), {0x01, 0x80, 0x00});

    for (const std::vector<BYTE>& bytes : damaged) {
        CArchive archive(bytes);
        archive.ReadObject();
        EXPECT_TRUE(archive.Failed()) << HexText(bytes).substr(0, 60);
        CLink::DeleteAll();
    }
}

TEST(Archive, ALongTextHasALengthWord) {
    for (const auto& [length, start] : {std::pair(254, "fe7878"), std::pair(255, "ffff00")}) {
        CArchive storing;
        storing << CString(length, 'x');
        EXPECT_EQ(HexText(storing.Stored()).substr(0, 6), start);
        CString text;
        CArchive(storing.Stored()) >> text;
        EXPECT_EQ(text, CString(length, 'x'));
    }
}

}  // namespace
}  // namespace marquent
