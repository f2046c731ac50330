/*
 * Turns user actions into a queue of conditions that the event loop polls. An action adds steps
 * that each start one outside program on the first call and count as done once that program has
 * been reaped, so the programs run one at a time, in the order queued. Steps do not block: a timer
 * asks the front one again every 5 ms, and the windows under test handle their events in between.
 * WaitUntil puts the caller's condition behind the other steps and turns the loop until the queue
 * is empty.
 */
#include "testing/display/real_user.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/graphics/screen.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;

constexpr Duration kPatience = 60s;
constexpr Duration kTurn = 5ms;

// The child does not outlive this process, however that ends.
pid_t Spawn(std::vector<std::string> command) {
    std::vector<char*> arguments;
    for (std::string& word : command)
        arguments.push_back(word.data());
    // execvp reads the array up to a null pointer.
    arguments.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::execvp(arguments[0], arguments.data());
        ::_exit(EXIT_FAILURE);
    }
    return child;
}

void Stop(pid_t child) {
    if (child > 0) {
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
    }
}

// Xvfb picks a free display number by itself, and tells it once it takes clients.
class XServer {
public:
    XServer() {
        int ends[2] = {};
        if (::pipe(ends) != 0)
            return;
        // The write end has no close-on-exec flag, so Xvfb inherits it under the very number that
        // its argument names.
        m_process = Spawn({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0",
                           "1280x900x24", "-nolisten", "tcp", "-noreset"});
        ::close(ends[1]);
        // Reads "99\n" as "99". This process must have closed its own write end by now: if Xvfb
        // ends early, the read then returns 0 and the number stays empty or cut short, instead of
        // blocking here for good.
        for (char digit = 0; ::read(ends[0], &digit, 1) == 1 && digit != '\n';)
            m_number += digit;
        ::close(ends[0]);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() { Stop(m_process); }

    const std::string& Number() const { return m_number; }

private:
    pid_t m_process = 0;
    std::string m_number;
};

// xdotool takes a window name as a regular expression. "Save (1)" becomes "^Save \(1\)$", which
// matches that title and no longer one.
std::string ExactPattern(std::string_view text) {
    std::string pattern = "^";
    for (const char character : text) {
        if (std::string_view("\\.[]()*+?{}|^$").find(character) != std::string_view::npos)
            pattern += '\\';
        pattern += character;
    }
    return pattern + "$";
}

}  // namespace

RealUser::RealUser() {
    if (CurrentDisplay())
        return;
    // Built on the first pass only and shared by later users in this process; its destructor stops
    // Xvfb at exit.
    static const XServer server;
    if (server.Number().empty()) {
        ADD_FAILURE() << "Xvfb did not start";
        return;
    }
    ::setenv("DISPLAY", (":" + server.Number()).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The variables are set first because Qt reads them as it starts.
    EXPECT_TRUE(OpenDisplay());
}

RealUser::~RealUser() {
    Stop(m_child);
}

void RealUser::Await(Condition condition) {
    m_steps.push_back(std::move(condition));
    // A turn that is already pending will reach the new step as well.
    if (!m_nextTurn.IsPending())
        m_nextTurn = ScheduledCall(kTurn, [this] { Advance(); });
}

void RealUser::Advance() {
    // Finished steps leave in one turn. The first that says no stays in front and holds back those
    // behind it.
    while (!m_steps.empty() && m_steps.front()())
        m_steps.pop_front();
    if (!m_steps.empty())
        m_nextTurn = ScheduledCall(kTurn, [this] { Advance(); });
}

void RealUser::Queue(std::vector<std::string> command) {
    Await([this, command = std::move(command)] {
        // The first call starts the program; later ones find the child set and only ask whether it
        // has ended.
        if (m_child == 0)
            m_child = Spawn(command);
        int status = 0;
        if (::waitpid(m_child, &status, WNOHANG) == 0)
            return false;
        // The raw wait status is 0 only after an exit with code 0, so death by a signal fails the
        // test too. The queue moves on in either case.
        EXPECT_EQ(status, 0) << Join(command, " ");
        m_child = 0;
        return true;
    });
}

void RealUser::Focus(std::string_view title) {
    // With --sync the search itself waits for a match, so this can be queued before the window
    // exists.
    Queue({"xdotool", "search", "--sync", "--onlyvisible", "--name", ExactPattern(title),
           "windowfocus", "--sync"});
}

void RealUser::MoveMouse(HWND window, CPoint point) {
    const CPoint onScreen = ClientToScreen(window, point);
    Queue({"xdotool", "mousemove", std::to_string(onScreen.x), std::to_string(onScreen.y)});
}

void RealUser::Click(HWND window, CPoint point, int button) {
    MoveMouse(window, point);
    Queue({"xdotool", "click", std::to_string(button)});
}

void RealUser::Drag(HWND window, CPoint from, CPoint to) {
    MoveMouse(window, from);
    Queue({"xdotool", "mousedown", "1"});
    MoveMouse(window, to);
    Queue({"xdotool", "mouseup", "1"});
}

void RealUser::Type(std::string_view text) {
    // The "--" ends the options, so a text that begins with a dash is typed and not parsed.
    Queue({"xdotool", "type", "--", std::string(text)});
}

void RealUser::Key(std::string_view keys) {
    // "ctrl+a BackSpace" becomes two steps, the second started after the first has ended.
    for (const std::string& key : SplitList(keys, " "))
        Queue({"xdotool", "key", key});
}

void RealUser::SaveScreen(const std::string& pngPath) {
    Queue({"import", "-window", "root", pngPath});
}

bool RealUser::WaitUntil(const Condition& condition) {
    Await(condition);
    // The time limit cannot end a modal loop that is stuck inside this one, but this can.
    const ScheduledCall giveUp(kPatience, [] {
        for (const HWND window : TopLevelWindows())
            DestroyWindow(window);
    });
    // If giveUp has fired, the windows were destroyed by force, and a condition that came true
    // through that does not count.
    const bool done = RunUntil([this] { return m_steps.empty(); }, kPatience) && giveUp.IsPending();
    // The condition may refer to the caller's locals, so it must not stay queued after the return.
    m_steps.clear();
    return done;
}

void RealScreenTest::SetUp() {
    if (!HasScreen())
        GTEST_SKIP() << "needs a process of its own";
}

}  // namespace marquent
