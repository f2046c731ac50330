// The request engine, and mgmtwire beneath it.
#include "platform/framework/win_app.h"
#include "platform/system/text.h"
#include "swmgmt/tests/switch_test.h"
#include "testing/peers/net_snmp.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using simnet::Fault;
using testing::ElementsAre;
using testing::IsEmpty;

// ASN.1 tags, used as the type that ADDOBJECT is to expect. A 0 in that place accepts any type, as
// the first test shows with kSysName.
constexpr char kInteger = 2;
constexpr char kOctets = 4;
constexpr char kObjectId = 6;
// A name that ends in a dot gets the instance 0 from the engine, so this one asks for
// 1.3.6.1.2.1.1.5.0. Error boxes show the name as it was given.
constexpr const char* kSysName = "1.3.6.1.2.1.1.5.";

using Send = int(HWND, CSNMPCOMM*, void*, int, SNMPOBJECTSTRUCT*);

// One object with a text as its value.
struct TextObject {
    // One byte less than the array is offered, so the text stays terminated even when it fills its
    // room. The array is declared before list, and is therefore already zeroed when its address
    // goes to ADDOBJECT.
    explicit TextObject(const char* name, WORD minLength = 0, char expected = kOctets)
        : list(ADDOBJECT(nullptr, name, 0, text, sizeof(text) - 1, minLength, expected)) {}
    // Runs at the end of the full expression for a temporary, so the list is still valid during
    // the call that uses it. It also gets a null list, when ADDOBJECT refused the name.
    ~TextObject() { FREEOBJECTS(list); }

    int operator()(Send* send, CSNMPCOMM& session) { return send({}, &session, nullptr, 0, list); }

    char text[256] = {};
    SNMPOBJECTSTRUCT* list;
};

using Engine = SwitchTest;

// The sysName is "backbone", eight characters, with room for four. The fifth byte must keep its
// dash, which shows that nothing is written past the room and that no null is added, while
// valueLength still reports all eight.
TEST_F(Engine, StoresEachKindOfValueWithinItsRoom) {
    char name[6] = "-----";
    BYTE product[16] = {};
    WORD word = 0;
    SNMPOBJECTSTRUCT* list = ADDOBJECT(nullptr, kSysName, 0, name, 4, 0, 0);
    // Nine is also the exact length of the encoded identifier: 930 takes two bytes, 87 22, as 7 *
    // 128 + 34. ADDOBJECT returns the head of the list it was given.
    EXPECT_EQ(ADDOBJECT(list, "1.3.6.1.2.1.1.2.0", 0, product, sizeof(product), 9, kObjectId),
              list);
    EXPECT_EQ(ADDOBJECT(list, "1.3.6.1.4.1.930.2.1.2.6.", 0, &word, 2, 2, kInteger), list);

    ASSERT_EQ(SNMPGETIT({}, &*session, nullptr, 0, list), 1);
    EXPECT_STREQ(name, "back-");
    EXPECT_EQ(list->valueLength, 8);
    EXPECT_EQ(list->asnType, kOctets);
    EXPECT_STREQ(list->replyName.Get(), "1.3.6.1.2.1.1.5.0");
    EXPECT_TRUE(HasImage(product, "2b 06 01 04 01 8722 01 01"));
    EXPECT_EQ(word, 300);
    FREEOBJECTS(list);
}

