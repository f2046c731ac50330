// Fuzzes the whole receive path: a datagram goes into a real bridge's socket, and from there
// through decoding, matching and copy-back into a request's block, or through the trap code.
//
// An input is three bytes and then datagrams:
//   the first byte picks the request that is in flight, or none: the datagrams are traps
//   the next two, unless they are zero, change one byte of its template
// A datagram that decodes is given the id of the request in flight, which no fuzzer could guess.
// With FUZZ_SEEDS set, the program writes a well-formed input for each request into that folder.
#include <cstdlib>

#include "host/codec/message.h"
#include "host/objhelp/objhelp.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"
#include "translator/tests/trap_table.h"
#include "translator/translator.h"

namespace marquent {
namespace {

using snmp::Oid;
using snmp::Value;
using Type = FieldType;

// A datagram that holds these three bytes itself is cut in two there.
constexpr std::string_view kSeparator = "\xFF\xFE\xFD";
constexpr size_t kInputHeader = 3;
// Whatever follows the fourth datagram of an input is ignored.
constexpr size_t kMaxDatagrams = 4;
// The bytes between a block's header and its values, where a template's row count, indexes and
// upper bounds have their places.
constexpr WORD kPrefixSize = 64;
constexpr WORD kCapacity = 100;
const Oid kBase{1, 3};

// One request together with what a good answer to it carries. Its position in the list serves as
// the first input byte, as the last part of its trap's enterprise and as the name of its seeds.
struct Scenario {
    TemplateBuilder layout;
    Oid instance;  // of a good answer
    Value value;
};

// Gives 11 value types by 2 kinds, 8 index types by 3 kinds and 2 packed walks: 22 + 24 + 2 = 48
// scenarios. First bytes 0 to 47 thus pick a request and 48 to 255 mean traps. A scenario put in
// anywhere but at the end shifts the meaning of inputs already collected.
std::vector<Scenario> MakeScenarios() {
    const std::pair<Type, Value> values[] = {{Type::Integer, Value::Integer(-3)},
                                             {Type::Counter, Value::Counter(7)},
                                             {Type::Octets, Value::Text("abc")},
                                             {Type::Text, Value::Text("abc")},
                                             {Type::Address, Value::IpAddress({1, 2})},
                                             {Type::OctetAddress, Value::Text("abcd")},
                                             {Type::Oid, Value::ObjectId(kBase)},
                                             {Type::CountedOid, Value::ObjectId(kBase)},
                                             {Type::CountedText, Value::Text("abc")},
                                             {Type::CountedLongOid, Value::ObjectId(kBase)},
                                             {Type::Opaque, Value::Opaque(BytesOfText("a"))}};
    const std::tuple<Type, WORD, Oid> indexes[] = {{Type::Integer, 2, {5}},
                                                   {Type::Octets, 2, {1, 2}},
                                                   {Type::Text, 16, {1, 2}},
                                                   {Type::Address, 11, {1, 2, 3, 4}},
                                                   {Type::Mac, 6, {1, 2, 3, 4, 5, 6}},
                                                   {Type::Oid, 2, {1, 2}},
                                                   {Type::CountedOctets, 4, {1, 9}},
                                                   {Type::ImpliedOctets, 4, {1, 9}}};

    std::vector<Scenario> scenarios;
    for (const auto& [type, value] : values) {
        const WORD width = value.IsNumeric() ? 2 : 24;
        for (const RequestKind kind : {RequestKind::Get, RequestKind::GetNext}) {
            TemplateBuilder layout(kind, kPrefixSize);
            layout.Scalar(kBase, type, {1, width})
                .Add({.kind = DescriptorKind::Length, .width = 1}, kBase);
            scenarios.push_back({layout, {0}, value});
        }
    }
    for (const auto& [type, width, instance] : indexes) {
        for (const RequestKind kind :
             {RequestKind::Walk, RequestKind::RangeWalk, RequestKind::Get}) {
            TemplateBuilder layout(kind, kPrefixSize);
            if (IsWalk(kind))
                layout.RowCount({0, 1}, 40);
            // The index lies at 2 and its bound at 32. The widest type here takes 16 bytes, so a
            // bound ends at 48 at the latest, within the prefix and within the bytes that Submit
            // fills.
            layout.Column(kBase, Type::Text, {0, 8})
                .Index(type, {2, width})
                .UpperBound(type, {32, width});
            scenarios.push_back(
                {layout.SameRow(kBase, Type::Octets, {8, 8}), instance, Value::Text("ab")});
        }
    }
    for (const RequestKind kind : {RequestKind::PackedWalk, RequestKind::PackedRangeWalk}) {
        TemplateBuilder layout(kind, kPrefixSize);
        layout.RowCount({0, 2}, 20, 7).Column(kBase, Type::Octets, {});
        layout.Index(Type::Integer, {2, 2}).UpperBound(Type::Integer, {32, 2});
        // The sub-fields take bytes 0-1, 2-5 and 6 of a row, which adds up to the 7 given to
        // RowCount. The last one reads from offset 13, the final byte of the 14-character value.
        layout.SubField(Type::PackedInteger, {0, 2}, 0, true)
            .SubField(Type::PackedAddress, {2, 4}, 2, false);
        scenarios.push_back({layout.SubField(Type::PackedBytes, {6, 1}, 13, false),
                             {9},
                             Value::Text("0123456789abcd")});
    }
    return scenarios;
}

// libFuzzer treats an abort as a finding and keeps the input. As the fault sink, it turns the
// faults reported there into findings too.
[[noreturn]] void Abort(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
}

// Lives through all inputs: the translator opens once, and Run feeds it one input after another.
// Each Run therefore has to end with no request in flight and nothing unread in the agent's
// socket.
class Harness {
public:
    Harness() {
        SetPlatformDirectory(m_directory.Path());
        // The memory network has to be in place before the agent opens its socket on it.
        SetNetwork(MakeMemoryNetwork());
        SetFaultSink(Abort);
        m_agent = CurrentNetwork().Open({{{127, 0, 1, 1}}, 161});
        // Each layout is also registered as a trap, under its own enterprise and with specific
        // number 1, the same pair that WriteSeeds puts into its trap messages.
        for (size_t i = 0; i < m_scenarios.size(); ++i)
            m_traps.Add(kBase + static_cast<uint32_t>(i), 1, m_scenarios[i].layout, 1);
        if (iXltrOpen(kThisModule, m_client.Handle(), "Fuzz", m_translator,
                      {.traps = 1, .trapRegistrations = m_traps.Finish()}) != 0)
            Abort("the translator did not open");
    }
    // Closes the translator while the client window and the sockets still exist, as members are
    // destroyed only after this body.
    ~Harness() { iXltrClose(); }

