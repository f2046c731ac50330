// With other processes: an X server, net-snmp's agent and tools, and the command itself.
#include "host/popbroker/popbroker.h"
#include "infopop/tests/info_test.h"
#include "platform/graphics/input.h"
#include "testing/display/real_user.h"
#include "testing/display/virtual_user.h"
#include "testing/peers/command.h"
#include "testing/peers/net_snmp.h"

namespace marquent {
namespace {

using ::testing::HasSubstr;

// Both communities see only the system subtree. Reading is open to the whole loopback network,
// writing to one loopback address.
constexpr char kSystemAgent[] =
    "view system included .1.3.6.1.2.1.1\n"
    "rocommunity public 127.0.0.0/8 -V system\n"
    "rwcommunity private 127.0.0.1 -V system\n";

// The pixels of pure green in a picture: the status box of a popup whose polls succeed.
int GreenPixels(const std::string& picture) {
    // Everything that is not exactly lime turns black, so the mean of the green channel is the
    // share of lime pixels. With 200 of them in a picture of 100 by 50, the mean is 0.04, and 0.04
    // * 5000 gives 200 again.
    const ProcessResult result =
        ChildProcess({"convert", picture, "-fill", "black", "+opaque", "lime", "-format",
                      "%[fx:round(mean.g*w*h)]", "info:"})
            .Finish();
    return LeadingInteger(result.output);
}

// Aims at the loopback address, where the tests start their own agent.
POPBROKER LoopbackSystem() {
    POPBROKER descriptor = SampleDescriptor("", "127.0.0.1");
    descriptor.szINI[0] = 0;
    CopyText(descriptor.szGroup, "System");
    return descriptor;
}

class InfoOnAScreen : public RealScreenTest {
protected:
    void Picture(const std::string& name) {
        // Pictures are saved only when the variable names a folder, so an ordinary run writes
        // none.
        if (const char* folder = std::getenv("MARQUENT_PICTURES"))
            user.SaveScreen(std::string(folder) + "/" + name + ".png");
    }

    void Activate(HWND window) {
        // The window is found by its caption, and real focus arrives with a delay. Keys sent
        // before the window is active could go elsewhere, hence the wait.
        user.Focus(GetWindowText(window));
        user.Await([window] { return GetActiveWindow() == window; });
    }
};

TEST_F(InfoOnAScreen, AContactTypedWithRealKeysReachesTheAgent) {
    Snmpd agent(kSystemAgent);
    // The agent's port is known only once it runs, so the agent comes first, then the setting,
    // then the popup.
    SetHostSetting("SnmpPort", std::to_string(agent.Port()));
    SetHostSetting("AccessLevel", "2");
    const LONG opened = OpenPopup(LoopbackSystem(), 0, static_cast<WORD>(PopupKind::Info));
    // A positive result means success; anything else is translated into an error for the message.
    ASSERT_GT(opened, 0) << PopupErrorOf(opened);
    HWND window{};
    // The window appears only after a real agent has answered, so this waits for the popup, its
    // visibility and its contact field in turn. The handle is fetched anew on each try.
    ASSERT_TRUE(user.WaitUntil([&] {
        const std::vector<HWND> popups = PopupWindows();
        window = popups.empty() ? HWND{} : popups[0];
        return window && IsWindowVisible(window) && IsWindowVisible(GetDlgItem(window, 203));
    }));

    const HWND contact = GetDlgItem(window, kContactControl);
    Activate(window);
    // The field's rectangle is in screen coordinates, while the click is given relative to the
    // popup's window.
    user.Click(window, ScreenToClient(window, GetWindowRect(contact).Center()));
    // Selects the old contact, so that typing replaces it rather than adding to it.
    user.Key("ctrl+a");
    user.Type("night shift");
    Picture("info-edit");
    ASSERT_TRUE(user.WaitUntil([&] { return GetWindowText(contact) == "night shift"; }));
    // The button is enabled only after the popup has taken in the edit; a click before that would
    // have no effect.
    ASSERT_TRUE(
        user.WaitUntil([&] { return CWnd::FromHandle(window)->IsCommandEnabled(kApplyButton); }));
    user.Click(window, ToolButtonRect(window, kApplyButton).Center());

    std::string answer;
    // Asks the agent through a separate tool, so the popup's own display cannot pass for success.
    // The SET takes a while to arrive, so the question is repeated, and the last answer is shown
    // on failure.
    ASSERT_TRUE(user.WaitUntil([&] {
        answer =
            RunSnmpTool("snmpget", {"-c", "public", agent.Target(), "1.3.6.1.2.1.1.4.0"}).output;
        return answer.find("night shift") != std::string::npos;
    })) << answer;
    Picture("info-applied");
    ASSERT_TRUE(user.WaitUntil([] { return true; }));
}

TEST_F(InfoOnAScreen, TheOptionsDialogTurnsTheListIntoAPie) {
    // The interface group needs a second subtree in the view. There is no community for writing,
    // as this test changes nothing on the agent.
    Snmpd agent(
        "view some included .1.3.6.1.2.1.1\nview some included .1.3.6.1.2.1.2\n"
        "rocommunity public 127.0.0.0/8 -V some\n");
    SetHostSetting("SnmpPort", std::to_string(agent.Port()));
    POPBROKER descriptor = LoopbackSystem();
    CopyText(descriptor.szGroup, "Interface");
    descriptor.dwOption |= kOptionMethodChoice | kOptionGroupChoice;
    ASSERT_GT(OpenPopup(descriptor, 0, static_cast<WORD>(PopupKind::Info)), 0);
    HWND window{};
    ASSERT_TRUE(user.WaitUntil([&] {
        const std::vector<HWND> popups = PopupWindows();
        window = popups.empty() ? HWND{} : popups[0];
        return window && IsWindowVisible(window);
    }));
    Picture("info-interface");
    Activate(window);
    user.Click(window, ToolButtonRect(window, kOptionsButton).Center());
    // The keys must reach the dialog, so they wait until it is the active window. Alt+M then goes
    // to the method box, Down picks the next method and Return confirms.
    user.Focus("Options");
    user.Await([] { return GetWindowText(GetActiveWindow()) == "Options"; });
    user.Key("alt+m Down");
    Picture("info-options");
    user.Key("Return");
    // The popup is disabled while the dialog is open, so being enabled again shows that the dialog
    // has closed.
    ASSERT_TRUE(user.WaitUntil([&] { return IsWindowEnabled(window); }));
    // Looks for a colour of the pie's slices; more than 100 pixels rules out a few stray ones.
    ASSERT_TRUE(
        user.WaitUntil([&] { return VirtualUser::CountPixels(window, RGB(192, 0, 192)) > 100; }));
    Picture("info-pie");
    ASSERT_TRUE(user.WaitUntil([] { return true; }));
}

// Runs the command as a child process and judges it by its exit status, output and snapshot.
class InfoOutside : public PlatformTest {
protected:
    InfoOutside() : PlatformTest(World::Real) {}

