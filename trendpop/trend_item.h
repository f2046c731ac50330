// One item of a trend popup: a descriptor, the objects that are polled for it, and its lines.
#pragma once

#include <memory>

#include "host/exprread/exprread.h"
#include "host/objhelp/reply.h"
#include "popups/frame/definition.h"
#include "popups/frame/popup_text.h"
#include "trendpop/history.h"

namespace marquent::trendpop {

struct TrendLine {
    std::string name;
    std::string label;
    OwnedFormula formula;
    History history;
    float value = 0;  // what the running round will append
    float peak = 0;
    std::string peakDate;
    std::string peakTime;
};

class TrendItem {
public:
    // Copies the descriptor, with iLine counted from 0 and an interval that suits the history.
    // Null if there is no memory.
    static std::unique_ptr<TrendItem> Make(const POPBROKER& descriptor);

    POPBROKER& Descriptor() const { return *m_lock.As<POPBROKER>(); }
    bool Has(DWORD options) const { return Descriptor().Has(options); }

    // The block that holds the descriptor, for the owner's notification.
    HGLOBAL Block() const { return m_block.Handle(); }

    // Reads the definition and makes `service`; 0 or a PopupError.
    int iBuildService();

    // Both take a value for each object, or else change nothing and return false.
    bool TakeReply(const MibReplyView& reply);
    bool TakeCounters(HGLOBAL block);

    // Gives the lines their values for a round whose poll failed.
    void BridgeFailure(bool failedBefore);

    // Keeps the newest samples. False, and no change, if there is no memory.
    bool bResizeHistory(int count);

    // Appends each line's value, at the end of a round. The samples carry the time of the item's
    // answer in the round.
    void AppendRound();

    // The time of each sample, oldest first: as many as each line's history holds.
    std::span<const std::time_t> SampleTimes() const { return m_sampleTimes; }

    // Of the newest sample; before the first one, of the last complete reply.
    std::time_t NewestTime() const;

    // Null if it has no such line.
    const TrendLine* Line(int number) const;

    DeviceNames names;
    std::string title;
    int samples = 0;  // the size of each history
    WORD status = 0;
    std::time_t lastTime = WallTime();  // of the last complete reply, as are the two texts
    std::time_t answeredAt = lastTime;  // of its answer in the running round, whatever it was
    std::string date;
    std::string time;
    std::vector<TrendLine> lines;  // at least one
    OwnedRequest service;          // until the server takes it

private:
    explicit TrendItem(OwnedBlock block) : m_block(std::move(block)), m_lock(m_block.Lock()) {}

    int iReadItemDefinition(ObjectNames& objects);
    int ReadLines(const PopupDefinition& file, const std::string& section);
    int AddLine(const PopupDefinition& file, const std::string& section, int number);
    void TakeValues(std::span<const DWORD> values);
    void vComputeLineValues();

    OwnedBlock m_block;
    LockedBlock m_lock;
    std::vector<FormulaOperand> m_operands;
    std::vector<std::time_t> m_sampleTimes;
    bool m_primed = false;  // the operands have had their first values
};

}  // namespace marquent::trendpop
