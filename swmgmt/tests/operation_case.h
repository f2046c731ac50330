#pragma once

#include "swmgmt/tests/switch_test.h"

namespace marquent {

// An exported operation, whatever the type of its record.
struct AnyOperation {
    AnyOperation() = default;
    template <typename Record, typename... Arguments>
    AnyOperation(int (*operation)(HWND, CSNMPCOMM*, Record*, Arguments...),
                 std::type_identity_t<Arguments>... arguments)
        : recordSize(sizeof(Record)), call([=](CSNMPCOMM& session, Bytes record) {
              return operation({}, &session, ViewAs<Record>(record), arguments...);
          }) {}

    size_t recordSize = 0;
    std::function<int(CSNMPCOMM&, Bytes)> call;
};

// For a table of cases, each of which has a name.
template <typename Case>
class OperationTest : public SwitchTest, public testing::WithParamInterface<Case> {
public:
    static std::string NameOf(const testing::TestParamInfo<Case>& info) { return info.param.name; }

protected:
    // Reads what other operations build on.
    void Prepare() {
        Identify();
        if (this->GetParam().prepare.call) {
            std::vector<BYTE> record(this->GetParam().prepare.recordSize);
            ASSERT_EQ(this->GetParam().prepare.call(*session, record), swresult::kOk);
        }
        network.ClearRequests();
    }
};

}  // namespace marquent
