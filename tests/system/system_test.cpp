// The five servers and the popup libraries together in one host, on the demo network in bad
// weather, with every trace and log on. Each is driven as its client would drive it; the shutdown
// broadcast then has to close them all and leave nothing behind, and no community or login may
// have reached a trace, a log or anything shown.
#include <gmock/gmock.h>

#include <set>

#include "host/devicestore/device_store.h"
#include "platform/system/files.h"
#include "testing/network_test.h"
#include "testing/popups/popup_test.h"
#include "tests/system/popup_client.h"
#include "tests/system/server_clients.h"

namespace marquent::system {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A tenth of the answers lost, and some doubled or overtaken. One seed gives one history.
constexpr simnet::Weather kWeather{.lost = 0.1, .doubled = 0.05, .reordered = 0.05, .seed = 13};

constexpr DWORD kTrendOptions = kOptionLineChart | kOptionLineChoice | kOptionMethodChoice |
                                kOptionAutoRange | kOptionOwnerLegend;

// The popups to open, one line for each library. With kOptionAlarm every sample goes to the alarm
// log, since the thresholds are 0.
const PopupLine kPopups[] = {
    {PopupKind::Trend, kTrendOptions, 1, 1, "IFTREND.INI", "TRENDPOP"},
    {PopupKind::AppTrend, kTrendOptions | kOptionApplData | kOptionAlarm, 1, 1, "IFPACKET.INI",
     "TRENDPOP"},
    {PopupKind::Grid, 0, 0, 1, "IFTABLE.INI", "GRIDPOP"},
    {PopupKind::Info, kOptionGroupChoice | kOptionMethodChoice, 1, 0, "System", "INFOPOP"},
};

constexpr std::string_view kMeshmapModules[] = {"127.0.30.1", "127.0.30.2", "127.0.30.3",
                                                "127.0.31.1", "127.0.31.2"};

// Long enough for every server to be at work, too short for any to be done.
constexpr auto kMidRun = 2s;

// The traces and logs that the test switches on, as they are named in the platform directory.
std::set<std::string> Traces() {
    std::set<std::string> names = {"ROUTER.LOG", "ndtopo.txt", "ndtopo.log", "RMON.LOG"};
    for (const PopupLine& line : kPopups) {
        names.insert(std::string(line.trace) + ".LOG");
        if (line.options & kOptionAlarm)
            names.insert("ALARMS.LOG");
    }
    return names;
}

// hubscan names its trace for the run: REPxxxx.log.
bool IsHubscanTrace(const std::string& name) {
    return name.starts_with("REP") && name.ends_with(".log");
}

// The demo's *.net files as one description, with the Vandrel switch's login made ours, and the
// switches for swpoll's runs.
std::string DemoNetwork() {
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(DataDirectory() / "demo")) {
        if (entry.path().extension() == ".net")
            files.insert(entry.path());
    }
    std::string text;
    for (const fs::path& file : files)
        text += ReadFile(file.string()).value_or("") + "\n";
    const std::string demoLogin = "\"\\x02demo\"";
    const size_t at = text.find(demoLogin);
    EXPECT_NE(at, std::string::npos) << "the demo's Vandrel login has moved";
    if (at != std::string::npos)
        text.replace(at, demoLogin.size(), "\"\\x02" + std::string(kLogin) + "\"");
    for (int run = 1; run <= kAttempts; ++run)
        text += "device " + SwpollClient::SwitchAddress(run) + "\n use dovetap-vandrel\nend\n";
    return text;
}

class SystemTest : public NetworkTest {
protected:
    SystemTest() {
        CopyDemoSite();
        network.Load(DemoNetwork());
        network.SetRecording(false);
        GuardEveryDevice();
        SwitchTracesOn();
        SetHostSetting("DefaultRouter", "127.0.1.1");
        SetHostSetting("DefaultReadCommunity", kReadCommunity);
        SetHostSetting("DefaultWriteCommunity", kWriteCommunity);
        SetHostSetting("DefaultRouterCommunity", kReadCommunity);
        SetHostSetting("DefaultTimeOut", "1");
        network.GetFaults().SetWeather(kWeather);
    }

    void CopyDemoSite() {
        for (const fs::directory_entry& entry :
             fs::directory_iterator(DataDirectory() / "demo" / "site"))
            WriteFile(entry.path().filename().string(),
                      ReadFile(entry.path().string()).value_or(""));
    }