// The contact, "operations", has 10 characters and the least allowed is 11, so the second of three
// objects fails. Its status carries the code, the first keeps 0, and the box names the second
// alone.
TEST_F(Engine, NamesTheObjectThatFailsItsCheckExceptInAWalk) {
    TextObject good(kSysName);
    char text[32];
    ADDOBJECT(good.list, "1.3.6.1.2.1.1.4.", 0, text, sizeof(text), 11, kOctets);
    ADDOBJECT(good.list, "1.3.6.1.2.1.1.6.", 0, text, sizeof(text), 1, kOctets);
    EXPECT_EQ(good(SNMPGETIT, *session), -22);
    EXPECT_EQ(good.list->status, 0);
    EXPECT_EQ(good.list->next.Get()->status, -22);
    EXPECT_EQ(boxes.at(0).flags, MB_TASKMODAL | MB_ICONERROR);
    EXPECT_THAT(TakeBoxes(),
                ElementsAre("SNMP Get Error - INVALID RESULTS (-22): 1.3.6.1.2.1.1.4."));

    // An answer of another type is the normal end of a walk, so the caller gets the code but the
    // user sees no box.
    EXPECT_EQ(TextObject(kSysName, 0, kInteger)(SNMPGETNEXTIT, *session), -22);
    EXPECT_THAT(TakeBoxes(), IsEmpty());
}

TEST_F(Engine, ReportsEachErrorStatus) {
    const char* const kCaptions[] = {"TOOBIG (-41)", "NOSUCHNAME (-42)", "BADVALUE (-43)",
                                     "READONLY (-44)", "(-45)"};
    // Status n becomes the result -40 - n. The fifth has no name in its caption, just its number.
    for (int status = 1; status <= 5; ++status) {
        // The status is captured by value because the change is applied later, when the answer
        // passes through the network.
        network.GetFaults().Alter(
            1, [status](snmp::Message& answer) { answer.errorStatus = snmp::ErrorStatus{status}; });
        EXPECT_EQ(TextObject(kSysName)(SNMPGETNEXTIT, *session), -40 - status);
        EXPECT_THAT(TakeBoxes(), ElementsAre(Format("SNMP GetNext Error - %s: %s",
                                                    kCaptions[status - 1], kSysName)));
    }
}

TEST_F(Engine, TriesAgainAfterEachTimeOutAndTakesOnlyItsOwnAnswer) {
    PREFS = {.timeout = 4, .retries = 2};
    // A lost answer, one with a foreign id and a truncated one are treated alike: the engine waits
    // out the 4 seconds, asks again and succeeds.
    for (const Fault fault : {Fault::Drop, Fault::WrongId, Fault::Truncate}) {
        network.GetFaults().Fail(1, fault);
        const Instant start = Now();
        EXPECT_EQ(TextObject(kSysName)(SNMPGETIT, *session), 1);
        EXPECT_EQ(Now() - start, 4s);
    }

    // The second copy of the sysName answer arrives when nobody waits for it. The request for the
    // contact that follows must not take it for its own.
    network.GetFaults().Fail(1, Fault::Duplicate);
    EXPECT_EQ(TextObject(kSysName)(SNMPGETIT, *session), 1);
    TextObject contact("1.3.6.1.2.1.1.4.");
    EXPECT_EQ(contact(SNMPGETIT, *session), 1);
    EXPECT_STREQ(contact.text, "operations");

    Switch().SetSilent(true);
    const Instant start = Now();
    EXPECT_EQ(contact(SNMPGETIT, *session), -33);
    // One attempt and two retries of 4 seconds each. Running out of time shows no box.
    EXPECT_EQ(Now() - start, 12s);
    EXPECT_THAT(TakeBoxes(), IsEmpty());
}

// The first three calls must fail before anything is sent: a name that is not numeric, an empty
// list and a name of 256 characters. The rest send a request and refuse the answer, one for a name
// that was not asked for, the other for a name that 50 more numbers make too long.
TEST_F(Engine, RefusesWhatItCannotSendOrTrust) {
    EXPECT_EQ(TextObject("1.3.six")(SNMPGETIT, *session), wireresult::kBadRequest);
    EXPECT_EQ(SNMPGETIT({}, &*session, nullptr, 0, nullptr), swresult::kBadArgument);
    EXPECT_EQ(TextObject(std::string(256, '1').c_str()).list, nullptr);
    EXPECT_THAT(network.Requests(), IsEmpty());

    network.GetFaults().Fail(1, Fault::WrongName);
    EXPECT_EQ(TextObject(kSysName)(SNMPGETIT, *session), wireresult::kBadAnswer);
    network.GetFaults().Alter(1, [](snmp::Message& answer) {
        answer.bindings[0].name.Append(std::vector<uint32_t>(50, 7));
    });
    EXPECT_EQ(TextObject(kSysName)(SNMPGETNEXTIT, *session), wireresult::kBufferOverflow);
}

