// What can be checked without a translator. translator/tests has the requests on the wire.
#include <gmock/gmock.h>

#include "host/objhelp/reply.h"
#include "host/objhelp/template_store.h"
#include "host/xltr/template_library.h"
#include "platform/system/text.h"
#include "testing/platform_test.h"

namespace marquent {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Build puts a request block together from the library's single steps, so a test gives only the
// object names, the kind and, where it matters, the instances.
class Objhelp : public PlatformTest {
protected:
    // 0, with `error` set, if a step fails.
    HGLOBAL Build(std::string_view names, RequestKind kind, std::string_view ownInstances = {},
                  const MibInstance& descriptor = {}) {
        HGLOBAL handle{};
        // `handle` is used again for the instance below, so objectData has to take this block over
        // first. After an error here the instance step is skipped, and the first code stays in
        // `error`.
        error = iGetMIBObjectsDataByNameEx(names, ownInstances, handle);
        OwnedBlock objectData(handle);
        if (error || (error = iFormatMIBInstHandleEx(objectData.Handle(), descriptor, handle)))
            return {};
        const OwnedBlock instance(handle);
        OwnedBlock layout(hFormatMIBServiceTemplate(error, objectData.Handle(), kind));
        if (error)
            return {};
        const HGLOBAL block = hFormatMIBSvcHandle(error, objectData.Handle(), layout.Handle(),
                                                  instance.Handle(), {.timeOut = 100});
        // The request block takes over the object data and the layout, so their owners let go of
        // them here. Without a block they free both. The instance is freed either way when Build
        // returns.
        if (block) {
            static_cast<void>(objectData.Release());
            static_cast<void>(layout.Release());
        }
        return block;
    }

