#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "platform/system/memory.h"
#include "testing/network_test.h"

namespace marquent::simnet {
namespace {

using namespace std::chrono_literals;
using snmp::Message;
using snmp::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ServingTest : public NetworkTest {
protected:
    ServingTest() {
        network.Load("device 127.0.1.1 127.0.2.1\n 1.3.1 integer 1\n 1.3.2 integer 2\n end");
    }

    void Send(DWORD id, std::string_view address = "127.0.1.1") {
        const Message request{.type = snmp::PduType::GetNextRequest,
                              .requestId = id,
                              .bindings = {{{1, 3}, {}}, {{1, 3, 1}, {}}}};
        socket->Send({*Ipv4Address::Parse(address), network.Port()}, snmp::Encode(request));
    }

    // What arrives within the time, as "id status name=value ...".
    std::vector<std::string> Arrivals(Duration time = 1s) {
        RunFor(time);
        std::vector<std::string> lines;
        std::array<BYTE, 2048> buffer{};
        while (const auto received = socket->Receive(buffer)) {
            const auto answer = snmp::Decode({buffer.data(), received->size});
            lines.push_back(answer ? Summary(*answer) : "garbage");
        }
        return lines;
    }

    static std::string Summary(const Message& answer) {
        std::ostringstream line;
        line << answer.requestId << ' ' << static_cast<int>(answer.errorStatus);
        for (const auto& [name, value] : answer.bindings)
            line << ' ' << name << '='
                 << (value.IsNumeric() ? std::to_string(value.Number()) : "?");
        return line.str();
    }

    std::unique_ptr<DatagramSocket> socket = CurrentNetwork().Open({});
};

TEST_F(ServingTest, ADeviceAnswersOnEachAddressAfterItsDelayAndIsRecorded) {
    network.Extend("127.0.1.1", "delay 300");
    network.Load("device 127.0.3.1\n silent\n end");
    Send(1);
    Send(2, "127.0.2.1");
    Send(3, "127.0.3.1");
    socket->Send({{{127, 0, 1, 1}}, network.Port()}, BytesOfText("noise"));
    EXPECT_THAT(Arrivals(299ms), IsEmpty());
    EXPECT_THAT(Arrivals(2ms),
                ::testing::UnorderedElementsAre("1 0 1.3.1=1 1.3.2=2", "2 0 1.3.1=1 1.3.2=2"));
    EXPECT_EQ(network.Requests().size(), 3U);
    EXPECT_EQ(network.RequestsTo("127.0.3.1").at(0).message.requestId, 3U);
}

TEST_F(ServingTest, AFaultStrikesOnlyTheAnswerThatItNames) {
    const std::pair<Fault, std::vector<std::string>> cases[] = {
        {Fault::Drop, {}},
        {Fault::Duplicate, {"2 0 1.3.1=1 1.3.2=2", "2 0 1.3.1=1 1.3.2=2"}},
        {Fault::Truncate, {"garbage"}},
        {Fault::WrongId, {"4294967293 0 1.3.1=1 1.3.2=2"}},
        {Fault::GenErr, {"2 5 1.3=? 1.3.1=?"}},
        {Fault::NoSuchName, {"2 2 1.3=? 1.3.1=?"}},
        {Fault::NoBindings, {"2 0"}},
        {Fault::MissingBinding, {"2 0 1.3.1=1"}},
        {Fault::ExtraBinding, {"2 0 1.3.1=1 1.3.2=2 1.3.2=2"}},
        {Fault::WrongType, {"2 0 1.3.1=1 1.3.2=?"}},
        {Fault::WrongName, {"2 0 1.3.1=1 2.999.1=2"}},
        {Fault::NotAdvancing, {"2 0 1.3=1 1.3.1=2"}},
    };
    for (auto [fault, expected] : cases) {
        network.GetFaults().Fail(2, fault);
        for (DWORD id = 1; id <= 3; ++id)
            Send(id);
        expected.insert(expected.begin(), "1 0 1.3.1=1 1.3.2=2");
        expected.push_back("3 0 1.3.1=1 1.3.2=2");
        EXPECT_EQ(Arrivals(), expected) << ToString(fault);
    }

    network.GetFaults().Delay(1, 50ms);
    network.GetFaults().Alter(2, [](Message& answer) { answer.bindings.clear(); });
    network.GetFaults().Fail(3, Fault::Outage);
    for (DWORD id = 1; id <= 4; ++id)
        Send(id);
    EXPECT_THAT(Arrivals(), ElementsAre("2 0", "1 0 1.3.1=1 1.3.2=2"));
}

TEST_F(ServingTest, WeatherLosesDoublesAndReordersTheSameWayForOneSeed) {
    const auto history = [&](uint32_t seed) {
        network.GetFaults().SetWeather(
            {.lost = 0.2, .doubled = 0.1, .reordered = 0.2, .seed = seed});
        for (DWORD id = 100; id < 300; ++id)
            Send(id);
        return Arrivals();
    };
    const auto first = history(1);
    const std::set<std::string> distinct(first.begin(), first.end());
    EXPECT_NEAR(distinct.size(), 160, 20);
    EXPECT_NEAR(first.size() - distinct.size(), 16, 12);
    EXPECT_FALSE(std::ranges::is_sorted(first));
    EXPECT_EQ(history(1), first);
    EXPECT_NE(history(2), first);
}

TEST_F(ServingTest, ASweepFailsEachAnswerAndAllocationOnceAndEndsWithACleanRun) {
    std::vector<std::string> outcomes;
    SweepFailures(
        [&](const SweepRun& run) {
            std::string outcome;
            for (DWORD id = 1; id <= 2; ++id) {
                const OwnedBlock block(GlobalAlloc(GHND, 1));
                Send(id);
                outcome += Arrivals().empty() ? 'a' : block ? '.' : 'm';
            }
            EXPECT_EQ(run.metFault(), outcome != "..");
            outcomes.push_back(outcome);
        },
        {Fault::Drop, Fault::Outage});
    EXPECT_THAT(outcomes, ElementsAre("a.", ".a", "..", "aa", ".a", "..", "m.", ".m", ".."));
}

TEST_F(ServingTest, ASweepFindsABlockLeftOnAnErrorPath) {
    OwnedBlock leaked;
    const auto scenario = [&](const SweepRun&) {
        OwnedBlock first(GlobalAlloc(GHND, 1));
        if (first && !OwnedBlock(GlobalAlloc(GHND, 1)))
            leaked = std::move(first);
    };
    EXPECT_NONFATAL_FAILURE(SweepAllocations(scenario), "serving_test.cpp");
}

}  // namespace
}  // namespace marquent::simnet
