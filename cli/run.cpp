#include <list>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/run_socket.h"
#include "cli/session.h"
#include "platform/system/files.h"
#include "platform/system/message.h"
#include "platform/system/message_box.h"
#include "platform/system/text.h"

namespace marquent::cli {
namespace {

using namespace std::chrono_literals;
using Words = std::vector<std::string>;

// A host may be just starting or ending, and then neither takes a guest nor leaves its place.
constexpr int kAttempts = 30;
constexpr Duration kPause = 100ms;

// The first word of a host's answer. The others are complaints.
constexpr std::string_view kDone = "done";
constexpr std::string_view kFailed = "failed";

// Another `marquent run`, whose program runs in this process.
class Guest {
public:
    explicit Guest(Descriptor connection)
        : m_connection(std::move(connection)), m_watch(m_connection.Get(), [this] { Start(); }) {}

    // Once its program has ended the guest is told, and has nothing more to wait for.
    bool TryToDismiss() const {
        if (m_answer.empty() || IsTaskRunning(m_task))
            return false;
        SendWords(m_connection, m_answer);
        return true;
    }

private:
    void Start() {
        m_watch.Cancel();
        const Words words = ReceiveWords(m_connection).value_or(Words{""});
        const bool isSecondInstance = FindTask(words.front()) != 0;
        Words complaints;
        const MessageBoxHandler usual = SetMessageBoxHandler([&](const MessageBoxRequest& box) {
            complaints.push_back(box.caption + ": " + Join(SplitList(box.text, "\r\n"), " "));
            return SafeAnswer(box.flags);
        });
        const ExecResult result =
            WinExec(words.front(), Join(std::span(words).subspan(1), " "), SW_SHOWMINNOACTIVE);
        SetMessageBoxHandler(usual);

        // A daemon's second instance hands its command line over and ends without a word, or
        // says why the running one did not take it; the running one goes on either way.
        const bool declinedBySecond = result.status == ExecStatus::Declined && isSecondInstance;
        const bool handedOver = declinedBySecond && complaints.empty();
        if (!result && !declinedBySecond)
            complaints.push_back(WhyNotStarted(words.front(), result, !complaints.empty()));
        m_task = result.task;
        m_answer = {std::string(result || handedOver ? kDone : kFailed)};
        m_answer.insert(m_answer.end(), complaints.begin(), complaints.end());
    }

    Descriptor m_connection;
    DescriptorWatch m_watch;
    HTASK m_task{};
    Words m_answer;
};

ExitStatus RunAsHost(const RunSocket& socket, const Words& words) {
    const ProgressLine progress;
    if (!StartServer(words.front(), {words.begin() + 1, words.end()}))
        return ExitStatus::Failed;
    std::list<Guest> guests;
    const DescriptorWatch watch(socket.Listener(), [&] {
        if (Descriptor connection = socket.Accept())
            guests.emplace_back(std::move(connection));
    });
    RunUntil([&] {
        guests.remove_if([](const Guest& guest) { return guest.TryToDismiss(); });
        return RunningTasks().empty();
    });
    return ExitStatus::Done;
}

ExitStatus RunAsGuest(const Descriptor& connection, const Words& words) {
    if (!SendWords(connection, words))
        return Fail("cannot hand the command line to the marquent that is running");
    bool answered = false;
    const DescriptorWatch watch(connection.Get(), [&] { answered = true; });
    WaitForIo([&] { return answered || Interrupted(); }, kForever);
    if (!answered)
        return Fail(words.front() + " goes on inside the marquent that was running first");

    const std::optional<Words> answer = ReceiveWords(connection);
    if (!answer)
        return Fail("the marquent that was running has gone without an answer");
    for (const std::string& complaint : std::span(*answer).subspan(1))
        PrintError(EscapeControls(complaint));
    return answer->front() == kDone ? ExitStatus::Done : ExitStatus::Failed;
}

ExitStatus Run(const Invocation& invocation) {
    const Words& words = invocation.arguments;
    if (words.empty() || words.front().starts_with('-'))
        return invocation.BadUsage("which program?");
    if (!CheckSwitches({words.begin() + 1, words.end()}))
        return ExitStatus::BadUsage;

    RunSocket socket(PlatformDirectory());
    for (int attempt = 0; attempt < kAttempts && !Interrupted(); ++attempt) {
        if (socket.BecomeHost())
            return RunAsHost(socket, words);
        if (const Descriptor connection = socket.Connect())
            return RunAsGuest(connection, words);
        WaitForIo(Interrupted, kPause);
    }
    return Fail("cannot make or reach the socket in " + PlatformDirectory().string());
}

const CommandRegistration kRegistration({
    .name = "run",
    .synopsis = "PROGRAM [SWITCH...]",
    .summary = "start a server with no client, and stay until it ends",
    .help =
        "PROGRAM is routescan, meshmap, hubscan, probewatch or swpoll, and the switches are its\n"
        "own. With no client, what it finds goes only to its log or trace.\n"
        "\n"
        "A second `run` on the same platform directory is started inside the first, so that the\n"
        "two programs can reach each other. SIGINT or SIGTERM to the first closes them all.\n",
    .run = Run,
    .sampleArguments = {"routescan", "-fSITE.INI"},
});

}  // namespace
}  // namespace marquent::cli