// A community of 45 characters with "@bg0" comes to 49 and is sent; with "@bg10" it comes to 50
// and is refused. The first call ends in a time-out because nothing answers that community, and
// the single request recorded shows that the second call sent nothing.
TEST_F(Engine, AddsTheGroupToACommunityThatLeavesRoomForIt) {
    const auto ask = [](size_t length, int group) {
        CSNMPCOMM other(kAddress, std::string(length, 'r'), "w");
        return SNMPGETITWITHBRIDGEGROUPID({}, &other, nullptr, 0, TextObject(kSysName).list, group);
    };
    EXPECT_EQ(ask(45, 0), wireresult::kTimeout);
    EXPECT_EQ(ask(45, 10), swresult::kBadArgument);
    ASSERT_EQ(network.Requests().size(), 1U);
    EXPECT_EQ(network.Requests()[0].message.community, std::string(45, 'r') + "@bg0");
}

TEST_F(Engine, ReusesItsObjectsAndTakesAListBackWhenItRunsOut) {
    BYTE value = 0;
    const auto add = [&value](SNMPOBJECTSTRUCT* list) {
        return ADDOBJECT(list, kSysName, 0, &value, 1, 0, 0);
    };
    SNMPOBJECTSTRUCT* first = add(nullptr);
    SNMPOBJECTSTRUCT* second = add(first)->next.Get();

    // Takes selectors until no more can be had, so that the next ADDOBJECT must fail. A list is
    // used because its elements stay where they are while it grows.
    std::list<FarMapping<BYTE>> allSelectors;
    while (allSelectors.emplace_back(value).Pointer()) {
    }
    // The failing call frees the whole list it was given, so a caller must not go on using first.
    EXPECT_EQ(add(first), nullptr);
    allSelectors.clear();
    FREEOBJECTS(first);  // a second time does no harm

    // Freed objects come back in reverse order: first was released before second, so the new list
    // starts with second, then first. The third object has to be a new one.
    SNMPOBJECTSTRUCT* list = add(add(add(nullptr)));
    EXPECT_EQ(list, second);
    EXPECT_EQ(list->next.Get(), first);
    EXPECT_THAT(list->next.Get()->next.Get(),
                testing::AllOf(testing::Ne(first), testing::Ne(second)));
    FREEOBJECTS(list);
}

TEST_F(Engine, HasAnApplicationObjectNamedForTheLibrary) {
    const CWinApp* application = AfxGetApp();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->AppTitle(), "SWMGMT.DLL");
    EXPECT_EQ(application->GetDialogBkColor(), kDialogGrey);
}

TEST_F(Engine, TakesThisMachinesAddressFromTheSettings) {
    SetHostSetting("IP Host Address", "127.1.2.3");
    // The four bytes are in network order and are read here as a little-endian number, so 127 is
    // the lowest byte, 7F.
    EXPECT_EQ(GET_IP_ADDRESS(), 0x0302017FU);

    std::filesystem::create_directory("plat");
    WriteFile("plat\\tarsik.ini", "[Marquent]\nIP Host Address=127.4.5.6\n");
    // Once ProfileDir is set, the address in its tarsik.ini wins over the one set above. The
    // directory is found with or without a backslash at the end.
    for (const char* directory : {"P:\\PLAT", "P:\\PLAT\\"}) {
        SetSetting("win.ini", "KELDUN", "ProfileDir", directory);
        EXPECT_EQ(GET_IP_ADDRESS(), 0x0605047FU);
    }
}

