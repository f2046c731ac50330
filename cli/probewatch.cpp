#include <algorithm>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/session.h"
#include "host/objgate/catalogue.h"
#include "host/probeopts/probeopts.h"
#include "host/tarsik/net_address.h"
#include "platform/system/message.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"
#include "probewatch/client/client.h"

namespace marquent::cli {
namespace {

using namespace probewatch;

// A device gives its MAC addresses as twelve hexadecimal digits; results show them with colons.
std::string MacText(const std::string& digits) {
    MacAddress mac;
    if (digits.size() != 2 * mac.bytes.size() ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return digits;
    for (size_t i = 0; i < mac.bytes.size(); ++i)
        mac.bytes[i] = static_cast<BYTE>(std::stoi(digits.substr(2 * i, 2), nullptr, 16));
    return mac.ToString();
}

bool IsMacAddress(const ObjectEntry& object) {
    const MibObject* definition = Catalogue::Current().FindObject(TextOf(object.name));
    return definition && definition->type.syntax == MibSyntax::PhysAddress;
}

void PrintAnswerRow(const std::vector<ObjectEntry>& objects, Row row) {
    for (size_t column = 0; column < std::min(objects.size(), row.size()); ++column) {
        if (IsMacAddress(objects[column]))
            row[column] = MacText(row[column]);
    }
    PrintRow(row);
}

// Prints the rows of one request as they come.
class CollectionClient {
public:
    explicit CollectionClient(Operation operation) : m_collects(operation == Operation::Collect) {}

    HWND Window() const { return m_window.Handle(); }
    // Nothing until the last response has come.
    std::optional<Error> Outcome() const { return m_outcome; }
    // The labels of the objects that the agent left out of some of the rows printed.
    const std::vector<std::string>& Lacking() const { return m_lacking; }

private:
    void OnAnswer(const Answer& answer) {
        if (answer.status != Status::Partial)
            m_outcome = answer.error;
        if (answer.status == Status::Failed || !m_collects)
            return;
        if (!answer.rows.empty())
            NoteLacking(answer.objects);
        if (!std::exchange(m_hasHeader, true)) {
            Row labels;
            for (const ObjectEntry& object : answer.objects)
                labels.emplace_back(LabelOf(object));
            PrintRow(labels);
        }
        for (const Row& row : answer.rows)
            PrintAnswerRow(answer.objects, row);
    }

    void NoteLacking(const std::vector<ObjectEntry>& objects) {
        for (const ObjectEntry& object : objects) {
            const std::string label = LabelOf(object);
            if (object.valueType == 0 && std::ranges::count(m_lacking, label) == 0)
                m_lacking.push_back(label);
        }
    }

    static std::string LabelOf(const ObjectEntry& object) {
        return std::string(TextOf(object.label[0] ? object.label : object.name));
    }

    bool m_collects;
    bool m_hasHeader = false;
    std::vector<std::string> m_lacking;
    std::optional<Error> m_outcome;
    OwnedWindow m_window{{.procedure = [this](HWND, WORD message, WPARAM, LPARAM lParam) {
        if (message == RegisterWindowMessage(kResponseMessage))
            OnAnswer(ReadResponse(HGLOBAL(LOWORD(lParam))));
        return 0;
    }}};
};

std::string DataSetOf(const Request& request) {
    return EscapeControls(Format("data set %s of %s", request.dataSet, request.file));
}

// The daemon has one code for all of these.
std::string WhyNoObjects(const Request& request) {
    const std::string path = PlatformFile(request.file);
    if (!FindFile(path))
        return "there is no data-set file " + EscapeControls(request.file);
    if (!LoadProfile(path)->HasSection(request.dataSet))
        return "there is no " + DataSetOf(request);
    if (request.operation == Operation::Collect)
        return DataSetOf(request) + " lacks some of its objects";
    return DataSetOf(request) + " lacks objects, steps or values for this operation";
}

std::string Explain(Error error, const Request& request) {
    const bool sets = request.operation != Operation::Collect;
    switch (error) {
    case Error::NotIdentified:
    case Error::NoAgentIds:
        return "the agent could not be identified as one that " + DataSetOf(request) + " suits";
    case Error::NoResultBlock:
        return "there is no room for the rows";
    case Error::NoObjects:
        return WhyNoObjects(request);
    case Error::NotSent:
        return DataSetOf(request) + " names an object that is not in the MIB catalogue, or " +
               (sets ? "gives one an unsuitable value" : "mixes tables");
    case Error::NoAddress:
        return "that is no device's address";
    case Error::Snmp:
        return sets ? "the agent refused the change"
                    : "the agent answered with an error or with more than can be read, or not as "
                      "its MIB says";
    case Error::TimeOut:
        return "no answer; check the address and the community";
    case Error::NoSuchName:
        return sets ? "the agent refused the change: no such row, or the community may not write it"
                    : "the agent has no such objects";
    default:
        return "the answer could not be read";
    }
}

ExitStatus FailWith(const Request& request, const std::string& why, int code) {
    return Fail(
        Format("%s: %s (error %d)", vNetAddrToText(request.agent).c_str(), why.c_str(), code));
}

// Where the daemon would quietly do something else than was asked. Empty if all is well.
std::string Complaint(const std::vector<std::string>& switches, const Request& request) {
    const std::pair<std::string, std::string_view> texts[] = {{"-f", request.file},
                                                              {"-u", request.dataSet},
                                                              {"-r", request.readCommunity},
                                                              {"-w", request.writeCommunity}};
    for (const auto& [name, taken] : texts) {
        if (SwitchValue(switches, name) != taken)
            return "the value of " + name + " is too long";
    }
    if (!request.file[0] || !request.dataSet[0])
        return "-f and -u must name a file and a data set in it";
    if (request.operation == Operation::Collect)
        return SwitchValue(switches, "-s").empty() ? "" : "-s must be ADD, MODIFY or DELETE";
    return request.interface && request.index ? "" : "-s needs -I and -i";
}

ExitStatus Probewatch(const Invocation& invocation) {
    if (!CheckSwitches(invocation.arguments))
        return ExitStatus::BadUsage;
    std::optional<Request> request = RequestFromCommandLine(Join(invocation.arguments, " "));
    if (!request)
        return invocation.BadUsage("-n must give an address, and -t, -I and -i at most 65535");
    if (const std::string complaint = Complaint(invocation.arguments, *request); !complaint.empty())
        return invocation.BadUsage(complaint);

    CollectionClient client(request->operation);
    request->client = client.Window();
    const ExecResult daemon = StartServer("probewatch", {});
    if (!daemon)
        return ExitStatus::Failed;
    if (const LRESULT result = SendRequest(hGetDaemonWnd(), *request); result <= 0) {
        return FailWith(
            *request,
            result == kRefusedNoSteps ? WhyNoObjects(*request) : "the request was refused", result);
    }
    if (!RunServerUntil(daemon.task, [&] { return client.Outcome().has_value(); }))
        return Fail("interrupted: the request is not complete");
    const Error error = client.Outcome().value();
    if (error != Error::None)
        return FailWith(*request, Explain(error, *request), static_cast<int>(error));
    if (!client.Lacking().empty())
        return Fail(
            Format("%s: the agent did not give %s for every row; where it did not, the value shown "
                   "is zero or empty",
                   vNetAddrToText(request->agent).c_str(),
                   EscapeControls(Join(client.Lacking(), ", ")).c_str()));
    return ExitStatus::Done;
}

const CommandRegistration kRegistration({
    .name = "probewatch",
    .synopsis = "-nADDRESS -fFILE -uDATASET [SWITCH...]",
    .summary = "read a data set from an RMON probe, or change one of its control rows",
    .help = "\n"
            "  -nADDRESS     the agent\n"
            "  -fFILE        the data-set file: a shipped one, or one in the platform directory\n"
            "  -uDATASET     a section of that file\n"
            "  -rCOMMUNITY   for reading; -wCOMMUNITY for writing (default: from DEVICES.INI)\n"
            "  -tSECONDS     how long to wait for an answer\n"
            "  -sOPERATION   ADD, MODIFY or DELETE a control row, rather than read\n"
            "  -INUMBER      with -s: the interface that the row watches\n"
            "  -iNUMBER      with -s: the row's index\n"
            "\n"
            "The shipped data sets, of which those with a star take -s:\n"
            "\n"
            "  RMON.INI   Statistics*  HistoryControl*  History  HostControl*  Hosts\n"
            "  MIB2.INI   System  Interfaces  Arp\n"
            "\n"
            "Prints the data set's labels, then its rows. A change that succeeds prints nothing.\n",
    .run = Probewatch,
    .sampleArguments = {"-n127.0.60.1", "-fRMON.INI", "-uStatistics"},
});

}  // namespace
}  // namespace marquent::cli
