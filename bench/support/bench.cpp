/*
 * Gives the benchmarks their setting, their measurements and their report. Surroundings sets up a
 * scratch platform directory with a simulated or a real clock and network, and has to exist before
 * settings are written or programs started. Compare runs outside commands in turn through Measure
 * and reduces the runs to medians, while Stopwatch measures the calling process. Results are
 * printed by Figure and Goal. A missed goal is just marked in the output, but a failed Require
 * throws, and Run turns that into exit status 1.
 */
#include "bench/support/bench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace marquent::bench {
namespace {

constexpr double kKilo = 1024;

// Takes its own copy, as it sorts. Of 7 runs it picks index 3; of an even number, the upper of the
// two in the middle. There must be at least one.
double Median(std::vector<Cost> costs, double Cost::*measure) {
    std::ranges::sort(costs, {}, measure);
    return costs[costs.size() / 2].*measure;
}

// The peak that a parent is told of includes its own size at the fork, so a small one must ask.
Cost Measure(const Contender& contender, const std::string& networkNamespace) {
    const ScratchDirectory directory;
    const std::string peakFile = directory.Path() / "peak";
    // time reports the peak in kilobytes, and into a file, so that it does not add a line to the
    // output counted below.
    std::vector<std::string> command{"time", "-f", "%M", "-o", peakFile};
    command.insert(command.end(), contender.command.begin(), contender.command.end());
    std::filesystem::create_directory(directory.Path() / "cert_indexes");
    // Neither MIB files nor settings, which would only slow net-snmp's tools down.
    const std::vector<std::string> environment{"MIBS=", "SNMPCONFPATH=" + directory.Path().string(),
                                               "MIBDIRS=" + directory.Path().string(),
                                               "SNMP_PERSISTENT_DIR=" + directory.Path().string()};
    const ProcessResult result =
        ChildProcess(InNamespace(networkNamespace, command), environment).Finish();
    const auto lines = static_cast<size_t>(std::ranges::count(result.output, '\n'));
    // The number of lines shows that a contender did the whole job; one that stopped early would
    // otherwise win. A last line without a line break is not counted.
    Require(result.status == 0 && lines == contender.lines,
            Format("%s printed %zu lines and not %zu: %.300s", contender.command[0].c_str(), lines,
                   contender.lines, result.output.c_str()));
    using Seconds = std::chrono::duration<double>;
    return {Seconds(result.wallTime).count(), Seconds(result.cpuTime).count(),
            LeadingInteger(ReadFile(peakFile).value_or("")) / kKilo};
}

std::string Line(std::string_view what, double value, std::string_view unit) {
    return Format("  %-58s %10.3f %-4s", std::string(what).c_str(), value,
                  std::string(unit).c_str());
}

}  // namespace

// The directory comes first, as the settings are written below it. The clock exists only in the
// simulated world, where it starts at the present time, and its presence then decides between the
// network in memory and real UDP on loopback.
Surroundings::Surroundings(World world) {
    SetPlatformDirectory(m_directory.Path());
    if (world == World::Simulated)
        m_clock.emplace(std::time(nullptr));
    SetNetwork(m_clock ? MakeMemoryNetwork() : MakeUdpNetwork(Reach::LoopbackOnly));
}

void Surroundings::SetHostSetting(std::string_view key, std::string_view value) const {
    Require(WritePrivateProfileString(kHostSection, key, value, kHostProfile), "writing a setting");
}

// Real time, even where the surroundings run on a virtual clock.
double Stopwatch::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

// std::clock covers this process and not its children, so agents in a process of their own stay
// out of the figure, and those served from this one are in it.
double Stopwatch::CpuSeconds() const {
    return static_cast<double>(std::clock() - m_cpuStart) / CLOCKS_PER_SEC;
}

// The first two fields of statm are the total and the resident size, in pages. With pages of 4,096
// bytes, 5,000 resident ones are about 19.5 MB.
double ResidentMegabytes() {
    double pages = 0;
    double resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::getpagesize() / kKilo / kKilo;
}

std::vector<Cost> Compare(const std::vector<Contender>& contenders, int rounds,
                          const std::string& networkNamespace) {
    std::vector<std::vector<Cost>> runs(contenders.size());
    // Each round runs every contender once, so that a slow spell of the machine falls on all of
    // them and not on one.
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < contenders.size(); ++i)
            runs[i].push_back(Measure(contenders[i], networkNamespace));
    }
    std::vector<Cost> medians;
    medians.reserve(runs.size());
    for (const std::vector<Cost>& costs : runs) {
        // Each measure has a median of its own, so the three numbers may stem from different runs.
        medians.push_back({Median(costs, &Cost::seconds), Median(costs, &Cost::cpuSeconds),
                           Median(costs, &Cost::peakMegabytes)});
    }
    return medians;
}

void Heading(std::string_view title) {
    std::printf("\n%s\n", std::string(title).c_str());
    // Flushed so that the title is seen while a long measurement is still running.
    std::fflush(stdout);
}

void Figure(std::string_view what, double value, std::string_view unit) {
    std::puts(Line(what, value, unit).c_str());
}

// A value equal to the goal meets it. One that is not a number, such as 0 divided by 0, compares
// false and is marked as missed.
void Goal(std::string_view what, double value, std::string_view unit, double goal) {
    std::printf("%s goal: at most %g%s\n", Line(what, value, unit).c_str(), goal,
                value <= goal ? "" : "  MISSED");
}

void Require(bool holds, std::string_view what) {
    if (!holds)
        throw std::runtime_error(std::string(what));
}

int Run(const std::function<void()>& benchmark) {
    try {
        benchmark();
        return 0;
    } catch (const std::exception& error) {
        // Brings out the figures printed so far ahead of the error, which goes to another stream.
        std::fflush(stdout);
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
}

}  // namespace marquent::bench
