#include <gmock/gmock.h>

#include <cstring>

#include "hubscan/collections/far_array.h"
#include "hubscan/collections/far_map.h"

namespace marquent::hubscan {
namespace {

using ::testing::ElementsAre;

template <class Array>
auto Contents(const Array& array) {
    return std::vector(array.Elements().begin(), array.Elements().end());
}

template <class Key, class Value, Archived kArchived>
std::vector<Key> Keys(const CFarMap<Key, Value, kArchived>& map) {
    std::vector<Key> keys;
    Value value{};
    for (auto position = map.GetStartPosition(); position;)
        map.GetNextAssoc(position, keys.emplace_back(), value);
    return keys;
}

std::vector<BYTE> Stored(CObject& object) {
    CArchive archive;
    object.Serialize(archive);
    return archive.Stored();
}

TEST(FarArray, GrowsByItsStepAndShrinksOnlyWhenTold) {
    CFarWordArray array;
    std::vector<int> allocated;
    for (WORD value = 1; value <= 5; ++value) {
        if (value == 4)
            array.SetSize(3, 5);
        EXPECT_EQ(array.Add(value), value - 1);
        allocated.push_back(array.GetAllocatedSize());
    }
    EXPECT_THAT(allocated, ElementsAre(1, 2, 3, 8, 8));

    array.SetSize(2);
    array.SetAtGrow(3, 9);
    EXPECT_THAT(Contents(array), ElementsAre(1, 2, 0, 9));
    EXPECT_EQ(array.GetAllocatedSize(), 8);
    array.FreeExtra();
    EXPECT_EQ(array.GetAllocatedSize(), 4);
    array.SetSize(20);
    EXPECT_EQ(array.GetAllocatedSize(), 20);
    array.RemoveAll();
    array.Add(1);
    EXPECT_EQ(array.GetAllocatedSize(), 1);
}

TEST(FarArray, InsertsAndRemoves) {
    CFarStringArray array;
    array.InsertAt(1, "b", 2);
    array.InsertAt(1, "a");
    EXPECT_THAT(Contents(array), ElementsAre("", "a", "b", "b"));
    array.RemoveAt(0);
    array.InsertAt(1, array);
    EXPECT_THAT(Contents(array), ElementsAre("a", "a", "b", "b", "b", "b"));
    array.RemoveAt(1, 4);
    array.SetSize(3);
    EXPECT_THAT(Contents(array), ElementsAre("a", "b", ""));

    EXPECT_THROW(array.RemoveAt(2, 2), std::out_of_range);
    EXPECT_THROW(array.GetAt(3), std::out_of_range);
    EXPECT_EQ(CFarObArray().GetAt(-1), nullptr);
}

TEST(FarString, CutsSearchesAndJoins) {
    const CFarString text = "ab,cb";
    const std::pair<CFarString, const char*> cases[] = {
        {text.Mid(10), ""},
        {text.Mid(1, 2), "b,"},
        {text.Mid(3, 9), "cb"},
        {text.Left(10), "ab,cb"},
        {text.Right(2), "cb"},
        {text.Right(-1), ""},
        {text.SpanIncluding("ba"), "ab"},
        {text.SpanExcluding("c"), "ab,"},
        {text.SpanExcluding("x"), "ab,cb"},
        {'<' + ("(" + text + ")") + '>', "<(ab,cb)>"},
        {CFarString('x', 3) + CFarString("yz", 1) + CFarString(nullptr), "xxxy"},
    };
    for (const auto& [result, expected] : cases)
        EXPECT_STREQ(static_cast<const char*>(result), expected);
    EXPECT_THAT((std::vector{text.Find('b'), text.ReverseFind('b'), text.Find("cb"),
                             text.FindOneOf("c,"), text.Find('x')}),
                ElementsAre(1, 4, 3, 2, -1));
}

TEST(FarString, KeepsItsBufferWhileTheTextFits) {
    CFarString text = "ab";
    text += text;
    text = static_cast<const char*>(text) + 1;
    text += '!';
    EXPECT_EQ(text.View(), "bab!");
    EXPECT_EQ(text.GetAllocLength(), 4);

    std::memcpy(text.GetBuffer(10) + 4, "?", 2);
    text.ReleaseBuffer();
    EXPECT_EQ(text.View(), "bab!?");
    EXPECT_STREQ(text.GetBufferSetLength(2), "ba");
    EXPECT_EQ(text.GetAllocLength(), 10);
}

TEST(FarMap, IteratesByBucketAndThenNewestFirst) {
    CFarMapWordToPtr words;
    for (const WORD key : {0x20, 0x10, 0x11, 0x110, 0x120})
        words[key];
    EXPECT_THAT(Keys(words), ElementsAre(0x110, 0x120, 0x11, 0x10, 0x20));
    EXPECT_TRUE(words.RemoveKey(0x11));
    EXPECT_FALSE(words.RemoveKey(0x11));
    words.InitHashTable(100);
    EXPECT_THAT(Keys(words), ElementsAre(0x10, 0x20, 0x110, 0x120));

    EXPECT_EQ(HashKey(CFarString("ab")), 97 * 33 + 98);
    NETADDRESS address = NETADDRESS::FromIp({{127, 0, 1, 2}});
    EXPECT_EQ(HashKey(address), (127 * 33 * 33 * 33 + 33 + 2 + 1) % 65536);
    CFarMapNetaddressToPtr addresses;
    addresses.SetAt(address, &words);
    address.bytes[7] = 9;
    EXPECT_EQ(addresses[address], &words);
}

TEST(FarMap, RecyclesItsEntries) {
    CFarMapWordToOb map;
    for (WORD key = 0; key < 50; ++key)
        map.SetAt(key, &map);
    for (WORD key = 0; key < 50; ++key) {
        map.RemoveKey(key);
        EXPECT_EQ(map[key + 100], nullptr);
    }
    EXPECT_EQ(map.GetBlockCount(), 1U);
    map[7];
    EXPECT_EQ(map.GetBlockCount(), 2U);
    EXPECT_EQ(map.GetCount(), 51);

    map.RemoveAll();
    CObject* value = nullptr;
    EXPECT_FALSE(map.Lookup(7, value));
    EXPECT_EQ(map.GetBlockCount(), 0U);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(FarCollections, HaveTheirStoredForms) {
    CFarDWordArray numbers;
    numbers.Add(0x01020304);
    EXPECT_THAT(Stored(numbers), ElementsAre(1, 0, 4, 3, 2, 1));

    CFarMapStringToString texts;
    texts.SetAt("k", CFarString('v', 254));
    EXPECT_EQ(AsChars(Stored(texts)), std::string("\1\0\1k\xfe", 5) + std::string(254, 'v'));
    texts["k"] += 'v';
    EXPECT_EQ(AsChars(Stored(texts)), std::string("\1\0\1k\xff\xff\0", 7) + std::string(255, 'v'));

    EXPECT_EQ(CRuntimeClass::FromName("CFarUIntArray")->CreateObject(), nullptr);
}

TEST(FarCollections, AreLoadedWithTheirElements) {
    CFarByteArray bytes;
    bytes.InsertAt(0, 7, 2);
    CFarMapStringToOb map;
    map.SetAt("bytes", &bytes);
    CFarObArray objects;
    objects.SetAtGrow(1, &map);
    const std::vector<BYTE> stored = Stored(objects);

    CArchive archive(stored);
    CFarObArray loaded;
    loaded.Serialize(archive);
    ASSERT_FALSE(archive.Failed());
    EXPECT_EQ(loaded.GetAt(0), nullptr);
    const std::unique_ptr<CObject> loadedMap(loaded.GetAt(1));
    const std::unique_ptr<CObject> loadedBytes(
        dynamic_cast<CFarMapStringToOb&>(*loadedMap)["bytes"]);
    EXPECT_THAT(Contents(dynamic_cast<CFarByteArray&>(*loadedBytes)), ElementsAre(7, 7));
}

}  // namespace
}  // namespace marquent::hubscan
