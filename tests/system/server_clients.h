// The clients of the five servers, each driving its server through its real interface as a
// management station would, on the demo's devices.
#pragma once

#include <set>

#include "host/probeopts/probeopts.h"
#include "hubscan/include/hubscan.h"
#include "meshmap/include/meshmap.h"
#include "platform/system/text.h"
#include "probewatch/client/client.h"
#include "routescan/tests/discovery_client.h"
#include "swpoll/include/swpoll.h"
#include "testing/platform_test.h"
#include "tests/system/client.h"

namespace marquent::system {

class RoutescanClient final : public Client {
public:
    RoutescanClient() : Client("routescan") {}

    void Start() override {
        client.routers = client.subnets = client.devices = {};
        client.ends = 0;
        m_run = WinExec("routescan",
                        Format("-fSITE.INI -t1 -r%s -c%d", kReadCommunity.data(), client.Window()),
                        SW_HIDE);
        EXPECT_TRUE(m_run);
    }

    Outcome Check() override {
        if (m_run && IsTaskRunning(m_run.task))
            return Outcome::Running;
        return client.ends == 1 && FoundEveryRouter() &&
                       std::ranges::find(client.devices, kDevice) != client.devices.end()
                   ? Outcome::Whole
                   : Outcome::Spoiled;
    }

    // Every router of the demo with its name and all of its interfaces; the depot's router is
    // dead. Which of its addresses a router is reported at depends on which answered first.
    inline static const std::vector<std::string> kRouters = {
        "core: 127.0.1.1/2 127.0.2.1/4 127.0.3.1/4 127.0.8.1/1",
        "east: 127.0.2.2/4 127.0.4.1/2",
        "west: 127.0.3.2/4 127.0.5.1/2",
        ":",
        "lab: 127.0.4.2/2 127.0.5.2/2 127.0.6.1/2",
        "far: 127.0.6.2/2 127.0.7.1/3"};
    // One of the devices in the ARP tables of the lab's subnet.
    static constexpr std::string_view kDevice = "127.0.6.20 02:00:00:aa:06:14 127.0.6.0";

    std::string Found() const override {
        return Join(client.routers, "\n") + "\n" + Join(client.subnets, "\n") + "\n" +
               Join(client.devices, "\n");
    }

    routescan::DiscoveryClient client;

private:
    bool FoundEveryRouter() const {
        std::set<std::string> found;
        for (const std::string& line : client.routers)
            found.insert(line.substr(line.find(' ') + 1));
        return std::ranges::all_of(
            kRouters, [&](const std::string& router) { return found.contains(router); });
    }

    ExecResult m_run;
};

// Takes the one message of a server that hands back a block, and closes the server.
class HandBackClient : public Client {
public:
    static constexpr WORD kResultMessage = WM_USER + 7;

    HandBackClient(std::string name, std::string_view program, std::string switches)
        : Client(std::move(name)), m_program(program), m_switches(std::move(switches)) {}

    void Start() override {
        m_window.messages.clear();
        const std::string line =
            Format("%s -c%d -m%d", m_switches.c_str(), m_window.Handle(), kResultMessage);
        EXPECT_TRUE(WinExec(m_program, line, SW_SHOWMINNOACTIVE)) << Name();
    }

    Outcome Check() override {
        if (m_window.messages.empty())
            return Outcome::Running;
        const MSG message = m_window.messages.front();
        m_window.messages.pop_front();
        const bool whole = Take(message);
        PostMessage(ServerWindow(message), WM_CLOSE);
        return whole ? Outcome::Whole : Outcome::Spoiled;
    }

protected:
    virtual bool Take(const MSG& message) = 0;
    virtual HWND ServerWindow(const MSG& message) const = 0;

private:
    std::string m_program;
    std::string m_switches;
    RecordingWindow m_window;
};

// Maps the demo's Ethernet hub or its token ring, and expects every module with all its nodes. The
// communities come from the device store.
class MeshmapClient final : public HandBackClient {
public:
    // Each is "kind mac module slot/port/cluster"; the order is that of the answers.
    using Records = std::set<std::string>;

    MeshmapClient(std::string_view seed, NetworkType type, Records expected)
        : HandBackClient("meshmap " + std::string(seed), kMeshmapProgram,
                         Format("-n%s -t1", seed.data())),
          m_type(type),
          m_expected(std::move(expected)) {}

    std::string Found() const override {
        return Join(std::vector(m_found.begin(), m_found.end()), "\n");
    }