    void WriteSeeds(const std::string& folder) const {
        for (size_t i = 0; i < m_scenarios.size(); ++i) {
            const Scenario& scenario = m_scenarios[i];
            snmp::Message message{.trap = {kBase + static_cast<uint32_t>(i), {}, 6, 1}};
            const std::vector<BYTE> layout = scenario.layout.Build();
            // The number of bindings comes from the built template, so the answer has one for
            // every object that the request asks about.
            message.bindings.resize(ViewAs<TemplateHeader>(ConstBytes(layout))->bindingCount,
                                    {kBase + scenario.instance, scenario.value});
            for (const bool isTrap : {false, true}) {
                message.type = isTrap ? snmp::PduType::Trap : snmp::PduType::GetResponse;
                const std::string datagram(AsChars(snmp::Encode(message)));
                // 255 is beyond the last scenario and so means traps. The two zeros leave the
                // template unchanged.
                const std::string header{static_cast<char>(isTrap ? UINT8_MAX : i), 0, 0};
                // The datagram goes in twice, so that a seed also covers a repeat that comes after
                // the first has been handled.
                AppendToFile(Format("%s/%zu-%d", folder.c_str(), i, isTrap),
                             header + datagram + std::string(kSeparator) + datagram);
            }
        }
    }

    // Needs at least kInputHeader bytes. Whatever the datagrams hold, a submitted block must come
    // back exactly once, and none may come back when only traps were sent.
    void Run(ConstBytes input) {
        const bool hasRequest = input[0] < m_scenarios.size();
        m_responses = 0;
        if (hasRequest)
            Submit(m_scenarios[input[0]], input[1], input[2]);

        std::string_view rest = AsChars(input.subspan(kInputHeader));
        for (size_t n = 0; n < kMaxDatagrams && !rest.empty(); ++n) {
            const std::string_view datagram = rest.substr(0, rest.find(kSeparator));
            // The last datagram has no separator after it: with 2 bytes left the sum is 5, and
            // removing more than the view holds is undefined.
            rest.remove_prefix(std::min(rest.size(), datagram.size() + kSeparator.size()));
            Deliver(BytesOfText(datagram), hasRequest);
        }

        // A request that is still in flight must time out.
        for (int tick = 0; tick < 8 && hasRequest && m_responses == 0; ++tick) {
            // The timer message is sent by hand, so a timeout costs no real time. Eight ticks have
            // to be enough for the request to give up.
            SendMessage(m_translator, WM_TIMER, XLTR_TIMER_ID);
            RunPending();
        }
        // Empties the agent's socket, or the next input would take its request id from a leftover
        // of this one.
        TakeRequests();
        if (m_responses != (hasRequest ? 1 : 0))
            Abort("a block came back " + std::to_string(m_responses) + " times");
    }

private:
    // A change of 0 leaves the template whole whatever place is, though place also decides hasData
    // by being even or odd. Being one byte, place reaches no further than the first 256 bytes of a
    // template.
    void Submit(const Scenario& scenario, BYTE place, BYTE change) {
        std::vector<BYTE> layout = scenario.layout.Build();
        layout[place % layout.size()] ^= change;
        // The block's template is ours, as a requester's own is: the block that came back last
        // no longer needs its template.
        m_template = OwnedBlock::CopyOf(layout);
        const HGLOBAL serviceTemplate = m_template.Handle();
        // GHND clears the memory, so the prefix starts as zeros apart from the bounds filled in
        // below. The block comes back through OnMessage, which frees it.
        const LockedBlock block(hTrackAlloc(GHND, sizeof(XLTRREQUEST) + kPrefixSize + kCapacity));
        *block.As<XLTRREQUEST>() = {.layout = BlockLayout::Trap,
                                    .requester = m_client.Handle(),
                                    .templateHandle = serviceTemplate,
                                    .templateReference = serviceTemplate,
                                    .submitFlag = 1,
                                    .hasData = static_cast<WORD>(place % 2 == 0),
                                    .valueCapacity = kCapacity,
                                    .target = NETADDRESS::FromIp(m_agent->Local().address)};
        std::ranges::fill(block.Array<BYTE>(sizeof(XLTRREQUEST) + 32, 16), 200);  // upper bounds
        iXltrSubmit(block.Handle());
    }

