#pragma once

#include "swpoll/switch_object.h"

namespace marquent::swpoll {

// For switches that keep a Dovetap table of their own, with one row for each entry.
class CZephyrObject : public CSwitchObject {
public:
    CZephyrObject(JobTable& jobs, WORD jobId);

private:
    void Read() override;
    void Write() override;
    void Remove() override;

    DtGroupContents BuildResult(const Rows& rows) const;
    void SetAndFinish(std::vector<SetRequest> requests);

    bool m_getOne;  // the table has only row 1
};

}  // namespace marquent::swpoll