    inline static const Records kEthernet = {"module 02:00:00:30:00:01 02:00:00:30:00:01 1/0/0",
                                             "node 02:00:00:30:01:01 02:00:00:30:00:01 1/1/0",
                                             "node 02:00:00:30:01:02 02:00:00:30:00:01 1/2/0",
                                             "node 02:00:00:30:01:03 02:00:00:30:00:01 1/5/0",
                                             "module 02:00:00:30:00:02 02:00:00:30:00:02 1/0/0",
                                             "node 02:00:00:30:02:01 02:00:00:30:00:02 1/3/0",
                                             "node 02:00:00:30:02:02 02:00:00:30:00:02 2/7/0",
                                             "module 02:00:00:30:00:03 02:00:00:30:00:03 2/0/0",
                                             "node 02:00:00:30:03:01 02:00:00:30:00:03 3/4/1",
                                             "node 02:00:00:30:03:02 02:00:00:30:00:03 3/9/1"};
    // The last station is known only from its neighbour's report.
    inline static const Records kTokenRing = {"module 02:00:00:31:00:01 02:00:00:31:00:01 1/0/0",
                                              "node 02:00:00:31:01:02 02:00:00:31:00:01 2/1/0",
                                              "node 02:00:00:31:01:01 02:00:00:31:00:01 2/4/0",
                                              "module 02:00:00:31:00:02 02:00:00:31:00:02 1/0/0",
                                              "node 02:00:00:31:02:01 02:00:00:31:00:02 3/6/0",
                                              "node 02:00:00:31:09:01 00:00:00:00:00:00 0/0/0"};

private:
    bool Take(const MSG& message) override {
        const std::optional<NodeTopology> topology =
            ReadNodeResult(HGLOBAL(LOWORD(message.lParam)));
        m_found.clear();
        for (const auto& [record, addresses] : topology.value_or(NodeTopology{}).nodes) {
            m_found.insert(
                Format("%s %s %s %d/%d/%d", record.kind == NodeKind::Node ? "node" : "module",
                       record.mac.ToString().c_str(), record.moduleMac.ToString().c_str(),
                       record.slot, record.port, record.cluster));
        }
        return topology && topology->header.networkType == m_type && m_found == m_expected;
    }
    HWND ServerWindow(const MSG& message) const override { return HWND(HIWORD(message.lParam)); }

    NetworkType m_type;
    Records m_expected;
    Records m_found;
};

class HubscanClient final : public HandBackClient {
public:
    HubscanClient()
        : HandBackClient("hubscan", kHubscanProgram,
                         Format("-n127.0.40.1 -r%s", kReadCommunity.data())) {}

    std::string Found() const override { return Join(networks, " "); }

    std::vector<std::string> networks;

    // The seed and the representatives of each flat network of the demo's hubs.
    inline static const std::vector<std::string> kNetworks = {
        "127.0.40.1",  "127.0.41.10", "127.0.42.10", "127.0.42.20", "127.0.43.10",
        "127.0.43.20", "127.0.44.10", "127.0.45.1",  "127.0.45.10", "127.0.45.20"};

private:
    bool Take(const MSG& message) override {
        networks.clear();
        for (const NETADDRESS& address : ReadHubscanList(HGLOBAL(LOWORD(message.lParam))))
            networks.push_back(vNetAddrToText(address));
        // The order is that of the answers.
        return std::set(networks.begin(), networks.end()) ==
               std::set(kNetworks.begin(), kNetworks.end());
    }
    HWND ServerWindow(const MSG& message) const override { return HWND(message.wParam); }
};

// Asks the daemon for one data set, or adds a control row to it, and gathers the responses. The
// write community goes with both.
class ProbewatchClient final : public Client {
public:
    enum class Kind { Read, Add };

    explicit ProbewatchClient(Kind kind)
        : Client(kind == Kind::Read ? "probewatch read" : "probewatch add"), m_kind(kind) {}

    void Start() override {
        answers.clear();
        ++m_run;
        if (!hGetDaemonWnd()) {
            EXPECT_TRUE(WinExec("probewatch", "", SW_HIDE));
        }
        std::optional<probewatch::Request> request = probewatch::RequestFromCommandLine(
            Format("%s -n127.0.60.1 -fRMON.INI -t1 -r%s -w%s", DataSet().c_str(),
                   kReadCommunity.data(), kWriteCommunity.data()));
        ASSERT_TRUE(request);
        request->client = m_window.Handle();
        m_transaction = probewatch::SendRequest(hGetDaemonWnd(), *request);
        EXPECT_GT(m_transaction, 0);
    }

