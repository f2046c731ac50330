// What the benchmarks share: their surroundings, their measures and the form of their report.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "testing/peers/child_process.h"

namespace marquent::bench {

// A scratch platform directory, and a network that cannot be left.
class Surroundings {
public:
    enum class World {
        Real,       // the real clock, and UDP on loopback
        Simulated,  // the virtual clock, and a network in memory
    };
    explicit Surroundings(World world = World::Real);

    void SetHostSetting(std::string_view key, std::string_view value) const;

private:
    ScratchDirectory m_directory;
    std::optional<VirtualClock> m_clock;
};

// Real seconds and this process's processor seconds since it was made, whatever the clock.
class Stopwatch {
public:
    double Seconds() const;
    double CpuSeconds() const;

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::clock_t m_cpuStart = std::clock();
};

double ResidentMegabytes();

struct Cost {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

struct Contender {
    std::vector<std::string> command;
    size_t lines;  // that a complete run prints
};

// Runs the commands in turn, several times over, and gives the median cost of each. They run inside
// the network namespace, if one is named.
std::vector<Cost> Compare(const std::vector<Contender>& contenders, int rounds,
                          const std::string& networkNamespace = {});

void Heading(std::string_view title);
void Figure(std::string_view what, double value, std::string_view unit);
// A figure that should be at most `goal`. Missing it is reported, but is no failure.
void Goal(std::string_view what, double value, std::string_view unit, double goal);

// Ends the program with a failure if the work that was measured did not come out right.
void Require(bool holds, std::string_view what);

// For main: runs the benchmark, and reports what it throws.
int Run(const std::function<void()>& benchmark);

}  // namespace marquent::bench