    ProcessResult Popup(std::vector<std::string> arguments, bool demo = true) {
        // Both insertions go to the front, so the general option ends up before the subcommand:
        // "--demo popup info ...", or "--dir <directory> popup info ..." without the demo.
        arguments.insert(arguments.begin(), {"popup", "info"});
        if (demo)
            arguments.insert(arguments.begin(), "--demo");
        else
            arguments.insert(arguments.begin(), {"--dir", PlatformDirectory()});
        // Qt's offscreen platform draws without a display server.
        return ChildProcess(MarquentCommand(arguments), {"QT_QPA_PLATFORM=offscreen"}).Finish();
    }
};

TEST_F(InfoOutside, ARealAgentsSystemGroupIsShown) {
    const Snmpd agent(kSystemAgent);
    SetHostSetting("SnmpPort", std::to_string(agent.Port()));
    SetHostSetting("DefaultReadCommunity", "public");
    // The demo is off, so the command works in this test's platform directory and polls the agent
    // started above.
    const ProcessResult result = Popup({"127.0.0.1", "System", "--snapshot", "system.png"}, false);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_GT(GreenPixels("system.png"), 100);
}

TEST_F(InfoOutside, TheDemoNeedsNoScreen) {
    // The empty list checks that the command can do without a device and a group.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"127.0.70.1", "Interface"}, {"127.0.70.2", "Redundancy"}}) {
        std::vector<std::string> words = arguments;
        words.insert(words.end(), {"--snapshot", "demo.png"});
        const ProcessResult result = Popup(words);
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(result.output, "");
        EXPECT_GT(GreenPixels("demo.png"), 100);
    }
}

TEST_F(InfoOutside, TheCommandSaysWhatIsWrong) {
    // "Redundancy" fails for this device although the demo's other device shows it in the test
    // above: the group exists but does not fit. The overlong name is refused with its own message
    // instead of being cut short.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    } cases[] = {
        {{"127.0.70.1", "No Such Group", "--snapshot", "x.png"}, 1, "no such group"},
        {{"127.0.70.1", "Redundancy", "--snapshot", "x.png"}, 1, "not meant for this device"},
        {{"127.0.70.1", "A name much too long for a group"}, 1, "too long"},
    };
    for (const auto& each : cases) {
        const ProcessResult result = Popup(each.arguments);
        EXPECT_EQ(result.status, each.status) << each.says;
        EXPECT_THAT(result.output, HasSubstr(each.says));
    }
}

}  // namespace
}  // namespace marquent