    // From now on each device answers only the test's communities (and the demo's own), and
    // meshmap's modules only the one that the device store has for them.
    void GuardEveryDevice() {
        std::set<const simnet::Device*> guarded;
        for (const Ipv4Address address : network.Addresses()) {
            const std::string text = address.ToString();
            if (!guarded.insert(&network.DeviceAt(text)).second)
                continue;
            if (std::ranges::find(kMeshmapModules, text) != std::end(kMeshmapModules)) {
                network.Extend(text, Format("community %s ro", kStoredCommunity.data()));
                ASSERT_TRUE(StoreDevice({.address = NETADDRESS::FromIp(address),
                                         .readCommunity = std::string(kStoredCommunity)}));
            } else {
                network.Extend(text, Format("community %s ro\ncommunity %s rw",
                                            kReadCommunity.data(), kWriteCommunity.data()));
            }
        }
    }

    void SwitchTracesOn() {
        SetSetting("DISCOVER.INI", "Log", "RouterLogFileName", "ROUTER.LOG");
        SetSetting("MESHLENS.INI", "Node Topology", "Trace", "2");
        SetSetting("TARSIK.INI", "HUBSCAN", "TraceLevel", "127");
        SetSetting("TARSIK.INI", "Topology", "TraceLevel", "1");
        SetSetting("DESKLINE.INI", "Log", "LogFile", "RMON.LOG");
        for (const PopupLine& line : kPopups)
            SetSetting("POPUP.INI", "Trace", line.trace, "65535");
    }

    // Starts every client at once and runs the loop until each has a whole outcome, or has spoiled
    // kAttempts runs. Returns the number of runs of each.
    std::map<std::string, int> RunAll(const std::vector<Client*>& clients) {
        std::map<Client*, int> runs;
        std::set<Client*> running;
        for (Client* client : clients) {
            client->Start();
            ++runs[client];
            running.insert(client);
        }
        while (!running.empty() && !HasFailure()) {
            std::map<Client*, Client::Outcome> outcomes;
            const bool moved = RunUntil(
                [&] {
                    for (Client* client : running) {
                        if (const Client::Outcome outcome = client->Check();
                            outcome != Client::Outcome::Running)
                            outcomes[client] = outcome;
                    }
                    return !outcomes.empty();
                },
                2h);
            if (!moved) {
                ADD_FAILURE() << "no client ended in two hours";
                break;
            }
            for (const auto& [client, outcome] : outcomes) {
                if (outcome == Client::Outcome::Spoiled && runs[client] < kAttempts) {
                    client->Start();
                    ++runs[client];
                    continue;
                }
                EXPECT_EQ(outcome, Client::Outcome::Whole)
                    << client->Name() << " spoiled all " << runs[client] << " runs; it found:\n"
                    << client->Found();
                running.erase(client);
            }
        }
        std::map<std::string, int> byName;
        for (const auto& [client, count] : runs)
            byName[client->Name()] = count;
        return byName;
    }

    // The files in the platform directory, which is also the current directory and TMPDIR.
    static std::set<std::string> Files() {
        std::set<std::string> names;
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(PlatformDirectory()))
            names.insert(fs::relative(entry.path(), PlatformDirectory()).string());
        return names;
    }

    // The secrets, also as hexadecimal, that occur in the text; "" if none.
    static std::string SecretsIn(std::string_view text) {
        std::string found;
        for (const std::string_view secret : kSecrets) {
            const std::string hex = HexText(BytesOfText(secret));
            for (const std::string& form : {std::string(secret), hex, ToUpper(hex)}) {
                if (text.find(form) != std::string_view::npos)
                    found += form + " ";
            }
        }
        return found;
    }

    // Nothing is left running or held (the fixture checks blocks, timers and the store again), and
    // no file but the settings, hubscan's traces and these.
    void ExpectNothingLeft(const std::set<std::string>& settings,
                           const std::set<std::string>& traces);
    // Nothing that was written or shown holds a secret, but the settings that the test wrote.
    void ExpectNoSecrets(const std::string& standardError);

    VirtualUser user;
    std::vector<std::string> titles;  // of every window, as each was set
    WindowObserver titleWatch{[this](HWND window, WindowChange change) {
        if (change == WindowChange::Text)
            titles.push_back(GetWindowText(window));
    }};
};

// One client of each server, two of probewatch's and meshmap's, and the popups.
struct Clients {
    Clients() {
        for (const PopupLine& line : kPopups)
            all.push_back(popups.emplace_back(std::make_unique<PopupClient>(line)).get());
    }

