#pragma once

#include <functional>

#include "simnet/network.h"
#include "testing/platform_test.h"

namespace marquent {

// A PlatformTest with a simulated network that is being served, and settings that lead to it.
// Describe devices at any time with network.Load(...).
class NetworkTest : public PlatformTest {
protected:
    explicit NetworkTest(World world = World::Simulated);

    // One run of a sweep.
    struct SweepRun {
        std::string name;  // "answer 7: Drop", "allocation 12"
        // Whether the run's fault has struck yet. If not, the scenario must end as it does without.
        Condition metFault;
    };
    using Scenario = std::function<void(const SweepRun&)>;

    // Runs the scenario again and again, failing its first answer, then its second and so on, until
    // a run meets no fault; first for each kind of fault, then for the global allocations.
    //
    // The scenario starts what it tests, runs it to its end and checks the outcome; it also undoes
    // what an earlier run wrote to a device. Each run begins with no recorded requests or message
    // boxes. After each, the programs are shut down and no block may be left. The first failure
    // ends the sweep.
    void SweepFailures(const Scenario& scenario,
                       const std::vector<simnet::Fault>& faults = {
                           simnet::Fault::Drop, simnet::Fault::Outage, simnet::Fault::GenErr,
                           simnet::Fault::MissingBinding, simnet::Fault::WrongType});
    // Its two halves. Each returns the number of runs that met their fault.
    size_t SweepAnswers(const Scenario& scenario, simnet::Fault fault);
    size_t SweepAllocations(const Scenario& scenario);

    simnet::Network network;

private:
    size_t Sweep(const Scenario& scenario, const std::function<SweepRun(size_t n)>& arm);
};

}  // namespace marquent
