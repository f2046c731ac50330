#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/message.h"
#include "platform/system/message_box.h"
#include "platform/system/window.h"

namespace marquent {

// Gives a test a scratch platform directory (which is also the current directory and TMPDIR), the
// virtual clock and a network in memory. Afterwards it broadcasts the shutdown message, and fails
// the test if a task, block, window, timer or store connection is left or a fault was reported.
class PlatformTest : public ::testing::Test {
protected:
    enum class World {
        Simulated,
        Real,  // the real clock, and UDP on loopback only: for tests against other processes
    };

    explicit PlatformTest(World world = World::Simulated);
    ~PlatformTest() override;

    // Files and settings of the platform directory.
    void WriteFile(std::string_view name, std::string_view contents);
    std::string FileText(std::string_view name);
    void SetSetting(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value);
    void SetHostSetting(std::string_view key, std::string_view value);

    // From now on these modules ("sockbridge") cannot be loaded.
    void HideModules(const std::vector<std::string>& names);

    // Broadcasts the shutdown message and runs until every program has ended.
    void ShutDown();

    // Returns the faults reported so far, which then no longer fail the test.
    std::vector<std::string> TakeFaults();

    std::vector<MessageBoxRequest> boxes;  // every message box so far
    std::deque<int> boxAnswers;            // their answers; the safe one when this is empty
    std::string debugOutput;

private:
    ScratchDirectory m_directory;
    std::filesystem::path m_previousDirectory;
    std::optional<VirtualClock> m_clock;
    std::vector<std::string> m_faults;
};

// "" if there is no block, else a line for each with its size and origin.
std::string LeftBlocks();

// A window that keeps the messages from WM_USER up that it gets, as a client's window would.
class RecordingWindow {
public:
    RecordingWindow();

    HWND Handle() const { return m_window.Handle(); }

    // Runs the message loop until a message is there, and takes the oldest.
    std::optional<MSG> Next(Duration limit = std::chrono::minutes(10));

    std::deque<MSG> messages;

private:
    OwnedWindow m_window;
};

}  // namespace marquent
