/*
 * Runs one read, write or remove job on a switch's Dovetap entries by handing it to the swpoll
 * server program. Swpoll checks the words of the command line and, for a change, has ReadInput
 * turn a file or standard input into a global group before any server is started. RunJob then adds
 * the stored access data, starts the server, books the job and runs the message loop until the job
 * leaves the Running state. The group belongs to this code until the booking succeeds and to
 * swpoll from then on.
 */
#include "swpoll/include/swpoll.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <iterator>

#include "cli/command.h"
#include "cli/dovetap_entries.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/stored_access.h"
#include "platform/system/files.h"
#include "platform/system/message_box.h"
#include "platform/system/text.h"

namespace marquent::cli {
namespace {

// The help text at the end spells this name out again, so the two must change together.
constexpr const char* kLoginVariable = "MARQUENT_LOGIN";

// Matches whole words in lower case only; anything else gives no kind, which Swpoll answers with
// the usage message.
std::optional<JobKind> KindOf(std::string_view word) {
    if (word == "read")
        return JobKind::Read;
    if (word == "write")
        return JobKind::Write;
    return word == "remove" ? std::optional(JobKind::Remove) : std::nullopt;
}

// Words the reason for a job that left no readable result. A status without a case of its own,
// Running included, gets the default text.
std::string Explain(JobStatus status) {
    switch (status) {
    case JobStatus::WriteFailed:
        return "an entry does not suit the switch, or it refused a change or did not answer";
    case JobStatus::ReadFailed:
        return "its tables could not be read";
    case JobStatus::NoDefinition:
        return "it was not identified, or SWPOLL.INI has no definition for its kind";
    case JobStatus::LoginRefused:
        return Format("the login was refused (the text comes from %s or the prompt)",
                      kLoginVariable);
    default:
        return "the job was broken off";
    }
}

std::string LoginText() {
    const char* text = std::getenv(kLoginVariable);
    // The variable wins even when it is set but empty. The prompt appears only if stderr is a
    // terminal, so an unattended run goes on with an empty text instead of hanging.
    if (!text && ::isatty(STDERR_FILENO)) {
        const SignalsEndProcess whileWaiting;
        // getpass talks to the terminal itself where there is one, so it still works after the
        // entries have used up standard input. It can return null, which the last line turns into
        // an empty text.
        text = ::getpass("Login text (none for a Zephyr switch): ");
    }
    return text ? text : "";
}

std::optional<std::string> ReadEntryText(const std::optional<std::string>& file) {
    if (file)
        return ReadFile(*file);
    const SignalsEndProcess whileWaiting;
    return std::string(std::istreambuf_iterator<char>(std::cin), {});
}

// The handle is empty after an error has been printed.
OwnedDtGroup ReadInput(const std::optional<std::string>& file) {
    // The comma expression prints the reason and then yields an empty group, which is how callers
    // learn of the failure.
    const auto refuse = [](const std::string& why) { return PrintError(why), OwnedDtGroup(); };
    const std::string name = file.value_or("standard input");
    const std::optional<std::string> text = ReadEntryText(file);
    if (!text)
        return refuse("cannot read " + name);
    DtGroupContents input;
    // The entries are parsed before the login is asked for, so nobody types a login for a file
    // that is then refused. An empty complaint means success.
    if (const std::string complaint = ParseDovetapEntries(*text, input.entries); !complaint.empty())
        return refuse(name + ", " + complaint);
    input.login = LoginText();
    // A text as long as the field would leave no room for its closing NUL, hence >= here and one
    // less in the message.
    if (input.login.size() >= sizeof DtGroupHeader::login)
        return refuse(Format("the login text is longer than %zu characters",
                             sizeof DtGroupHeader::login - 1));
    OwnedDtGroup group = MakeDtGroup(input, input.entries.size());
    return group.Handle() ? std::move(group) : refuse(name + " has too many entries");
}

// Needs request.address to be set already. False means that a community did not fit its field in
// the request.
bool FillFromStore(SwitchJobRequest& request) {
    const StoredAccess access = StoredAccessOf(request.address);
    request.timeOut = access.timeOut;
    return CopyText(request.readCommunity, access.readCommunity) &&
           CopyText(request.writeCommunity, access.writeCommunity);
}

// An empty input marks a read. The request is a copy, so filling it in does not touch the
// caller's.
ExitStatus RunJob(SwitchJobRequest request, OwnedDtGroup input) {
    const std::string address = vNetAddrToText(request.address);
    if (!FillFromStore(request))
        return Fail(address + ": a community is too long for swpoll");
    const ExecResult server = StartServer(swpoll::kProgram, {});
    if (!server)
        return ExitStatus::Failed;
    request.input = input.Handle();
    const int job = BookSwitchJob(request);
    // Input is still owned here, so a refused job frees the group on return; releasing it before
    // this test would leak it.
    if (job < 0)
        return Fail(address + ": swpoll did not take the job");
    std::ignore = input.Release();

    // swpoll says in a box what it had to leave out, such as a row that the switch did not give
    // whole: the job still ends well, with the rest.
    size_t boxes = 0;
    // Declared ahead of the lambda, which captures it by reference and needs the earlier handler
    // that the call below returns.
    MessageBoxHandler usual;
    usual = SetMessageBoxHandler([&](const MessageBoxRequest& box) {
        ++boxes;
        return usual ? usual(box) : PrintMessageBox(box);
    });
    RunServerUntil(server.task, [&] { return SwitchJobStatus(job) != JobStatus::Running; });
    // The handler refers to locals of this function, so it has to be taken out before any return
    // below.
    SetMessageBoxHandler(usual);
    const JobStatus status = SwitchJobStatus(job);
    // The temporary from TakeSwitchJob lives until the end of this statement, long enough for the
    // entries to be copied out. Success is judged by this result, not by the status.
    const std::optional<DtGroupContents> result = ReadDtGroup(TakeSwitchJob(job).Handle());
    if (!result)
        return Fail(Format("%s: %s (status %d)", address.c_str(), Explain(status).c_str(),
                           static_cast<int>(status)));
    // The handle is only compared with null here, to tell a read from a change; the memory behind
    // it is swpoll's by now.
    if (!request.input)
        PrintDovetapEntries(result->entries);
    // Whatever was read has been printed by now, but the exit status still tells a script that it
    // is incomplete.
    if (boxes > 0)
        return Fail(address + ": the job is not whole, as said above");
    return ExitStatus::Done;
}

ExitStatus Swpoll(const Invocation& invocation) {
    std::vector<std::string> words = invocation.arguments;
    // Taken out first, so that the option may stand anywhere: "--finish write ADDRESS" leaves
    // "write" as word 0.
    const bool finish = std::erase(words, "--finish") > 0;
    const std::optional<JobKind> kind = words.empty() ? std::nullopt : KindOf(words[0]);
    // On the demo network a job may be named without a switch: it goes to the sample one.
    if (invocation.demo && kind && words.size() == 1)
        words.push_back(invocation.command.sampleArguments.at(1));
    if (!kind || words.size() < 2 || words.size() > (kind == JobKind::Read ? 2 : 3))
        return invocation.BadUsage("read takes an address; write and remove an address and a file");
    SwitchJobRequest request{
        static_cast<WORD>(static_cast<WORD>(*kind) | (finish ? kJobFinalStep : 0))};
    if (!iTextToNetAddr(request.address, words[1]))
        return invocation.BadUsage(EscapeControls(words[1]) + " is not an address");
    if (kind == JobKind::Read)
        return RunJob(request, OwnedDtGroup());

    OwnedDtGroup input = ReadInput(words.size() > 2 ? std::optional(words[2]) : std::nullopt);
    return input.Handle() ? RunJob(request, std::move(input)) : ExitStatus::Failed;
}

// Swpoll uses the second sample argument as the demo address, so that place must keep holding an
// address.
const CommandRegistration kRegistration({
    .name = "swpoll",
    .synopsis = "read|write|remove ADDRESS [FILE] [--finish]",
    .summary = "read or change the traffic-steering (Dovetap) entries of a switch",
    .help = "\n"
            "read prints the entries. write adds, and remove takes away, those of FILE or of\n"
            "standard input, in the same form: an entry to a line, with tabs between the cells.\n"
            "\n"
            "  index     the entry's number; a Zephyr switch numbers new ones itself\n"
            "  type      port-mirror, inter-port, port-bcast, port-mcast, port-bcast-mcast,\n"
            "            inter-station, station-ports, station-to-ports, ports-to-station; on a\n"
            "            Zephyr switch also intra-VLAN-port-port, inter-VLAN, vlan-mirror\n"
            "  state     enabled or disabled\n"
            "  monitor   where the copies go: SLOT/PORT or UNIT/SLOT/PORT\n"
            "  ports, stations (MAC or MAC@SLOT/PORT), vlans: comma-separated lists\n"
            "\n"
            "remove needs only the index and the type.\n"
            "\n"
            "  --finish  then save the configuration (Vandrel), or switch Dovetap on (Zephyr)\n"
            "\n"
            "The communities come from DEVICES.INI. A Vandrel switch wants a login text before a\n"
            "change: it is taken from MARQUENT_LOGIN, or asked for.\n",
    .run = Swpoll,
    .sampleArguments = {"read", "127.0.80.1"},
});

}  // namespace
}  // namespace marquent::cli