    Outcome Check() override {
        if (m_transaction > 0 && (answers.empty() || answers.back().status == Status::Partial))
            return Outcome::Running;
        const bool whole = !answers.empty() && answers.back().status == Status::Complete &&
                           answers.back().error == probewatch::Error::None &&
                           (m_kind == Kind::Add || !answers.back().rows.empty());
        return whole ? Outcome::Whole : Outcome::Spoiled;
    }

    std::string Found() const override {
        if (answers.empty())
            return "no answer";
        return Format("status %d error %d, %zu rows", static_cast<int>(answers.back().status),
                      static_cast<int>(answers.back().error), answers.back().rows.size());
    }

    std::vector<probewatch::Answer> answers;

private:
    using Status = probewatch::Status;

    // An add that the weather broke off may have made its row, so each run takes a new index.
    std::string DataSet() const {
        return m_kind == Kind::Read ? "-uStatistics"
                                    : Format("-uStatistics -sADD -I1 -i%d", 10 + m_run);
    }

    Kind m_kind;
    int m_run = 0;
    LRESULT m_transaction = 0;
    OwnedWindow m_window{{.procedure = [this](HWND, WORD message, WPARAM, LPARAM lParam) {
        if (message == RegisterWindowMessage(probewatch::kResponseMessage))
            answers.push_back(probewatch::ReadResponse(HGLOBAL(LOWORD(lParam))));
        return 0;
    }}};
};

// Writes an entry to a Vandrel switch, which needs the login, and reads the table back.
class SwpollClient final : public Client {
public:
    SwpollClient() : Client("swpoll") {}

    // A write that the weather broke off may have left half an entry on the switch, so each run
    // has a fresh switch of its own: this one for run n.
    static std::string SwitchAddress(int run) { return Format("127.0.82.%d", run); }

    void Start() override {
        if (!m_started) {
            EXPECT_TRUE(WinExec(swpoll::kProgram, "", SW_HIDE));
        }
        m_started = true;
        m_writing = true;
        ++m_run;
        Book(JobKind::Write);
    }

    Outcome Check() override {
        if (SwitchJobStatus(m_job) == JobStatus::Running)
            return Outcome::Running;
        const JobStatus status = m_status = SwitchJobStatus(m_job);
        const std::optional<DtGroupContents> result = ReadDtGroup(TakeSwitchJob(m_job).Handle());
        RemoveSwitchJob(m_job);
        if (status != JobStatus::Done || !result)
            return Outcome::Spoiled;
        if (std::exchange(m_writing, false)) {
            Book(JobKind::Read);
            return Outcome::Running;
        }
        entries = result->entries;
        return std::ranges::any_of(entries, IsOurs) ? Outcome::Whole : Outcome::Spoiled;
    }

    // A mirror of a port that has no filter in the demo.
    inline static const DtEntry kEntry{
        .type = DtType::PortMirror, .monitorPorts = {{0, 2, 16}}, .ports = {{0, 2, 5}}};
    static bool IsOurs(const DtEntry& entry) {
        return entry.type == kEntry.type && entry.monitorPorts == kEntry.monitorPorts &&
               entry.ports == kEntry.ports;
    }

    std::string Found() const override {
        return Format("status %d, %zu entries", static_cast<int>(m_status), entries.size());
    }

    std::vector<DtEntry> entries;

private:
    void Book(JobKind kind) {
        SwitchJobRequest request{.kind = static_cast<WORD>(kind), .timeOut = 1};
        iTextToNetAddr(request.address, SwitchAddress(m_run));
        CopyText(request.readCommunity, kReadCommunity);
        CopyText(request.writeCommunity, kWriteCommunity);
        OwnedDtGroup input;
        if (kind == JobKind::Write)
            input = MakeDtGroup({{kEntry}, DtState::Disabled, 0, std::string(kLogin)}, 1);
        request.input = input.Handle();
        m_job = BookSwitchJob(request);
        EXPECT_GT(m_job, 0);
        if (m_job > 0)
            std::ignore = input.Release();
    }

    bool m_started = false;
    bool m_writing = true;
    int m_run = 0;
    JobStatus m_status{};
    int m_job = 0;
};

}  // namespace marquent::system
