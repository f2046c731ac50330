/*
 * Turns polled or supplied counters into the samples of a popup's lines. Make() copies and
 * corrects a descriptor, and iBuildService() must then succeed before values are taken, since it
 * creates the operands, formulas and histories. In a round, a reply or a block of counters moves
 * the operands on and computes each line's value, or BridgeFailure() supplies a substitute.
 * AppendRound() then stores these values with the time in answeredAt, which is expected to be set
 * by then.
 */
#include "trendpop/trend_item.h"

#include <cmath>

#include "host/popbroker/popbroker.h"
#include "platform/system/text.h"
#include "trendpop/variant.h"

namespace marquent::trendpop {
namespace {

constexpr size_t kMaxName = 29;
constexpr int kFewestSamples = 2;  // a line needs two ends

// Cuts at the first comma, or after 29 characters if that comes sooner: "Lvl,ignored" gives "Lvl".
// Without a comma find() returns the largest size_t, and the limit wins.
std::string NameFrom(std::string_view text) {
    return std::string(text.substr(0, std::min(text.find(','), kMaxName)));
}

// A failed poll repeats the last sample once. trendpop takes two equal samples as a sign that it
// has done so already.
float SampleAfterFailure(std::span<const History::Sample> samples) {
    if (samples.empty())
        return 0;
    // In trendpop, 3 5 is continued with 5, and 3 5 5 with 0. At least three samples are needed
    // for the second case.
    const bool isFlat = samples.size() > 2 && samples.back() == samples.end()[-2];
    return isFlat && !kIsAppTrend ? 0 : samples.back().value;
}

}  // namespace

std::unique_ptr<TrendItem> TrendItem::Make(const POPBROKER& descriptor) {
    OwnedBlock block = OwnedBlock::CopyOf(BytesOf(descriptor), kSharedBlock);
    if (!block)
        return nullptr;
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<TrendItem> item(new TrendItem(std::move(block)));
    POPBROKER& copy = item->Descriptor();
    if (!copy.Has(kOptionTable | kOptionLineChart))
        copy.dwOption |= kOptionLineChart;
    // Callers count lines from 1, the item from 0: 3 becomes 2, while 0 and negative numbers
    // become the first line.
    copy.iLine = static_cast<SHORT>(std::clamp<int>(copy.iLine, 1, kMaxPopupLines) - 1);
    if (copy.uHistory == 0)
        copy.uHistory = kDefaultHistoryMinutes;
    if (copy.iPollInt <= 0)
        copy.iPollInt = kDefaultPollSeconds;
    // Both defaults must be in place before this. A history with too many samples keeps its length
    // and gets a longer interval instead.
    if (SampleCount(copy.uHistory, copy.iPollInt) > kMaxSamples)
        copy.iPollInt = ShortestInterval(copy.uHistory);
    item->names = DeviceNames::Of(copy.stDesc);
    return item;
}

int TrendItem::iBuildService() {
    ObjectNames objects;
    if (const int error = iReadItemDefinition(objects))
        return error;
    // The application supplies the counters itself, so `service` stays empty. The definition is
    // still read first, because the lines and operands come from it.
    if (kIsAppTrend && Has(kOptionApplData))
        return 0;
    return BuildPollRequest(objects.LookUp(), Descriptor(), service);
}

int TrendItem::iReadItemDefinition(ObjectNames& objects) {
    POPBROKER& descriptor = Descriptor();
    const PopupDefinition file(descriptor);
    title = file.Text("General", "TitleString").value_or("History").substr(0, kMaxName);
    // An item that shows all its lines offers no choice between them. This has to be settled
    // before ReadLines(), which decides by these options what to keep.
    if (file.IsYes("General", "MultiItems"))
        descriptor.dwOption = (descriptor.dwOption | kOptionMultiItems) & ~kOptionLineChoice;
    if (file.IsYes("General", "LogScale"))
        descriptor.dwOption |= kOptionLogScale;

    const std::optional<std::string> section = file.FindSection(descriptor, false);
    if (!section)
        return POPERR_NOFORMULAMAP;
    const int objectCount = file.Number(*section, "ObjectCount");
    if (objectCount <= 0)
        return POPERR_DEFINITION;
    for (int n = 0; n < objectCount; ++n) {
        const std::optional<std::string> entry = file.Text(*section, Format("O%d", n));
        if (!entry)
            return POPERR_NOFORMULAMAP;
        objects.Add(*entry);
        // Operand n belongs to object n, which is also the order of the values in a reply and in a
        // block of counters.
        m_operands.push_back({.index = static_cast<DWORD>(n)});
    }
    // Set before the lines are read, since each history is created with this size.
    samples = std::max(SampleCount(descriptor.uHistory, descriptor.iPollInt), kFewestSamples);
    return ReadLines(file, *section);
}

int TrendItem::ReadLines(const PopupDefinition& file, const std::string& section) {
    POPBROKER& descriptor = Descriptor();
    const int count = std::min<int>(file.Number(section, "ItemCount"), kMaxPopupLines);
    if (count <= 0)
        return POPERR_DEFINITION;
    if (descriptor.iLine >= count)
        descriptor.iLine = 0;

    // With neither option only the chosen line is read. If that is number 1 of two, just F1 and I1
    // are used, and `lines` has a single element.
    const bool keepsAll = Has(kOptionMultiItems | kOptionLineChoice);
    for (int number = 0; number < count; ++number) {
        if (!keepsAll && number != descriptor.iLine)
            continue;
        if (const int error = AddLine(file, section, number))
            return error;
    }
    // iLine is an index into `lines`, where the one line kept is now the first.
    if (!keepsAll)
        descriptor.iLine = 0;
    // A single or selectable line names the popup after itself; several lines together keep the
    // title from the file.
    if (!keepsAll || Has(kOptionLineChoice))
        title = lines[descriptor.iLine].name;
    return 0;
}

int TrendItem::AddLine(const PopupDefinition& file, const std::string& section, int number) {
    int error = kFormulaOk;
    OwnedFormula formula(lpParseFormula(
        file.Text(section, Format("F%d", number)).value_or(Format("O%d", number)), error));
    if (error)
        return POPERR_DEFINITION;
    History history(samples);
    if (!history)
        return POPERR_NOMEM;
    const std::string entry = file.Text(section, Format("I%d", number)).value_or("");
    // "Errors/Err" gives the name Errors and the label Err; without a slash the label is empty.
    const size_t slash = entry.find('/');
    lines.push_back({NameFrom(entry.substr(0, slash)),
                     slash != std::string::npos ? NameFrom(entry.substr(slash + 1)) : "",
                     std::move(formula), std::move(history)});
    return 0;
}

const TrendLine* TrendItem::Line(int number) const {
    // The signed size lets a negative number be compared without wrapping round.
    return number >= 0 && number < std::ssize(lines) ? &lines[number] : nullptr;
}

bool TrendItem::TakeReply(const MibReplyView& reply) {
    // Values are collected first and applied together, so a reply that lacks one leaves the
    // operands as they were.
    std::vector<DWORD> values;
    for (size_t n = 0; n < m_operands.size(); ++n) {
        const MibValue value = reply.Value(n);
        if (!value)
            return false;
        values.push_back(static_cast<DWORD>(value.Integer()));
    }
    TakeValues(values);
    return true;
}

bool TrendItem::TakeCounters(HGLOBAL block) {
    // Two objects need 8 bytes. A larger block is accepted and the rest of it ignored.
    if (GlobalSize(block) < m_operands.size() * sizeof(DWORD))
        return false;
    const LockedBlock lock(block);
    const auto counters = lock.Array<Unaligned<DWORD>>(0, m_operands.size());
    TakeValues(std::vector<DWORD>(counters.begin(), counters.end()));
    return true;
}

void TrendItem::TakeValues(std::span<const DWORD> values) {
    for (FormulaOperand& operand : m_operands) {
        // The old value must be moved before it is overwritten, as formulas such as delta()
        // compare the two.
        operand.previous = operand.current;
        operand.current = values[operand.index];
    }
    lastTime = answeredAt;
    date = DateText(lastTime);
    time = ClockText(lastTime);
    // The first values have nothing before them to be compared with.
    if (std::exchange(m_primed, true))
        vComputeLineValues();
}

void TrendItem::vComputeLineValues() {
    for (TrendLine& line : lines) {
        double result = 0;
        int error = kFormulaOk;
        vEvalFormula(m_operands, line.formula.get(), result, error);
        // Tested before the cast, because converting a double beyond float's range is undefined.
        // Infinity and NaN fail the comparison too and become 0.
        const bool fits = std::abs(result) <= std::numeric_limits<float>::max();
        line.value = !error && fits ? static_cast<float>(result) : 0;
    }
}

void TrendItem::BridgeFailure(bool failedBefore) {
    // Only the first failure in a row is bridged with a sample; the ones after it give 0.
    for (TrendLine& line : lines)
        line.value = failedBefore ? 0 : SampleAfterFailure(line.history.Samples());
}

bool TrendItem::bResizeHistory(int count) {
    // All new histories are built before any old one is replaced, so running out of memory halfway
    // changes nothing.
    std::vector<History> resized;
    for (const TrendLine& line : lines) {
        History& history = resized.emplace_back(count);
        if (!history)
            return false;
        const std::span<const History::Sample> old = line.history.Samples();
        // From ten samples and a count of 4 the last four are copied, oldest first. A larger count
        // copies them all.
        for (const float sample : old.last(std::min<size_t>(old.size(), count)))
            history.Append(sample);
    }
    for (size_t n = 0; n < lines.size(); ++n)
        lines[n].history = std::move(resized[n]);
    // The times are cut to the same newest entries, because the export reads times and samples by
    // one index.
    if (std::ssize(m_sampleTimes) > count)
        m_sampleTimes.erase(m_sampleTimes.begin(), m_sampleTimes.end() - count);
    samples = count;
    return true;
}

void TrendItem::AppendRound() {
    for (TrendLine& line : lines)
        line.history.Append(line.value);
    // At full size the oldest time makes room, in step with the histories.
    if (std::ssize(m_sampleTimes) == samples)
        m_sampleTimes.erase(m_sampleTimes.begin());
    // answeredAt and not lastTime, so that a failed round gets its own time as well.
    m_sampleTimes.push_back(answeredAt);
}

std::time_t TrendItem::NewestTime() const {
    return m_sampleTimes.empty() ? lastTime : m_sampleTimes.back();
}

}  // namespace marquent::trendpop
