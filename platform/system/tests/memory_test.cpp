#include "platform/system/memory.h"

#include <gmock/gmock.h>

#include <set>

#include "platform/system/far_ptr.h"
#include "platform/system/text.h"
#include "testing/platform_test.h"

namespace marquent {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using MemoryTest = PlatformTest;

TEST_F(MemoryTest, MisuseIsRefusedAndReportedWhereItHappened) {
    const HGLOBAL block = GlobalAlloc(GHND, 4);
    const int allocated = __LINE__ - 1;
    EXPECT_THAT(
        LeftBlocks(),
        HasSubstr(Format("4 bytes from platform/system/tests/memory_test.cpp:%d", allocated)));
    {
        const LockedBlock lock(block);
        EXPECT_FALSE(GlobalFree(block));
        const int freed = __LINE__ - 1;
        EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr(Format(":%d: free of the locked", freed))));
        EXPECT_FALSE(GlobalReAlloc(block, 4000));
        lock.Data()[3] = 1;
    }
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_TRUE(GlobalFree(block));
    EXPECT_FALSE(GlobalFree(block));
    EXPECT_FALSE(LockedBlock(block));
    const RecordingWindow window;
    EXPECT_FALSE(LockedBlock(HGLOBAL(window.Handle())));
    EXPECT_EQ(TakeFaults().size(), 5U);
}

TEST_F(MemoryTest, ViewsStayInsideTheirBlock) {
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOfText("abcde"));
    ASSERT_TRUE(GlobalReAlloc(block.Handle(), 7));
    const LockedBlock lock = block.Lock();
    EXPECT_EQ(HexText(lock.Data()), "61626364650000");
    EXPECT_EQ(*lock.As<Unaligned<DWORD>>(3), 0x6564U);
    EXPECT_EQ(lock.As<Unaligned<DWORD>>(4), nullptr);
    EXPECT_EQ(lock.As<BYTE>(SIZE_MAX), nullptr);
    EXPECT_EQ(lock.Array<Unaligned<WORD>>(2, 100).size(), 2U);
    EXPECT_TRUE(lock.Array<BYTE>(8).empty());
}

TEST_F(MemoryTest, HandlesRunOutAndAreNotReusedEarly) {
    const HGLOBAL freed = GlobalAlloc(GHND, 1);
    GlobalFree(freed);
    std::vector<OwnedBlock> blocks;
    std::set<HGLOBAL> handles;
    while (const HGLOBAL block = GlobalAlloc(GHND, 1)) {
        blocks.emplace_back(block);
        handles.insert(block);
    }
    EXPECT_EQ(handles.size(), kMemoryHandles.last - kMemoryHandles.first + 1U);
    EXPECT_EQ(blocks.back().Handle(), freed);
}

TEST_F(MemoryTest, AFailedGrowthLeavesTheBlockAsItWas) {
    FailAllocation(2);
    const OwnedBlock block(GlobalAlloc(GHND, 3));
    EXPECT_FALSE(GlobalReAlloc(block.Handle(), 9));
    EXPECT_FALSE(GlobalReAlloc(block.Handle(), kMaxBlockSize + 1));
    EXPECT_EQ(GlobalSize(block.Handle()), 3U);
    EXPECT_TRUE(GlobalReAlloc(block.Handle(), 9));
}

TEST_F(MemoryTest, AFarPointerReachesOnlyWhatIsMappedAndOnlyMeanwhile) {
    char text[6] = "hello";
    LPARAM data = 0;
    LPARAM code = 0;
    {
        const FarMapping<char> mapping{std::span<char>(text)};
        const FarCallback<int(int)> twice([](int n) { return 2 * n; });
        data = mapping.ToParam();
        code = twice.ToParam();
        EXPECT_EQ(TextOf(FarPtr<char>::FromParam(data + 3).Array()), "lo");
        EXPECT_EQ(FarPtr<RECT>::FromParam(data).Get(), nullptr);
        EXPECT_EQ(FarProc<int(int)>::FromParam(code).Get()(21), 42);
        EXPECT_TRUE(IsBadCodePtr(FarProc<int(char*)>::FromParam(code)));
        EXPECT_TRUE(IsBadCodePtr(FarProc<int(int)>::FromParam(data)));
        EXPECT_EQ(FarPtr<char>::FromParam(code).Get(), nullptr);
    }
    EXPECT_EQ(FarPtr<char>::FromParam(data).Get(), nullptr);
    EXPECT_TRUE(IsBadCodePtr(FarProc<int(int)>::FromParam(code)));
}

}  // namespace
}  // namespace marquent
