#pragma once

#include <gmock/gmock.h>

#include "swmgmt/include/swmgmt.h"
#include "testing/network_test.h"

namespace marquent {

using Lines = std::vector<std::string>;

// Writes bytes into a record without the help of its type. The words of `image`:
//     0a1f   bytes          'text'   its characters      #7   a 32-bit number
//     @12    go to offset   P010203  the switch's ATM prefix and these three bytes
void Patch(Bytes record, std::string_view image);

// Whether the record is all zeros but for what `image` says.
testing::AssertionResult HasImage(ConstBytes record, std::string_view image);
testing::AssertionResult SameBytes(ConstBytes actual, ConstBytes expected);

// The demo's switch, and a session with it.
class SwitchTest : public NetworkTest {
protected:
    static constexpr const char* kAddress = "127.0.10.1";

    explicit SwitchTest(World world = World::Simulated);
    ~SwitchTest() override;

    // A switch as described, and a session that knows nothing of it.
    void Restart();
    void NewSession();
    void Extend(std::string_view text) { network.Extend(kAddress, text); }
    void Wait(Duration time);

    template <typename Record, typename... Arguments>
    int Call(int (*operation)(HWND, CSNMPCOMM*, Record*, Arguments...), Record& record,
             std::type_identity_t<Arguments>... arguments) {
        return operation({}, &*session, &record, arguments...);
    }

    // Expects success, and forgets the requests.
    template <typename Record, typename... Arguments>
    Record Read(int (*get)(HWND, CSNMPCOMM*, Record*, Arguments...),
                std::type_identity_t<Arguments>... arguments) {
        Record record{};
        EXPECT_EQ(Call(get, record, arguments...), swresult::kOk);
        network.ClearRequests();
        return record;
    }
    HARDWAREINFO Identify() { return Read(GETHARDWAREINFO); }

    // Takes the SETs since the last call, one a line: "bg1 swVlan[2.7] 3=1 8=2". A table is named
    // again when it or the instance changes. Bytes are written as for Patch.
    Lines TakeSets();
    // Each box as "caption: text".
    Lines TakeBoxes();

    // The switch refuses every SET of this object with genErr, for as long as `refusing` holds.
    void Refuse(const simnet::ObjectName& name);
    bool refusing = true;

    simnet::Device& Switch() { return network.DeviceAt(kAddress); }

    std::optional<CSNMPCOMM> session;

private:
    void LinkTables();
    void LinkStations();
    std::string Describe(const snmp::Message& request) const;

    std::map<snmp::Oid, std::string> m_tableNames;
};

}  // namespace marquent
