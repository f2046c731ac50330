#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include "host/codec/message.h"
#include "host/tarsik/net_address.h"
#include "host/transport/bridge_entries.h"
#include "host/xltr/xltr_messages.h"
#include "platform/system/descriptor.h"
#include "platform/system/memory.h"
#include "testing/platform_test.h"

namespace marquent::bridge {
namespace {

using namespace std::chrono_literals;

const std::string kEnd = "\xC0";

std::string Answer(DWORD id, const std::string& text) {
    return std::string(AsChars(snmp::Encode({.type = snmp::PduType::GetResponse,
                                             .requestId = id,
                                             .bindings = {{{1, 3}, snmp::Value::Text(text)}}})));
}

// The test is the agent at the far end of a pseudo-terminal.
class AsyncTest : public PlatformTest {
protected:
    AsyncTest() : PlatformTest(World::Real) {
        grantpt(far.Get());
        unlockpt(far.Get());
        SetHostSetting("AsyncDevice", ptsname(far.Get()));
        SetHostSetting("AsyncTargets", "127.0.9.1, 127.0.9.2");
        library = LoadedLibrary("ASYNC.DLL");
    }

    bool Write(const RecordingWindow& from, DWORD id, const std::string& packet) {
        return GetProcAddress<AsyncWriteEntry>(library.Handle(), "async_writeto")(
                   from.Handle(), id, BytesOfText(packet).data(),
                   static_cast<int>(packet.size())) >= 0;
    }

    void Cancel(DWORD id) {
        GetProcAddress<CancelEntry>(library.Handle(), "vCancelAsyncSendReq")(window.Handle(), id);
    }

    std::string ReadUntil(const std::string& ending) {
        std::string bytes;
        const DescriptorWatch watch(far.Get(), [&] {
            std::array<char, 4096> chunk{};
            const ssize_t count = read(far.Get(), chunk.data(), chunk.size());
            bytes.append(chunk.data(), static_cast<size_t>(std::max<ssize_t>(count, 0)));
        });
        WaitForIo([&] { return bytes.ends_with(ending); }, 60s);
        return bytes;
    }

    static std::string Delivered(RecordingWindow& to) {
        const MSG message = to.Next(60s).value();
        EXPECT_EQ(message.message, WM_XLTR_ASYNCDATA);
        const OwnedBlock block{HGLOBAL(LOWORD(message.lParam))};
        return std::string(AsChars(block.Lock().Data().first(message.wParam)));
    }

    Descriptor far{posix_openpt(O_RDWR | O_NOCTTY)};
    LoadedLibrary library;
    RecordingWindow window;
};

TEST_F(AsyncTest, OnlyTheListedTargetsAreOutOfBand) {
    const auto isOutOfBand = GetProcAddress<IsOutOfBandEntry>(library.Handle(), "bIsOutOfBand");
    const NETADDRESS listed = NETADDRESS::FromIp({{127, 0, 9, 2}});
    const NETADDRESS other = NETADDRESS::FromIp({{127, 0, 9, 3}});
    EXPECT_TRUE(isOutOfBand(&listed));
    EXPECT_FALSE(isOutOfBand(&other));
}

TEST_F(AsyncTest, MessagesAreFramedAndAnswersFindTheirAskerAmidNoise) {
    RecordingWindow other;
    ASSERT_TRUE(Write(window, 1, "\n\xC0\xDB") && Write(other, 2, "two") &&
                Write(window, 3, "three"));
    EXPECT_EQ(ReadUntil("three" + kEnd),
              kEnd + "\n\xDB\xDC\xDB\xDD" + kEnd + kEnd + "two" + kEnd + kEnd + "three" + kEnd);
    Cancel(3);
    Cancel(2);  // not this window's

    const std::string awkward = Answer(1, "\r\xDB\xC0");
    const std::string escaped = awkward.substr(0, awkward.size() - 2) + "\xDB\xDD\xDB\xDC";
    far.WriteAll("noise" + kEnd + Answer(3, "cancelled") + kEnd +
                 Answer(1, std::string(2048, 'x')) + kEnd + Answer(2, "second") + kEnd +
                 escaped.substr(0, escaped.size() - 1));
    EXPECT_EQ(Delivered(other), Answer(2, "second"));
    far.WriteAll(escaped.back() + kEnd);
    EXPECT_EQ(Delivered(window), awkward);
}

TEST_F(AsyncTest, AFullLineQueuesMessagesAndACancelledOneNeverLeaves) {
    const std::string filler(2000, 'f');
    for (DWORD id = 10; id < 110; ++id)
        ASSERT_TRUE(Write(window, id, filler));
    ASSERT_TRUE(Write(window, 1, "withdrawn") && Write(window, 2, "last"));
    Cancel(1);
    EXPECT_EQ(ReadUntil("last" + kEnd).size(), 100 * (filler.size() + 2) + 6);
}

TEST_F(AsyncTest, ALineThatHasHungUpRefuses) {
    ASSERT_TRUE(Write(window, 1, "one"));
    far.Close();
    EXPECT_FALSE(Write(window, 2, "two"));
}

}  // namespace
}  // namespace marquent::bridge
