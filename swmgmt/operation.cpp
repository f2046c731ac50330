#include "swmgmt/operation.h"

#include <utility>

namespace marquent::swmgmt {

void Operation::CheckTolerated() const {
    if (!m_toleratedFailures.empty())
        throw Failure{m_toleratedFailures.front()};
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
        MarkChanged(std::exchange(FindOrCreateCache(m_session).majorChangeOwed, false) || major);
}

}  // namespace marquent::swmgmt
