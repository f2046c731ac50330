/*
 * Runs the daemon against the demo's network and collects what it sends back. Add starts the
 * daemon if it has no window and hands it a request that carries the handle of the client window
 * here. That window's procedure files each response under its transaction id in answers, and Await
 * runs the world until the last response for an id is in.
 */
#pragma once

#include <gmock/gmock.h>

#include <map>

#include "host/probeopts/probeopts.h"
#include "platform/system/memory.h"
#include "platform/system/text.h"
#include "probewatch/client/client.h"
#include "testing/network_test.h"

namespace marquent::probewatch {

// The demo's probe, a log, and a client of the daemon.
class DaemonFixture : public NetworkTest {
protected:
    static constexpr const char* kProbe = "127.0.60.1";

    explicit DaemonFixture(World world = World::Simulated) : NetworkTest(world) {
        network.LoadPath(DataDirectory() / "demo" / "probe.net");
        SetSetting("DESKLINE.INI", "Log", "LogFile", "RMON.LOG");
    }

    static ExecResult Start(std::string_view commandLine = "") {
        return WinExec("probewatch", commandLine, SW_HIDE);
    }

    // Of two equal switches the first holds, so these can be overridden.
    Request RequestFor(const std::string& switches) const {
        Request request = RequestFromCommandLine(switches + " -fRMON.INI -n" + kProbe).value();
        request.client = client.Handle();
        return request;
    }

    static LRESULT Add(const Request& request) {
        if (!hGetDaemonWnd())
            Start();
        return SendRequest(hGetDaemonWnd(), request);
    }

    // Looking up an unknown id puts an empty entry into answers, so a test that counts entries
    // must not ask about other ids first.
    bool IsOver(LRESULT id) {
        return !answers[id].empty() && answers[id].back().status != Status::Partial;
    }

    // The last response, with the rows of all.
    Answer Await(LRESULT id) {
        // Accepted requests have ids above zero; anything else is a refusal, for which no response
        // will come.
        if (id <= 0 || !RunUntil([&] { return IsOver(id); }, std::chrono::minutes(2))) {
            ADD_FAILURE() << "no answer to request " << id;
            return {};
        }
        // Status and error come from the last part. Its rows are cleared because the loop adds
        // them again in their turn: parts of 8 and 4 rows give 12, not 16.
        Answer whole = answers[id].back();
        whole.rows.clear();
        for (const Answer& part : answers[id])
            whole.rows.insert(whole.rows.end(), part.rows.begin(), part.rows.end());
        return whole;
    }
    Answer Ask(const std::string& switches) { return Await(Add(RequestFor(switches))); }

    static HGLOBAL Bounds(int lower, int upper) {
        const InstanceBounds bounds{MibInstance::AtIndex(lower), MibInstance::AtIndex(upper)};
        // Release gives up the block, since the daemon frees it together with the request.
        return OwnedBlock::CopyOf(BytesOf(bounds)).Release();
    }

    // An agent at 127.0.60.2 with nothing but filters 1 to `count`, and the data set Filters of
    // T.INI for them. A row takes more room as text than in the reply.
    void AddFilterTable(int count, size_t dataLength = 250) {
        network.Load(
            Format("device 127.0.60.2\n table rmon.7.1.1\n columns integer 4:string\n"
                   "index 1\n for N 1 %d\n row $N \"%s\"\n end\n end\n end",
                   count, std::string(dataLength, 'x').c_str()));
        WriteFile("T.INI", "[Filters]\nObjectCount=2\nO0=filterIndex\nO1=filterPktData\n");
    }
    static constexpr const char* kFilters = "-n127.0.60.2 -fT.INI -uFilters";

    static std::vector<std::string> Column(const Answer& answer, size_t column) {
        std::vector<std::string> values;
        for (const Row& row : answer.rows)
            values.push_back(row.at(column));
        return values;
    }
    static std::vector<std::string> Numbers(int first, int last) {
        std::vector<std::string> numbers;
        for (int n = first; n <= last; ++n)
            numbers.push_back(std::to_string(n));
        return numbers;
    }

    std::string LogText() { return FileText("RMON.LOG"); }

    std::map<LRESULT, std::vector<Answer>> answers;
    std::function<void(HGLOBAL response)> duringResponse;
    // Declared last and so destroyed first, while the map and the callback that its procedure uses
    // still exist.
    OwnedWindow client{{.procedure = [this](HWND, WORD message, WPARAM, LPARAM lParam) {
        if (message != RegisterWindowMessage(kResponseMessage))
            return 0;
        // Called before the response is read, while the daemon is still inside its SendMessage.
        if (duringResponse)
            duringResponse(HGLOBAL(LOWORD(lParam)));
        const Answer answer = ReadResponse(HGLOBAL(LOWORD(lParam)));
        // Checked before the answer is stored, for afterwards a final answer would itself count as
        // over.
        EXPECT_FALSE(IsOver(answer.transaction)) << "answered again: " << answer.transaction;
        answers[answer.transaction].push_back(answer);
        return 0;
    }}};
};

}  // namespace marquent::probewatch