    int error = 0;
};

TEST_F(Objhelp, ValuesGoInAsTextAndComeOutAsText) {
    struct Case {
        const char* object;
        std::string given;
        // Nothing and "" differ: an empty filterPktData is accepted and shown as "", while an
        // empty ifMtu is refused.
        std::optional<std::string> shown;  // nothing: refused
    };
    // Many cases sit on a limit. 2147483648 is one above the highest signed 32-bit number.
    // 18366107 hundredths of a second are two days (17280000) and 10861.07 seconds, which is
    // 3:01:01.07. "0x0" is refused because it has half a byte, but "0x41 " in sysName is plain
    // text and keeps its blank. The nine bytes of "C string\0" lose the closing zero.
    const Case kCases[] = {
        {"ifMtu", " -2147483648", "-2147483648"},
        {"ifMtu", "2147483648", {}},
        {"ifMtu", "12x", {}},
        {"ifMtu", "", {}},
        {"historyControlInterval", "3601", {}},
        {"ifInOctets", "4294967295", "4294967295"},
        {"ifAdminStatus", "2", "down"},
        {"ifAdminStatus", "testing", "testing"},
        {"ifAdminStatus", "9", {}},
        {"sysUpTime", "18366107", "2 days, 3:01:01.07"},
        {"ipRouteMask", "255.255.0.0", "255.255.0.0"},
        {"ipRouteMask", "255.255.0", {}},
        {"sysName", "0x41 ", "0x41 "},
        {"sysName", std::string(255, 'n'), std::string(255, 'n')},
        {"sysName", std::string(256, 'n'), {}},
        {"sysName", std::string("C string\0", 9), "C string"},
        {"filterPktData", "0x00FF", "0x00ff"},
        {"filterPktData", "0x0", {}},
        {"filterPktData", "", ""},
        {"ifPhysAddress", "02:00:00:0a:ff:01", "0200000AFF01"},
        {"alarmVariable", "1.3.6.4294967295", "1.3.6.4294967295"},
        {"alarmVariable", "ifIndex.7", "1.3.6.1.2.1.2.2.1.1.7"},
        {"alarmVariable", "1..3", {}},
    };
    for (const Case& test : kCases) {
        // The brackets make a std::string of the right-hand part first; without them two char
        // pointers would be added, which does not compile.
        SCOPED_TRACE(test.object + (" " + test.given));
        const OwnedRequest block(Build(test.object, RequestKind::Set));
        EXPECT_EQ(iSetMIBSvcValue(block.Handle(), 0, test.given),
                  test.shown ? kMibOk : kMibBadValue);
        if (test.shown) {
            EXPECT_EQ(MibReplyView(block.Handle()).Value(0).Text(), *test.shown);
        }
    }
}

TEST_F(Objhelp, TheStepwiseReadersFindEveryValue) {
    const OwnedRequest block(Build("sysName\nifMtu", RequestKind::Set));
    ASSERT_EQ(iSetMIBSvcValue(block.Handle(), 0, "core"), kMibOk);
    ASSERT_EQ(iSetMIBSvcValue(block.Handle(), 1, "1500"), kMibOk);
    // The block has two objects, numbered 0 and 1, so 2 is just past the end.
    EXPECT_NE(iSetMIBSvcValue(block.Handle(), 2, "1"), kMibOk);

    const OwnedRequest copy(hCopyMIBSvcHandle(block.Handle()));
    const LockedBlock lock(copy.Handle());
    const MibReplyView reply(copy.Handle());
    EXPECT_EQ(reply.Header().timeOut, 65535) << "a long time-out must not wrap round";
    // Only the copy's format changes. The original still shows "1500" at the end, so the copy must
    // have a template of its own. In the new format %s alone is filled in, and %n comes out as
    // text.
    CopyText(reply.Template().Objects()[1].format, "<%s %n>");
    std::vector<std::string> texts;
    size_t number = 0;
    ConstBytes field;
    // The call moves `number` on past the value it delivers, so the object that belongs to `field`
    // is number - 1.
    while (iGetNextMIBReplyValue(lock.Data(), reply.Template(), number, field) == kMibOk) {
        MibObjectRecord* object = nullptr;
        ASSERT_EQ(iGetMIBReplyObject(reply.Template(), number - 1, object), kMibOk);
        // The converted value belongs to the caller, who gives it back with vFreeMIBValue once its
        // text is taken.
        MibValue* value = lpConvertMIBValue(*object, field);
        texts.push_back(vMIBValueToText(*value));
        vFreeMIBValue(value);
    }
    EXPECT_THAT(texts, ElementsAre("core", "<1500 %n>"));
    EXPECT_EQ(MibReplyView(block.Handle()).Value(1).Text(), "1500");
}

TEST_F(Objhelp, CountsInADamagedBlockCannotLeadOutOfIt) {
    const MibReply reply(Build("ifDescr\nifSpecific", RequestKind::Walk));
    // With 0xFF everywhere, counts and lengths stored in these areas read as their highest values.
    // RowCount() must then stop at the whole rows that fit in the value area, and the cells of the
    // last row must come out empty.
    std::ranges::fill(reply.Prefix(), 0xFF);
    std::ranges::fill(reply.ValueArea(), 0xFF);
    EXPECT_EQ(reply.RowCount(), reply.ValueArea().size() / iGetTemplateRowSize(reply.Template()));
    EXPECT_FALSE(reply.Rows().back()[0]);
    EXPECT_FALSE(reply.Rows().back()["ifSpecific"]);
    // RowCount() is one past the last row; asking for it gives an empty cell, not memory behind
    // the block.
    EXPECT_FALSE(reply.Row(reply.RowCount())[0]);
    EXPECT_EQ(MibReply(HGLOBAL{}).Status(), XltrStatus::LockFailed);
}

TEST_F(Objhelp, RefusesWhatCouldNotWorkAndLeaksNothing) {
    // ifIndex is a table column and sysName a single value, so one walk cannot take both.
    EXPECT_FALSE(Build("ifIndex\nsysName", RequestKind::Walk));
    EXPECT_EQ(error, kMibBadKind);
    EXPECT_FALSE(Build("ifIndex", RequestKind::Get, "1.x"));
    EXPECT_EQ(error, kMibBadInstance);
    std::string tooMany;
    for (int i = 0; i < 260; ++i)
        tooMany += "sysDescr\n";
    EXPECT_FALSE(Build(tooMany, RequestKind::Get));
    EXPECT_EQ(error, kMibTooLarge);

    // Each turn lets a different allocation fail, from the first to the fourth. Build then gives
    // up at different steps, and its OwnedBlocks must free what they hold by then.
    for (size_t n = 1; n <= 4; ++n) {
        FailAllocation(n);
        EXPECT_FALSE(Build("ifIndex", RequestKind::RangeWalk));
        EXPECT_EQ(error, kMibNoMemory);
    }
}

TEST_F(Objhelp, NamesTheColumnsThatMakeAnInstance) {
    EXPECT_EQ(iGetMIBObjectSyntax("ifIndex"), MibIndexRole::Index);
    EXPECT_EQ(iGetMIBObjectSyntax("hostAddress"), MibIndexRole::Mac);
    EXPECT_EQ(iGetMIBObjectSyntax("ifMtu"), MibIndexRole::None);
    // The name ends like an index, but in the route table this column is an ordinary value.
    EXPECT_EQ(iGetMIBObjectSyntax("ipRouteIfIndex"), MibIndexRole::None);
}

TEST_F(Objhelp, TaskshapeHandsOutTheTemplatesOfTheFiles) {
    // The index line yields two records, one for the lower bound at 0 and one for the upper bound
    // at 2. The stored row of 15 bytes ends with the index field: 13 + 2.
    WriteFile("templates/site.template", R"(
template 0x2001 packed-range prefix=8 count=6:2 row=15 stride=9
    object 1.3.9 bytes 0:0
    index  int 0:2 upper=2
    field  int 0:2 index store=13
    field  address 2:4 store=0
template 0x2002 get
    object sysName text 0:9 length=9:1
)");
    const LoadedLibrary library("TASKSHAPE.DLL");
    InitSvcTemplateEntry* init = nullptr;
    FreeSvcTemplateEntry* release = nullptr;
    GetServiceTemplateEntry* get = nullptr;
    ASSERT_TRUE(library.Bind(init, "iInitSvcTemplate") &&
                library.Bind(get, "iGetServiceTemplate") &&
                library.Bind(release, "iFreeSvcTemplate"));
    ASSERT_EQ(init(), 0);
    EXPECT_THAT(TemplateStore::Current().Problems().All(), testing::IsEmpty());

    // `base` only views the library's bytes, which need not be aligned for words, so the words are
    // copied out for comparison.
    const auto wordsOf = [&](WORD id) {
        Bytes descriptors;
        Bytes base;
        EXPECT_EQ(get(kSnmpTemplates, id, descriptors, base), 0);
        const auto words = ViewArray<Unaligned<WORD>>(base);
        return std::vector<WORD>(words.begin(), words.end());
    };
    // clang-format off
    EXPECT_EQ(wordsOf(0x2001), (std::vector<WORD>{
        1, 0, 7, 8, 1, 0, 0,
        10, 0, 0, 6, 2, 15, 9,
        3, 112, 3, 0, 0, 0, 0,
        7, 0, 1, 0, 2, 0, 0,
        11, 0, 1, 2, 2, 0, 0,
        12, 1, 33, 13, 2, 0, 2,
        12, 0, 34, 0, 4, 2, 4,
        0, 0, 0, 0, 0, 0, 0,
        3, 1, 3, 9}));
    // Four records of seven words take 56 bytes. The second record gives that offset, and the
    // object id starts there with its length of 8.
    EXPECT_EQ(wordsOf(0x2002), (std::vector<WORD>{
        1, 0, 1, 0, 1, 0, 0,
        2, 56, 4, 0, 9, 0, 0,
        8, 0, 12, 9, 1, 0, 0,
        0, 0, 0, 0, 0, 0, 0,
        8, 1, 3, 6, 1, 2, 1, 1, 5}));
    // clang-format on
    Bytes none;
    EXPECT_EQ(get(kSnmpTemplates, 0x2003, none, none), -1);
    release();
}

TEST_F(Objhelp, ATemplateWithAMistakeIsLeftOutWhole) {
    const std::string walk = "template 9 range prefix=10 count=8:2 row=4\n";
    // "t:2" is the file's name and the line. In the first case the field runs from 2 to 6 in a row
    // of 4; in the second the upper bound would end at 7 + 4 = 11, past the prefix of 10 as well.
    const std::pair<std::string, std::string> kCases[] = {
        {walk + " object ifMtu int 2:4", "t:2: the field does not end within 4"},
        {walk + " object ifMtu int 0:4\n index int 0:4 upper=7", "t:3: the field does not end"},
        {walk + " object ifMtu int 0:4\n index int 0:4", "t:3: upper= is missing"},
        {walk + " object ifMtu int 0:4\n index text 0:4", "t:3: 'text' is no type of index"},
        {walk + " index int 0:4 upper=4", "t:2: 'index' cannot stand here"},
        {walk + " object ifMTU int 0:4", "t:2: unknown object"},
        {"template 9 walk row=4\n object ifMtu int 0:4", "t:1: count= is missing"},
    };
    for (const auto& [text, problem] : kCases) {
        TemplateStore store(std::vector<DefinitionFile>{{"t", text}}, Catalogue::Current());
        // Each text must give exactly one problem, and its sound lines must not leave a partial
        // template behind.
        EXPECT_THAT(store.Problems().All(), ElementsAre(HasSubstr(problem)));
        EXPECT_TRUE(store.Find(9).empty()) << text;
    }
}

}  // namespace
}  // namespace marquent
