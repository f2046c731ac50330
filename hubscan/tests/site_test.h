// A site to describe, and hubscan's client. Addresses are written without their leading "127.0.".
#pragma once

#include <gmock/gmock.h>

#include "hubscan/include/hubscan.h"
#include "platform/system/text.h"
#include "testing/network_test.h"

namespace marquent {

using Names = std::vector<std::string>;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// Fixture for whole runs of hubscan against a simulated network. A test first describes devices
// with Module(), Switch() and Row() or loads the demo site, then calls Scan() or ScanFrom(), which
// start the program and return what it hands back. Result() also leaves the window title and the
// error count in title and errors.
class SiteTest : public NetworkTest {
protected:
    // The value is written as the argument of hsModule. Counting goes on from 10, so kCairnRing is
    // 14; 15 is skipped, and kRingV2 follows kDual as 17.
    enum ModuleType {
        kBrio = 10,
        kCairn,
        kMultiSegment,
        kBrioRing,
        kCairnRing,
        kDual = 16,
        kRingV2
    };
    enum SwitchType { kTalus = 2, kZephyr, kVandrel, kSwitchNode };
    enum Chassis { kHubBox = 4, kZephyrBox = 22, kTalusBox = 29, kVandrelBox = 35, kOpenBox = 60 };
    enum Role { kMember = 1, kMaster };
    static constexpr WORD kResultMessage = WM_USER + 7;

    explicit SiteTest(World world = World::Simulated) : NetworkTest(world) {
        network.LoadPath(DataDirectory() / "demo" / "hub_parts.net");
    }
    void LoadDemoSite() { network.LoadPath(DataDirectory() / "demo" / "hubs.net"); }

    static std::string Full(const std::string& name) { return "127.0." + name; }
    // The parsed address is used unchecked, so the name must complete "127.0." to a valid one:
    // "40.1" gives 127.0.40.1.
    static NETADDRESS Address(const std::string& name) {
        return NETADDRESS::FromIp(*Ipv4Address::Parse(Full(name)));
    }
    static std::string Name(int subnet, int host) { return Format("%d.%d", subnet, host); }

    void Device(const std::string& name, const std::string& text) {
        network.Load("device " + Full(name) + "\n" + text + "\nend");
    }
    void Module(const std::string& name, int type = kBrio) {
        Device(name, Format("use hsModule %d", type));
    }
    void Modules(const Names& names) {
        for (const std::string& name : names)
            Module(name);
    }
    void Switch(const std::string& name, int kind) {
        Device(name, Format("use hsSwitch %d", kind));
    }

    // Adds a row with one of the demo's blocks. Its values are numbers and addresses.
    template <class... Values>
    void Row(const std::string& device, const char* block, const Values&... values) {
        network.Extend(Full(device), ((std::string("use ") + block) + ... + (" " + Word(values))));
    }
    // A row of the multi-segment table, in slot 1.
    void Sees(const std::string& device, int port, const std::string& neighbour,
              int chassis = kHubBox, int segment = 0) {
        Row(device, "hsSees", 1, port, neighbour, chassis, segment);
    }
    // The seed 40.1, with a switch 41.1 behind it.
    void SeedWithSwitch(int kind, int chassis = kOpenBox) {
        Module("40.1", kMultiSegment);
        Sees("40.1", 1, "41.1", chassis);
        Switch("41.1", kind);
    }

    void Set(std::string_view key, std::string_view value) {
        SetSetting("TARSIK.INI", "HUBSCAN", key, value);
    }

    // Tells hubscan which window and which message to answer with. The trailing blank separates
    // these from the switches that Start() appends.
    std::string ClientSwitches() const {
        return Format("-c%d -m%d ", client.Handle(), kResultMessage);
    }
    static ExecResult Exec(const std::string& line) {
        return WinExec(kHubscanProgram, line, SW_SHOWMINNOACTIVE);
    }
    ExecResult Start(const std::string& switches = "-n127.0.40.1") {
        return Exec(ClientSwitches() + switches);
    }

    // Waits for the hand-back, reads it and closes hubscan.
    Names Result() {
        const std::optional<MSG> message = client.Next();
        // Without the expected message the test fails but goes on, and title and errors keep their
        // former values.
        if (!message || message->message != kResultMessage) {
            ADD_FAILURE() << "no hand-back";
            return {};
        }
        // The low word of lParam is the list's handle and the high word the error count; wParam is
        // hubscan's window.
        const HGLOBAL list{LOWORD(message->lParam)};
        // At the hand-back the block must have this one size however many addresses it holds, must
        // be unlocked, and no deferred reply may be left on disk.
        EXPECT_EQ(GlobalSize(list), 2816U);
        EXPECT_EQ(GlobalLockCount(list), 0);
        EXPECT_THAT(DeferredFiles(), IsEmpty());
        Names names;
        for (const NETADDRESS& address : ReadHubscanList(list))
            names.push_back(vNetAddrToText(address).substr(Full("").size()));

        errors = HIWORD(message->lParam);
        // The title has to be read before the window is told to close. The close is only posted,
        // so RunPending() must handle it before the check that no task is left.
        title = GetWindowText(HWND(message->wParam));
        PostMessage(HWND(message->wParam), WM_CLOSE);
        RunPending();
        EXPECT_THAT(RunningTasks(), IsEmpty());
        return names;
    }

    Names Scan(const std::string& switches = "-n127.0.40.1") {
        EXPECT_TRUE(Start(switches));
        return Result();
    }
    Names ScanFrom(const Names& seeds) {
        std::vector<NETADDRESS> addresses;
        std::ranges::transform(seeds, std::back_inserter(addresses), Address);
        // The list object is a temporary that lives until Start() has returned.
        EXPECT_TRUE(Start(Format("-i%d", MakeHubscanList(addresses).Handle())));
        return Result();
    }

    Names BoxTexts() const {
        Names texts;
        for (const MessageBoxRequest& box : boxes)
            texts.push_back(box.text);
        return texts;
    }
    size_t RequestsTo(const std::string& name) const {
        return network.RequestsTo(Full(name)).size();
    }

    // Deferred replies are the REP files without an extension, which keeps the trace, REPxxxx.log,
    // out of them.
    static std::vector<std::filesystem::path> DeferredFiles() { return Files(""); }
    static std::string TraceText() {
        std::string text;
        // The directory gives its files in no fixed order, so with several traces a test can't
        // rely on which comes first. One that can't be read adds nothing.
        for (const auto& file : Files(".log"))
            text += ReadFile(file.string()).value_or("");
        return text;
    }

    RecordingWindow client;
    std::string title;  // of hubscan's window at the hand-back
    int errors = 0;     // that it reported before it

private:
    static std::string Word(int number) { return std::to_string(number); }
    static std::string Word(const std::string& name) { return Full(name); }

    static std::vector<std::filesystem::path> Files(std::string_view extension) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(PlatformDirectory())) {
            const std::filesystem::path& path = entry.path();
            if (path.filename().string().starts_with("REP") && path.extension() == extension)
                files.push_back(path);
        }
        return files;
    }
};

inline const Names kDemoNetworks = {"40.1",  "41.10", "42.10", "42.20", "43.10",
                                    "43.20", "44.10", "45.1",  "45.10", "45.20"};

}  // namespace marquent
