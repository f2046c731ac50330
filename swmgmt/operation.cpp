#include "swmgmt/operation.h"

#include <utility>

#include "platform/system/message_box.h"

namespace marquent::swmgmt {

void Operation::CheckTolerated() const {
    if (!m_toleratedFailures.empty())
        throw Failure{m_toleratedFailures.front()};
}

void Operation::ReportLeftOut(const std::string& what) {
    if (std::exchange(m_reportedLeftOut, true))
        return;
    MessageBox(
        m_window,
        m_session.GetHostName() + ": the record has no room for " + what + ", which is left out.",
        "Record Full", MB_TASKMODAL | MB_ICONEXCLAMATION);
}

void Operation::MarkChanged(bool major) {
    FindOrCreateCache(m_session);
    *m_session.changedFlag = 1;
    if (major)
        *m_session.majorChangeFlag = 1;
}

void Operation::FinishWriting(bool major) {
    CheckTolerated();
    if (m_acceptedSets != 0)
        MarkChanged(major);
}

}  // namespace marquent::swmgmt