    RoutescanClient routescan;
    MeshmapClient ethernet{"127.0.30.1", NetworkType::Ethernet, MeshmapClient::kEthernet};
    MeshmapClient ring{"127.0.31.1", NetworkType::TokenRing, MeshmapClient::kTokenRing};
    HubscanClient hubscan;
    ProbewatchClient reader{ProbewatchClient::Kind::Read};
    ProbewatchClient adder{ProbewatchClient::Kind::Add};
    SwpollClient swpoll;
    std::vector<std::unique_ptr<PopupClient>> popups;
    std::vector<Client*> all = {&routescan, &ethernet, &ring, &hubscan, &reader, &adder, &swpoll};
};

void SystemTest::ExpectNothingLeft(const std::set<std::string>& settings,
                                   const std::set<std::string>& traces) {
    EXPECT_THAT(RunningTasks(), IsEmpty());
    EXPECT_THAT(TopLevelWindows(), IsEmpty());
    EXPECT_EQ(RunningTimerCount(), 0U);
    EXPECT_EQ(LeftBlocks(), "");

    std::set<std::string> unexpected;
    for (const std::string& name : Files()) {
        if (!settings.contains(name) && !traces.contains(name) && !IsHubscanTrace(name))
            unexpected.insert(name);
    }
    EXPECT_THAT(unexpected, IsEmpty());
}

void SystemTest::ExpectNoSecrets(const std::string& standardError) {
    // The device store may keep a community (routescan stores the routers'); then only its owner
    // can read it.
    if (!SecretsIn(FileText("DEVICES.INI")).empty()) {
        EXPECT_EQ(fs::status(PlatformDirectory() / "DEVICES.INI").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    for (const std::string& name : Files()) {
        if (name == "TARSIK.INI" || name == "DEVICES.INI" ||
            fs::is_directory(PlatformDirectory() / name))
            continue;
        EXPECT_EQ(SecretsIn(FileText(name)), "") << "in " << name;
    }
    EXPECT_EQ(SecretsIn(debugOutput), "") << "in the debugger's output";
    EXPECT_EQ(SecretsIn(standardError), "") << "on standard error";
    EXPECT_EQ(SecretsIn(Join(titles, "\n")), "") << "in a window title";
    for (const MessageBoxRequest& box : boxes)
        EXPECT_EQ(SecretsIn(box.caption + "\n" + box.text), "") << "in a message box";
}

TEST_F(SystemTest, EveryServerAndPopupRunsTogetherInBadWeatherAndLeavesNothingBehind) {
    const std::set<std::string> settings = Files();
    ::testing::internal::CaptureStderr();
    std::map<std::string, int> runs;
    {
        Clients clients;
        runs = RunAll(clients.all);
        EXPECT_THAT(PopupWindows(), SizeIs(std::size(kPopups)));
        EXPECT_EQ(std::ranges::count_if(clients.swpoll.entries, SwpollClient::IsOurs), 1);
        // The weather had enough to work on.
        EXPECT_GT(network.GetFaults().Answers(), 200U);
        // The clients are still there, as at a host's end.
        ShutDown();
    }
    const std::string standardError = ::testing::internal::GetCapturedStderr();

    const std::set<std::string> traces = Traces();
    ExpectNothingLeft(settings, traces);
    for (const std::string& trace : traces)
        EXPECT_NE(FileText(trace), "") << trace << " was not written";
    EXPECT_TRUE(std::ranges::any_of(Files(), [&](const std::string& name) {
        return IsHubscanTrace(name) && !FileText(name).empty();
    })) << "hubscan wrote no trace";
    ExpectNoSecrets(standardError);
    for (const auto& [name, count] : runs)
        RecordProperty(name, count);
}

TEST_F(SystemTest, TheShutdownClosesEveryServerInTheMiddleOfItsWork) {
    const std::set<std::string> settings = Files();
    ::testing::internal::CaptureStderr();
    {
        Clients clients;
        for (Client* client : clients.all)
            client->Start();
        RunFor(kMidRun);
        for (const std::string_view program :
             {std::string_view("routescan"), kMeshmapProgram, kHubscanProgram,
              std::string_view("probewatch"), swpoll::kProgram, kPopupServerProgram})
            EXPECT_TRUE(FindTask(program)) << program << " is not at work";
        ShutDown();
    }
    const std::string standardError = ::testing::internal::GetCapturedStderr();

    ExpectNothingLeft(settings, Traces());
    ExpectNoSecrets(standardError);
}

}  // namespace
}  // namespace marquent::system
