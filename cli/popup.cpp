// marquent popup: opens one popup, as a management station would.
#include <algorithm>

#include "cli/command.h"
#include "cli/counter_feed.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/stored_access.h"
#include "host/devicestore/device_store.h"
#include "host/popbroker/popbroker.h"
#include "host/typebase/typebase.h"
#include "platform/graphics/message_dialog.h"
#include "platform/graphics/painting.h"
#include "platform/graphics/screen.h"
#include "platform/system/files.h"
#include "platform/system/text.h"
#include "popups/frame/popup_text.h"
#include "translator/agent_srv.h"

namespace marquent::cli {
namespace {

constexpr WORD kSnapshotRounds = 3;
constexpr DWORD kTrendOptions = kOptionLineChart | kOptionLineChoice | kOptionMethodChoice |
                                kOptionAutoRange | kOptionOwnerLegend;

struct Kind {
    std::string_view name;
    PopupKind kind;
    DWORD options;
    int index;   // without --index
    SHORT line;  // iLine
    std::string_view sampleAddress;
    std::string_view sampleName;
};
constexpr Kind kKinds[] = {
    {"trend", PopupKind::Trend, kTrendOptions, 1, 1, "127.0.70.1", "IFTREND.INI"},
    {"apptrend", PopupKind::AppTrend, kTrendOptions | kOptionApplData, 1, 1, "127.0.70.1",
     "IFPACKET.INI"},
    {"grid", PopupKind::Grid, 0, 0, 1, "127.0.70.1", "IFTABLE.INI"},
    {"info", PopupKind::Info, kOptionGroupChoice | kOptionMethodChoice, 1, 0, "127.0.70.1",
     "System"},
};

constexpr std::pair<int, const char*> kErrorTexts[] = {
    {POPERR_NOMEM, "there is not enough memory"},
    {POPERR_INSTANCE, "an object is unknown, or the index does not suit it"},
    {POPERR_REFUSED, "its library or the popup server did not start"},
    {POPERR_MIB, "the MIB catalogue has no such group, or its objects cannot be asked for"},
    {POPERR_NOFORMULAMAP, "it has no [Formula Map] entry for this agent, or lacks an object"},
    {POPERR_WINDOW, "its window could not be made"},
    {POPERR_DEFINITION, "it has no objects or no items, or a bad formula"},
    {POPERR_GROUPNOTFORDEVICE, "the group is not meant for this device"},
    {POPERR_GROUPNOTFORSEGMENT, "the group is not meant for a segment"},
    {POPERR_GROUPNOTFORRING, "the group is not meant for a ring"},
    {POPERR_CONTROLS, "the controls for its values could not be made"},
};

struct Request {
    const Kind* kind = nullptr;
    NETADDRESS address;
    std::string name;
    std::optional<std::int64_t> index;
    std::optional<std::int64_t> poll;
    std::optional<std::string> snapshot;
};

// Each returns the complaint, if there is one.
std::string TakeOptions(const Invocation& invocation, Request& request,
                        std::vector<std::string>& words) {
    const std::vector<std::string>& arguments = invocation.arguments;
    for (auto word = arguments.begin(); word != arguments.end(); ++word) {
        const std::string& option = *word;
        if (!option.starts_with("--")) {
            words.push_back(option);
            continue;
        }
        const std::string value = word + 1 != arguments.end() ? *++word : "";
        if (option == "--index") {
            request.index = ParseInteger(value);
            if (!request.index || *request.index < 0 || *request.index > INT32_MAX)
                return "--index needs a number from 0 to 2147483647";
        } else if (option == "--poll") {
            request.poll = ParseInteger(value);
            if (!request.poll || *request.poll < 1 || *request.poll > INT16_MAX)
                return "--poll needs a number of seconds from 1 to 32767";
        } else if (option == "--snapshot") {
            request.snapshot = value;
            if (value.empty())
                return "--snapshot needs a file name";
        } else {
            return "unexpected '" + option + "'";
        }
    }
    return {};
}

std::string Parse(const Invocation& invocation, Request& request) {
    std::vector<std::string> words;
    if (std::string complaint = TakeOptions(invocation, request, words); !complaint.empty())
        return complaint;
    request.kind = std::ranges::find(kKinds, words.empty() ? "" : words[0], &Kind::name);
    if (request.kind == std::end(kKinds))
        return "the kind of popup is trend, apptrend, grid or info";
    if (invocation.demo && words.size() == 1)
        words.emplace_back(request.kind->sampleAddress);
    if (invocation.demo && words.size() == 2)
        words.emplace_back(request.kind->sampleName);
    if (words.size() != 3)
        return "it takes a kind, an address and a name";
    if (!iTextToNetAddr(request.address, words[1]))
        return "'" + words[1] + "' is not an address";
    request.name = words[2];
    if (!request.poll)
        request.poll = invocation.demo || request.snapshot ? 1 : kDefaultPollSeconds;
    return {};
}

// Returns what is wrong, if anything is.
std::string Describe(const Request& request, POPBROKER& descriptor) {
    const Kind& kind = *request.kind;
    // A history of as many minutes as the interval has seconds holds 60 samples.
    descriptor = {.stAddr = request.address,
                  .iPollInt = static_cast<SHORT>(*request.poll),
                  .uHistory = static_cast<WORD>(*request.poll),
                  .iYTo = 100,
                  .dwOption = kOptionOwnWindow | kind.options,
                  .iLine = kind.line};
    descriptor.stInst.lIndex = static_cast<int32_t>(request.index.value_or(kind.index));

    const bool isGroup = kind.kind == PopupKind::Info;
    if (!isGroup && !FindFile(PlatformFile(request.name)))
        return "there is no definition " + request.name + " in the platform directory";
    if (!CopyText(isGroup ? std::span<char>(descriptor.szGroup) : descriptor.szINI, request.name))
        return "the name " + request.name + " is too long";

    const StoredAccess access = StoredAccessOf(request.address);
    const std::string address = vNetAddrToText(request.address);
    if (!CopyText(descriptor.szRComm, access.readCommunity) ||
        !CopyText(descriptor.szWComm, access.writeCommunity))
        return "a community of " + address + " has more than 25 characters";
    descriptor.wTimeOut = access.timeOut;
    const std::string title = FindDevice(request.address).value_or(DeviceRecord{}).title;
    CopyText(descriptor.szTitle, title.empty() ? address : title);
    if (descriptor.Has(kOptionLineChart)) {
        CopyText(descriptor.szHeader,
                 Format("%s, index %d", descriptor.szTitle, descriptor.stInst.lIndex));
    }
    return {};
}

bool Identify(POPBROKER& descriptor) {
    const OwnedWindow parent({.procedure = DefWindowProc});
    CAgentSrv agent(parent.Handle(), {.address = descriptor.stAddr,
                                      .readCommunity = TextOf(descriptor.szRComm),
                                      .timeOut = descriptor.wTimeOut});
    if (agent.iGetAgentDBIds() != 0)
        return false;
    DWORD vendor = 0;
    DWORD device = 0;
    DWORD agentId = 0;
    agent.vGetAgentDBIds(&vendor, &device, &agentId);
    descriptor.stDesc = {vendor, device, agentId, 0, 0, kDeviceTypeDevice};
    return true;
}

std::string ErrorText(int error) {
    const auto* known = std::ranges::find(kErrorTexts, error, &std::pair<int, const char*>::first);
    return known != std::end(kErrorTexts) ? known->second : Format("error %d", error);
}

// On a screen the popups ask and complain in windows, where their user looks, and not in lines on
// standard error that take the safe answer.
class BoxesOnScreen {
public:
    BoxesOnScreen() : m_usual(SetMessageBoxHandler(ShowMessageDialog)) {}
    BoxesOnScreen(const BoxesOnScreen&) = delete;
    BoxesOnScreen& operator=(const BoxesOnScreen&) = delete;
    ~BoxesOnScreen() { SetMessageBoxHandler(std::move(m_usual)); }

private:
    MessageBoxHandler m_usual;
};

HWND FirstPopup() {
    return FindWindow(kPopupWindowClass, "");
}

// `progress` gives MAKELONG(rounds, status word).
ExitStatus TakeSnapshot(const Request& request, const std::function<LONG()>& progress) {
    const HWND popup = FirstPopup();
    RunUntil([&] { return !IsWindow(popup) || LOWORD(progress()) >= kSnapshotRounds; });
    RunPending();
    if (!IsWindow(popup))
        return Fail("the popup was closed before its picture was taken");
    if (!SaveSnapshot(popup, *request.snapshot))
        return Fail("cannot write " + EscapeControls(*request.snapshot));
    if (const WORD status = HIWORD(progress()); status != POLLST_OK)
        return Fail("polling " + vNetAddrToText(request.address) + ": " + PollStatusText(status));
    return ExitStatus::Done;
}

ExitStatus Popup(const Invocation& invocation) {
    Request request;
    if (const std::string complaint = Parse(invocation, request); !complaint.empty())
        return invocation.BadUsage(complaint);
    POPBROKER descriptor;
    if (const std::string problem = Describe(request, descriptor); !problem.empty())
        return Fail(EscapeControls(problem));
    if (!OpenDisplay() || (!HasScreen() && !request.snapshot))
        return Fail("there is no screen to show a popup on; --snapshot FILE.png needs none");
    if (!Identify(descriptor))
        return Fail("no answer from " + vNetAddrToText(request.address));

    const LONG opened = OpenPopup(descriptor, 0, static_cast<WORD>(request.kind->kind));
    if (opened < 0) {
        return Fail("cannot open " + EscapeControls(request.name) + " for " +
                    vNetAddrToText(request.address) + ": " + ErrorText(PopupErrorOf(opened)));
    }
    const auto popupID = static_cast<SHORT>(LOWORD(opened));
    CounterFeed feed;
    if (descriptor.Has(kOptionApplData) && !feed.Start(popupID, descriptor))
        return Fail("cannot ask for the objects of " + EscapeControls(request.name));

    if (!request.snapshot) {
        const BoxesOnScreen boxes;
        RunUntil([] { return !FirstPopup(); });
        return ExitStatus::Done;
    }
    return TakeSnapshot(request, [&] {
        if (descriptor.Has(kOptionApplData))
            return feed.Progress();
        return SendMessage(FindWindow("", kPopupServerTitle),
                           RegisterWindowMessage(kPopupProgressMessage), popupID);
    });
}

const CommandRegistration kRegistration({
    .name = "popup",
    .synopsis = "trend|apptrend|grid|info ADDRESS NAME [OPTIONS]",
    .summary = "watch a device in a window",
    .help = "\n"
            "Opens a popup, and stays until it is closed. popups.md, among the documents,\n"
            "explains them.\n"
            "\n"
            "  trend      a chart over time; NAME is a definition file, such as IFTREND.INI\n"
            "  apptrend   the same for counters that the application (here this command)\n"
            "             gathers and pushes itself, such as IFPACKET.INI\n"
            "  grid       a table; NAME is a definition file, such as IFTABLE.INI\n"
            "  info       a list of values; NAME is a MIB group, such as System\n"
            "\n"
            "  --index N             the interface or other row (default 1; a table's first row)\n"
            "  --poll SECONDS        the polling interval (default 10; 1 with --demo or\n"
            "                        --snapshot)\n"
            "  --snapshot FILE.png   save the window after three polls and end; needs no screen\n"
            "\n"
            "The communities and the title come from DEVICES.INI, or else TARSIK.INI.\n",
    .run = Popup,
    .sampleArguments = {"trend"},
});

}  // namespace
}  // namespace marquent::cli
