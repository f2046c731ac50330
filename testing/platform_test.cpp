/*
 * Builds a world for each test and checks at its end that nothing is left of it. The constructor
 * moves the process into the scratch directory, chooses clock and network by World and installs
 * handlers that write into the fixture. The destructor first ends the programs, then compares what
 * remains with nothing, and last takes the handlers out again. The current directory and the
 * environment belong to the whole process, so two of these fixtures cannot be alive in it at once.
 */
#include "testing/platform_test.h"

#include <algorithm>
#include <cstdlib>

#include "host/devicestore/device_store.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kTestTime = 1'798'286'400;  // Saturday 2026-12-26 12:00:00 UTC

std::string LeftWindows() {
    std::string list;
    for (const HWND window : TopLevelWindows())
        list += "\"" + GetWindowText(window) + "\" ";
    return list;
}

}  // namespace

PlatformTest::PlatformTest(World world) : m_previousDirectory(fs::current_path()) {
    fs::current_path(m_directory.Path());
    ::setenv("TMPDIR", m_directory.Path().c_str(), 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    SetPlatformDirectory(m_directory.Path());
    if (world == World::Simulated)
        m_clock.emplace(kTestTime);
    SetNetwork(world == World::Simulated ? MakeMemoryNetwork()
                                         : MakeUdpNetwork(Reach::LoopbackOnly));

    SetFaultSink([this](const std::string& fault) { m_faults.push_back(fault); });
    SetDebugSink([this](const std::string& text) { debugOutput += text; });
    SetMessageBoxHandler([this](const MessageBoxRequest& box) {
        boxes.push_back(box);
        if (boxAnswers.empty())
            return SafeAnswer(box.flags);
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    });
}

PlatformTest::~PlatformTest() {
    FailAllocation(0);
    ShutDown();
    // EXPECT and not ASSERT: every kind of leftover is reported, and the clean-up below still
    // runs. Comparing lists with "" puts the leftovers themselves into the failure message.
    EXPECT_EQ(LeftBlocks(), "");
    EXPECT_EQ(LeftWindows(), "");
    EXPECT_EQ(RunningTimerCount(), 0U);
    EXPECT_EQ(OpenDeviceConnectionCount(), 0U);
    EXPECT_EQ(Join(m_faults, "\n"), "");

    // These handlers hold `this`, so they have to go before the fixture does.
    SetMessageBoxHandler({});
    SetDebugSink({});
    SetFaultSink({});
    SetModuleDirectory({});
    SetPlatformDirectory({});
    ::setenv("TMPDIR", m_directory.Path().parent_path().c_str(), 1);
    // The process leaves the scratch directory before m_directory, a member, is destroyed after
    // this body.
    fs::current_path(m_previousDirectory);
}

void PlatformTest::WriteFile(std::string_view name, std::string_view contents) {
    // A failed ASSERT returns from this helper only; the test is marked as failed but goes on.
    ASSERT_TRUE(ReplaceFile(PlatformFile(name), contents)) << name;
}

std::string PlatformTest::FileText(std::string_view name) {
    return ReadFile(PlatformFile(name)).value_or("");
}

void PlatformTest::SetSetting(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view value) {
    ASSERT_TRUE(WritePrivateProfileString(section, key, value, file)) << file << " " << key;
}

void PlatformTest::SetHostSetting(std::string_view key, std::string_view value) {
    SetSetting(kHostProfile, kHostSection, key, value);
}

void PlatformTest::HideModules(const std::vector<std::string>& names) {
    const fs::path visible = m_directory.Path() / "modules";
    // Back to the default first, so that a second call links from the full directory: its list
    // replaces the earlier one and does not add to it.
    SetModuleDirectory({});
    fs::remove_all(visible);
    fs::create_directory(visible);
    for (const fs::directory_entry& module : fs::directory_iterator(ModuleDirectory())) {
        // Compares the file name without its extension, exactly: "sockbridge" hides sockbridge.so
        // but not libsockbridge.so.
        if (std::ranges::find(names, module.path().stem().string()) == names.end())
            fs::create_symlink(module.path(), visible / module.path().filename());
    }
    SetModuleDirectory(visible);
}

void PlatformTest::ShutDown() {
    BroadcastShutdown();
    RunPending();
    const auto allEnded = [] { return RunningTasks().empty(); };
    EXPECT_TRUE(RunUntil(allEnded, std::chrono::seconds(70))) << "still open: " << LeftWindows();
    // Programs that outlast the limit have failed the test already; they are ended here so that
    // the checks after this can still run.
    for (const HTASK task : RunningTasks())
        EndTask(task);
    RunPending();
}

std::vector<std::string> PlatformTest::TakeFaults() {
    return std::exchange(m_faults, {});
}

std::string LeftBlocks() {
    std::string list;
    for (const BlockInfo& block : ListBlocks())
        list += Format("%zu bytes from %s\n", block.size, block.origin.c_str());
    return list;
}

RecordingWindow::RecordingWindow()
    : m_window({.title = "Recording window",
                .procedure = [this](HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
                    // The shutdown message's registered number can lie above WM_USER too, so it is
                    // left out by name; otherwise each broadcast would look like a message to the
                    // client.
                    if (message >= WM_USER && message != RegisterWindowMessage(kShutdownMessage))
                        messages.push_back({window, message, wParam, lParam});
                    return DefWindowProc(window, message, wParam, lParam);
                }}) {}

std::optional<MSG> RecordingWindow::Next(Duration limit) {
    // Waits for the queue to be filled, not for a new arrival, so a message that came before the
    // call counts. Gives nullopt if the limit passes.
    if (!RunUntil([&] { return !messages.empty(); }, limit))
        return std::nullopt;
    const MSG oldest = messages.front();
    messages.pop_front();
    return oldest;
}

}  // namespace marquent
