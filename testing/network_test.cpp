/*
 * Repeats a scenario while one injected fault moves along, from the first network answer or
 * allocation to the last. SweepAnswers and SweepAllocations supply the function that arms the
 * fault for a given position, and Sweep holds the loop, the clean-up and the checks for leaks. A
 * run whose fault is not met ends the sweep.
 */
#include "testing/network_test.h"

#include "host/transport/station.h"
#include "platform/system/memory.h"

namespace marquent {
namespace {

// A scenario that meets more faults than this is taken never to end.
constexpr size_t kMaxRuns = 20000;

}  // namespace

NetworkTest::NetworkTest(World world) : PlatformTest(world) {
    // The port that Serve returns goes into the settings, since with port 0 the system picks one.
    const std::string port =
        std::to_string(network.Serve(world == World::Real ? 0 : bridge::kIp.agentPort));
    SetHostSetting(bridge::kIp.agentPortKey, port);
    SetHostSetting(bridge::kIpx.agentPortKey, port);
}

void NetworkTest::SweepFailures(const Scenario& scenario,
                                const std::vector<simnet::Fault>& faults) {
    for (const simnet::Fault fault : faults)
        SweepAnswers(scenario, fault);
    SweepAllocations(scenario);
}

size_t NetworkTest::SweepAnswers(const Scenario& scenario, simnet::Fault fault) {
    simnet::Faults& faults = network.GetFaults();
    return Sweep(scenario, [&](size_t n) {
        faults.Fail(n, fault);
        // The count is noted as the run is armed, so a rise means that this run's fault has
        // struck.
        return SweepRun{"answer " + std::to_string(n) + ": " + std::string(ToString(fault)),
                        [&faults, before = faults.Met()] { return faults.Met() > before; }};
    });
}

size_t NetworkTest::SweepAllocations(const Scenario& scenario) {
    return Sweep(scenario, [](size_t n) {
        FailAllocation(n);
        return SweepRun{"allocation " + std::to_string(n),
                        [] { return !AllocationFailureIsPending(); }};
    });
}

size_t NetworkTest::Sweep(const Scenario& scenario, const std::function<SweepRun(size_t)>& arm) {
    size_t met = 0;
    for (bool again = true; again && !HasFailure();) {
        network.ClearRequests();
        boxes.clear();
        const size_t blocksBefore = ListBlocks().size();

        // After three runs that met their fault, this arms the fourth position.
        const SweepRun run = arm(met + 1);
        SCOPED_TRACE("with a fault at " + run.name);
        scenario(run);
        again = run.metFault();
        met += again;
        // Disarmed before the shutdown, so a fault that was not met cannot strike there.
        network.GetFaults().Clear();
        FailAllocation(0);

        ShutDown();
        EXPECT_LE(ListBlocks().size(), blocksBefore) << LeftBlocks();
        EXPECT_EQ(TakeFaults(), std::vector<std::string>());
        EXPECT_GT(met, 0U) << "the scenario gives this fault nothing to strike";
        EXPECT_LT(met, kMaxRuns);
    }
    return met;
}

}  // namespace marquent
