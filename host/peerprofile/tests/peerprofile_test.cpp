// The agent object's tests cover the usual road; these are the ones it cannot show.
#include "host/peerprofile/peerprofile.h"

#include <fcntl.h>
#include <unistd.h>

#include "host/objgate/profiles.h"
#include "platform/system/descriptor.h"
#include "platform/system/memory.h"
#include "testing/network_test.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;

// Runs the queries through the library's exported entries against one device that has both
// objects.
class PeerProfile : public NetworkTest {
protected:
    explicit PeerProfile(World world = World::Simulated) : NetworkTest(world) {
        network.Load("device 127.0.1.1\n mib2.1.1.0 string \"box\"\n mib2.1.2.0 oid 1.3.9\nend");
    }

    int Start(std::string_view requester) {
        // No requester window is given, so these queries cannot end as orphaned.
        const AGENTPROFILEREQ request{.target = NETADDRESS::FromIp({{127, 0, 1, 1}})};
        // The block is freed at the end of this statement, while the query is still running; the
        // entry must have copied it.
        return GetProcAddress<RequestProfileInfoEntry>(library.Handle(), "iRequestProfileInfo")(
            requester, OwnedBlock::CopyOf(BytesOf(request)).Handle());
    }

    // As in a profile wait, no window message is delivered meanwhile.
    int Finish(int query) {
        const auto poll = GetProcAddress<GetProfileInfoEntry>(library.Handle(), "iGetProfileInfo");
        HGLOBAL block{};
        int status = kProfilePending;
        WaitForIo(
            [&] {
                // Once the status is known, poll must not be called again: the query is forgotten
                // by then, and the answer would be kProfileFailed.
                return status != kProfilePending ||
                       (status = poll(query, block)) != kProfilePending;
            },
            60s);
        const OwnedBlock result(block);
        // Without a block, `record` keeps what it had. The record starts behind the four bytes of
        // the header.
        if (result)
            record = *result.Lock().As<ProfileRecord>(sizeof(ProfileResultHeader));
        return status;
    }

    LoadedLibrary library{kPeerProfileLibrary};
    ProfileRecord record;
};

TEST_F(PeerProfile, AnAnswerWithAnotherIdDoesNotCount) {
    int answers = 0;
    network.DeviceAt("127.0.1.1").OnAnswer([&](const snmp::Message&, snmp::Message& answer) {
        // The comparison adds 1 to the id of the first two answers and 0 to the third, so only the
        // last attempt succeeds.
        answer.requestId += ++answers < 3;
        return true;
    });
    EXPECT_EQ(Finish(Start("one")), 0);
    EXPECT_EQ(answers, 3);
    // Adding 0 makes a plain value, since the macro takes references and a packed field cannot be
    // bound to one.
    EXPECT_EQ(record.ids.ulAgentDBID + 0, DatabaseIdOf("GENERIC:1.0"));
}

TEST_F(PeerProfile, ARequestersNewQueryCancelsOnlyItsOwnOldOne) {
    const int first = Start("one");
    const int other = Start("two");
    const int second = Start("one");
    EXPECT_EQ(Finish(first), kProfileCancelled);
    EXPECT_EQ(Finish(other), 0);
    EXPECT_EQ(Finish(second), 0);
    // The first Finish has collected this query, so its number is no longer known.
    EXPECT_EQ(Finish(second), kProfileFailed);
}

class PeerProfileOnALine : public PeerProfile {
protected:
    PeerProfileOnALine() : PeerProfile(World::Real) {}
};

// The line's framing: these two bytes travel as an escape and a stand-in.
constexpr char kEnd = '\xC0';
// The order matters when sending: C0 becomes DB DC, and replacing DB afterwards would spoil that
// to DB DD DC.
const std::pair<std::string, std::string> kEscapes[] = {{"\xDB", "\xDB\xDD"}, {"\xC0", "\xDB\xDC"}};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Going on behind the replacement is needed, as DB DD contains DB again and the search would
    // not end.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(PeerProfileOnALine, AnOutOfBandAgentIsAskedThere) {
    const Descriptor far(posix_openpt(O_RDWR | O_NOCTTY));
    grantpt(far.Get());
    unlockpt(far.Get());
    // The test keeps the far end of a pseudo-terminal and gives the host the near one. Both
    // settings must stand before Start, which opens the link at once.
    SetHostSetting("AsyncDevice", ptsname(far.Get()));
    SetHostSetting("AsyncTargets", "127.0.1.1");
    const int query = Start("one");

    std::string frame;
    const DescriptorWatch agent(far.Get(), [&] {
        char byte = kEnd;
        if (read(far.Get(), &byte, 1) == 1 && byte != kEnd) {
            frame += byte;
            return;
        }
        // An end byte closes the frame. An empty frame does not decode and is passed over.
        std::string bytes = std::exchange(frame, {});
        // Undone in reverse order. DB DD DC stands for DB and DC; with DB DD replaced first, the
        // DB DC left over would be taken for C0.
        for (const auto& escape : {kEscapes[1], kEscapes[0]})
            bytes = Replaced(bytes, escape.second, escape.first);
        const std::optional<snmp::Message> request = snmp::Decode(BytesOfText(bytes));
        if (!request)
            return;
        bytes = AsChars(snmp::Encode(*network.DeviceAt("127.0.1.1").Answer(*request)));
        for (const auto& escape : kEscapes)
            bytes = Replaced(bytes, escape.first, escape.second);
        far.WriteAll(bytes + kEnd);
    });
    EXPECT_EQ(Finish(query), 0);
    EXPECT_STREQ(record.description, "box");
    // The device's answer was made here and sent over the line, so the network must have seen no
    // request.
    EXPECT_TRUE(network.Requests().empty());
}

}  // namespace
}  // namespace marquent