    // Reads all that the bridge has sent and keeps the sender and id of the latest. Uses m_message
    // and m_buffer as working space, so their earlier contents are lost.
    void TakeRequests() {
        RunPending();
        while (const std::optional<ReceivedDatagram> request = m_agent->Receive(m_buffer)) {
            m_station = request->sender;
            if (snmp::Decode(ConstBytes(m_buffer).first(request->size), m_message))
                m_requestId = m_message.requestId;
        }
    }

    void Deliver(ConstBytes datagram, bool isAnswer) {
        // A walk sends a new request after an answer, so the id has to be fetched again before
        // each datagram.
        TakeRequests();
        // An answer that does not decode goes out byte for byte, which keeps the decoder's own
        // error paths in reach.
        if (isAnswer && snmp::Decode(datagram, m_message)) {
            m_message.requestId = m_requestId;
            // From here datagram points into m_buffer, which must not be received into again
            // before the Send.
            datagram = snmp::Encode(m_message, m_buffer);
        }
        m_agent->Send(isAnswer ? m_station : Endpoint{kLoopbackAddress, 162}, datagram);
        RunPending();
        RunPending();
    }

    LRESULT OnMessage(WORD message, LPARAM lParam) {
        m_responses += message == WM_XLTR_RESPONSE || message == WM_XLTR_TRAPSENT;
        // These messages carry a block's handle in the low word, and the block is now the client's
        // to free.
        if (message >= WM_USER)
            vFreeMIBSvcHandle(HGLOBAL(LOWORD(lParam)));
        return 0;
    }

    ScratchDirectory m_directory;
    VirtualClock m_clock{0};
    const std::vector<Scenario> m_scenarios = MakeScenarios();
    TrapTable m_traps;
    int m_responses = 0;
    // The block holds only the handle, so the template has to outlive the request in flight;
    // Submit replaces it only when the earlier request has been answered.
    OwnedBlock m_template;
    // The procedure captures this, so a Harness must not be moved; the optional below builds it in
    // place.
    OwnedWindow m_client{{.procedure = [this](HWND, WORD message, WPARAM, LPARAM l) {
        return OnMessage(message, l);
    }}};
    HWND m_translator{};
    std::unique_ptr<DatagramSocket> m_agent;
    Endpoint m_station;
    DWORD m_requestId = 0;
    snmp::Message m_message;
    // Twice the size, so that an encoded answer may also be longer than XLTR_RXBUF_SIZE.
    std::array<BYTE, 2 * XLTR_RXBUF_SIZE> m_buffer{};
};

// Empty until LLVMFuzzerInitialize fills it, so that nothing is opened during static
// initialisation.
std::optional<Harness> harness;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness.emplace();
    // Before the statics that it brought into being are destroyed.
    std::atexit([] { harness.reset(); });
    if (const char* folder = std::getenv("FUZZ_SEEDS"))
        harness->WriteSeeds(folder);
    return 0;
}

// Shorter inputs are passed over, because Run reads the first three bytes without a check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= kInputHeader)
        harness->Run({data, size});
    return 0;
}

}  // namespace marquent