// These tests talk to real processes, which the simulated network cannot reach, so they run in the
// real world and with a longer time-out.
class RealPeers : public NetworkTest {
protected:
    RealPeers() : NetworkTest(World::Real) { PREFS = {.timeout = 10, .retries = 2}; }
};

TEST_F(RealPeers, EngineReadsAndSetsTheSystemObjectsOfSnmpd) {
    // Both communities are limited to the system group, and only secret may write. A syslocation
    // given in the configuration makes snmpd treat that object as read-only, so the test sets the
    // contact instead.
    const Snmpd agent(
        "rocommunity public 127.0.0.0/8 .1.3.6.1.2.1.1\n"
        "rwcommunity secret 127.0.0.0/8 .1.3.6.1.2.1.1\nsyslocation cellar\n");
    SetHostSetting("SnmpPort", std::to_string(agent.Port()));
    CSNMPCOMM session("localhost", "public", "secret");

    TextObject location("1.3.6.1.2.1.1.5.");
    ASSERT_EQ(location(SNMPGETNEXTIT, session), 1);
    EXPECT_STREQ(location.text, "cellar");
    // The walk starts from 5.0, not from 5, so the next object is already the location.
    EXPECT_STREQ(location.list->replyName.Get(), "1.3.6.1.2.1.1.6.0");

    // The text is taken by value because ADDOBJECT wants a writable buffer. It has to live until
    // the list has been freed.
    const auto set = [&session](const char* name, std::string text) {
        SNMPOBJECTSTRUCT* list = ADDOBJECT(nullptr, name, kOctets, text.data(), text.size(), 0, 0);
        const int result = SNMPSETIT({}, &session, nullptr, 0, list);
        FREEOBJECTS(list);
        return result;
    };
    EXPECT_EQ(set("1.3.6.1.2.1.1.4.", "night shift"), 1);
    // Reads the value back with Net-SNMP's own tool, so that an error made alike in the engine's
    // Set and Get would still show.
    EXPECT_THAT(
        RunSnmpTool("snmpget", {"-c", "public", agent.Target(), "1.3.6.1.2.1.1.4.0"}).output,
        testing::HasSubstr("night shift"));
    TextObject contact("1.3.6.1.2.1.1.4.");
    ASSERT_EQ(contact(SNMPGETIT, session), 1);
    EXPECT_STREQ(contact.text, "night shift");
    // SNMPv1 agents answer a Set of an object that cannot be written with noSuchName, hence this
    // code and not readOnly.
    EXPECT_EQ(set("1.3.6.1.2.1.1.1.", "read-only"), wireresult::kNoSuchName);
}

TEST_F(RealPeers, CommandPrintsTheDemoSwitchAndFailsForAnotherDevice) {
    const std::string command = LibraryDirectory() / ".." / "bin" / "marquent";
    const ProcessResult inventory = ChildProcess({command, "--demo", "switch"}).Finish();
    EXPECT_EQ(inventory.status, 0);
    EXPECT_THAT(inventory.output, testing::StartsWith("field\tvalue\n"));
    // The line breaks at both ends make each text match a whole line of the output.
    for (const char* line :
         {"\nslot.2\tboard=50 class=1 ports=2 stateFlag=1\n", "\nsystem.name\tbackbone\n",
          "\nport.2.1\tmedium=token-ring admin=up group=2 vlan=163\n"})
        EXPECT_THAT(inventory.output, testing::HasSubstr(line));

    const ProcessResult other = ChildProcess({command, "--demo", "switch", "127.0.250.1"}).Finish();
    EXPECT_EQ(other.status, 1);
    EXPECT_THAT(other.output, testing::HasSubstr("cannot read the hardware of 127.0.250.1"));
}

}  // namespace
}  // namespace marquent
