// The file layer and INI files.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/system/profile.h"
#include "platform/system/text.h"
#include "testing/platform_test.h"

namespace marquent {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using FilesTest = PlatformTest;

TEST_F(FilesTest, NamesMatchInAnyCaseAndFallBackToTheShippedFiles) {
    EXPECT_THAT(ReadFile("p:\\tarsik.ini").value(), HasSubstr("[Marquent]"));
    std::ofstream("Tarsik.Ini") << "mine";
    EXPECT_EQ(ReadFile("P:\\TARSIK.INI"), "mine");
    EXPECT_TRUE(AppendToFile("P:\\tarsik.INI", "!"));
    EXPECT_EQ(ReadFile("Tarsik.Ini"), "mine!");

    WriteFile("MIB/RMON.mib", "");
    WriteFile("mib\\notes.txt", "");
    const std::vector<fs::path> files = ListPlatformFiles("mib", ".mib");
    EXPECT_THAT(files, ::testing::Contains(DataDirectory() / "etc/mib/mib2.mib"));
    EXPECT_THAT(files, ::testing::Not(::testing::Contains(DataDirectory() / "etc/mib/rmon.mib")));
    EXPECT_EQ(files.back(), PlatformDirectory() / "MIB/RMON.mib");
}

TEST_F(FilesTest, NoNameLeadsOutOfThePlatformDirectory) {
    std::ofstream("outside") << "secret";
    SetPlatformDirectory("inner");
    WriteFile("a", "");
    EXPECT_EQ(fs::status("inner").permissions(), fs::perms::owner_all);
    for (const std::string& name : {"..\\outside"s, "a/../../outside"s, " .. /outside"s, "a\0b"s}) {
        EXPECT_FALSE(ReadFile(PlatformFile(name))) << name;
        EXPECT_FALSE(ReplaceFile(PlatformFile(name), "x")) << name;
    }
    EXPECT_FALSE(ReadFile(PlatformFile(fs::absolute("outside").string())));
    EXPECT_EQ(ReadFile("outside"), "secret");
}

TEST_F(FilesTest, ReplacingKeepsLinksAndModesAndRefusesWhatIsNoFile) {
    std::ofstream("real") << "old";
    fs::permissions("real", fs::perms(0640));
    fs::create_symlink("real", "link");
    EXPECT_TRUE(ReplaceFile("link", "new"));
    EXPECT_EQ(ReadFile("real"), "new");
    EXPECT_EQ(fs::status("real").permissions(), fs::perms(0640));

    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    EXPECT_FALSE(ReadFile("pipe"));
    EXPECT_FALSE(ReplaceFile("pipe", "x"));
    EXPECT_FALSE(ReplaceFile("missing/file", "x"));
}

TEST_F(FilesTest, AMalformedProfileGivesWhatMakesSenseInIt) {
    WriteFile(
        "A.INI",
        "\xEF\xBB\xBF[One]\r\n Key = \" spaced \" \r\nkey=second\n;no=1\n=x\nnonsense\nn=-12abc\n"
        "big=99999999999999999999\nempty=\n[broken\nlost=1\n[]\n[ONE]\nlate=a=b\0c"s);
    EXPECT_EQ(GetPrivateProfileString("one", "KEY", "", "a.ini"), " spaced ");
    EXPECT_EQ(GetPrivateProfileString("one", "late", "", "a.ini"), "a=b\0c"s);
    EXPECT_EQ(GetPrivateProfileString("one", "empty", "fallback", "a.ini"), "");
    EXPECT_EQ(GetPrivateProfileInt("one", "n", 5, "a.ini"), -12);
    EXPECT_EQ(GetPrivateProfileInt("one", "big", 5, "a.ini"), INT32_MAX);
    EXPECT_EQ(GetPrivateProfileInt("one", "lost", 5, "a.ini"), 5);
    EXPECT_THAT(GetPrivateProfileKeys("One", "a.ini"),
                ElementsAre("Key", "n", "big", "empty", "late"));
}

TEST_F(FilesTest, AHugeProfileReadsAsEmptyAndIsNotOverwritten) {
    WriteFile("A.INI", "[s]\nk=v\n");
    fs::resize_file("A.INI", size_t{1} << 32);
    EXPECT_EQ(GetPrivateProfileString("s", "k", "fallback", "A.INI"), "fallback");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "w", "A.INI"));
}

TEST_F(FilesTest, AProfileIsParsedAgainOnlyWhenItChanges) {
    WriteFile("A.INI", "; comment\n[s]\nk=1\n\n; next\n[t]\n");
    const auto parsed = LoadProfile("A.INI");
    EXPECT_EQ(LoadProfile("A.INI"), parsed);
    std::ofstream("A.INI", std::ios::app) << "added=2";
    EXPECT_EQ(GetPrivateProfileInt("t", "added", 0, "A.INI"), 2);

    SetSetting("A.INI", "S", "K", "2");
    SetSetting("A.INI", "s", "new", " padded");
    SetSetting("A.INI", "u", "k", "");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "x\n[evil]", "A.INI"));
    EXPECT_FALSE(WritePrivateProfileString("s]\n[evil", "k", "x", "A.INI"));
    EXPECT_EQ(FileText("A.INI"),
              "; comment\n[s]\nK=2\nnew=\" padded\"\n\n; next\n[t]\nadded=2\n\n[u]\nk=\n");
}

}  // namespace
}  // namespace marquent
