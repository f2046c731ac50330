#include "programs/popupsrv/poller.h"

#include <gmock/gmock.h>

#include <numeric>

#include "popups/frame/definition.h"
#include "testing/popups/popup_test.h"
#include "translator/translator.h"

namespace marquent::popupsrv {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class PollerTest : public NetworkTest, public PollListener {
protected:
    struct Reply {
        WORD requestID;
        Answer kind;
        WORD status;
        WORD tag;
    };

    PollerTest() {
        network.Load(R"(
            device 127.0.70.1
                mib2.1.4.0 string "nobody" rw 0..255
                mib2.1.7.0 integer 72
            end)");
        hXltrOpenDefault(kThisModule, window.Handle(), "", false);
    }
    ~PollerTest() override { iXltrCloseDefault(); }

    void OnStatusChange(WORD, WORD status) override { changes.push_back(status); }
    void OnAnswer(WORD requestID, Answer kind, HGLOBAL block) override {
        const MibReplyView reply(block);
        replies.push_back({requestID, kind, iGetReplyStatus(reply.Header(), kind == Answer::Walk),
                           reply.Header().tag});
        for (const MibRow& row : reply.Rows())
            values.push_back(row[0].Integer());
    }

    static HGLOBAL Request(std::vector<std::string> names, bool walk = false) {
        ObjectNames objects;
        for (const std::string& name : names)
            objects.Add(name);
        OwnedRequest request;
        const MibInstance end = MibInstance::Highest();
        EXPECT_EQ(BuildPollRequest(objects.LookUp(), SampleDescriptor(""), request,
                                   walk ? &end : nullptr),
                  0);
        return request.Release();
    }

    OwnedWindow window{{.procedure = [this](HWND, WORD message, WPARAM, LPARAM lParam) {
        if (message == WM_XLTR_RESPONSE)
            poller.OnResponse(HGLOBAL(LOWORD(lParam)));
        return LRESULT{};
    }}};
    Poller poller{window.Handle(), *this};
    std::vector<Reply> replies;
    std::vector<WORD> changes;
    std::vector<int64_t> values;
};

TEST_F(PollerTest, PollsAtOnceThenAtTheIntervalAndOnRequest) {
    ASSERT_TRUE(poller.Add(0x1007, Request({"sysServices"}), 10));
    ASSERT_TRUE(poller.Add(8, Request({"sysServices"}), -1));
    RunFor(25s);
    EXPECT_EQ(poller.Progress(7), LONG(MAKELONG(3, POLLST_OK)));
    EXPECT_EQ(poller.Progress(8), LONG(MAKELONG(1, POLLST_OK)));

    EXPECT_TRUE(poller.ChangeInterval(7, 100));
    EXPECT_TRUE(poller.PollNow(8));
    RunFor(150s);
    EXPECT_EQ(LOWORD(poller.Progress(7)), 4);
    EXPECT_EQ(LOWORD(poller.Progress(8)), 2);
    EXPECT_EQ(values, std::vector<int64_t>(6, 72));
}

TEST_F(PollerTest, TellsOfEachChangeOfStatusAndDropsTheAnswerOfARemovedRequest) {
    poller.Add(7, Request({"sysServices"}), 60);
    RunFor(1s);
    network.Extend("127.0.70.1", "silent");
    RunFor(170s);
    EXPECT_THAT(changes, ElementsAre(POLLST_OK, POLLST_TIMEOUT));

    replies.clear();
    poller.PollNow(7);
    RunFor(100ms);
    EXPECT_TRUE(poller.Remove(7));
    RunFor(100s);
    EXPECT_TRUE(replies.empty());
}

TEST_F(PollerTest, GivesEachRowOfALongWalkOnceAndEndsWithOk) {
    network.Extend("127.0.70.1", R"(
        table mib2.2.2.1
            columns integer string
            index 1
            for N 1 600
                row $N "port $N"
            end
        end)");
    poller.Add(7, Request({"ifIndex", "ifDescr"}, true), -1);
    RunFor(60s);
    std::vector<int64_t> expected(600);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(values, expected);
    ASSERT_GT(replies.size(), 1U);
    for (const Reply& reply : replies)
        EXPECT_EQ(reply.status, &reply == &replies.back() ? POLLST_OK : POLLST_MORE);
}

TEST_F(PollerTest, AnswersMoreRequestsThanTheTranslatorHolds) {
    network.Extend("127.0.70.1", "delay 300");
    for (WORD id = 1; id <= 250; ++id)
        poller.Add(id, Request({"sysServices"}), -1);
    RunFor(10s);
    EXPECT_EQ(values, std::vector<int64_t>(250, 72));
}

TEST_F(PollerTest, SendsASetOnceAndGivesItBackWithItsOwnTag) {
    HGLOBAL objects{};
    int error = iGetMIBObjectsDataByName("sysContact", objects);
    const HGLOBAL layout = hFormatMIBServiceTemplate(error, objects, RequestKind::Set);
    const HGLOBAL set = hFormatMIBSvcHandle(
        error, objects, layout, {},
        {.target = SampleDescriptor("").stAddr, .community = "private", .tag = 0x0300});
    iSetMIBSvcValue(set, 0, "somebody");

    ASSERT_TRUE(poller.SendOnce(0x4007, set));
    RunFor(100s);
    ASSERT_EQ(replies.size(), 1U);
    EXPECT_EQ(std::tie(replies[0].requestID, replies[0].kind, replies[0].status, replies[0].tag),
              std::tuple(0x4007, Answer::Set, POLLST_OK, 0x0300));
    EXPECT_EQ(network.Writes().size(), 1U);
}

}  // namespace
}  // namespace marquent::popupsrv
