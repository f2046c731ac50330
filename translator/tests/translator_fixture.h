// An open translator, a simulated network, and request blocks that are built by hand.
#pragma once

#include "host/objhelp/objhelp.h"
#include "host/objhelp/template_builder.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"
#include "testing/network_test.h"
#include "translator/translator.h"

namespace marquent {

inline void PrintTo(XltrStatus status, std::ostream* out) {
    *out << static_cast<int>(status);
}

inline NETADDRESS AddressOf(std::string_view text) {
    NETADDRESS address;
    EXPECT_TRUE(iTextToNetAddr(address, text)) << text;
    return address;
}

inline std::vector<BYTE> Hex(std::string_view text) {
    return ParseHex(text).value();
}

struct BlockSpec {
    TemplateBuilder layout;
    std::string prefix;  // the start of the prefix and of the value area, in hexadecimal
    std::string values;
    WORD capacity = 256;
    std::function<void(XLTRREQUEST&)> adjust;
};

// A block as it came back.
struct Returned {
    MSG message{};
    XLTRREQUEST header{};
    std::vector<BYTE> prefix;
    std::vector<BYTE> values;

    XltrStatus Status() const { return header.status; }
    std::string Values(size_t size, size_t offset = 0) const {
        return HexText(Slice(ConstBytes(values), offset, size).value());
    }
    // The walks of these tests keep their row count in the first word of the prefix.
    size_t RowCount() const { return ReadLittleEndian(ConstBytes(prefix).first(sizeof(WORD))); }
};

class TranslatorFixture : public NetworkTest {
protected:
    explicit TranslatorFixture(World world = World::Simulated) : NetworkTest(world) {}
    ~TranslatorFixture() override { iXltrClose(); }

    int Open(const XltrOptions& options = {}) {
        iXltrClose();
        return iXltrOpen(kThisModule, client.Handle(), "Test Xltr", translator, options);
    }

    // In the 128-byte layout, with a template block of its own in `templates`.
    HGLOBAL MakeBlock(const BlockSpec& spec) {
        const std::vector<BYTE> layout = spec.layout.Build();
        const WORD prefixSize = ViewAs<TemplateHeader>(ConstBytes(layout))->prefixSize;
        const HGLOBAL serviceTemplate = templates.emplace_back(OwnedBlock::CopyOf(layout)).Handle();
        XLTRREQUEST header{.layout = BlockLayout::Trap,
                           .requester = client.Handle(),
                           .tag = wGetUniqueId(),
                           .templateHandle = serviceTemplate,
                           .templateReference = serviceTemplate,
                           .submitFlag = 1,
                           .transport = XltrTransport::Network,
                           .hasData = 1,
                           .valueCapacity = spec.capacity,
                           .target = target};
        CopyText(header.community, "secret");
        if (spec.adjust)
            spec.adjust(header);

        std::vector<BYTE> bytes(sizeof header + prefixSize + (header.hasData ? spec.capacity : 0));
        std::ranges::copy(BytesOf(header), bytes.begin());
        std::ranges::copy(Hex(spec.prefix), bytes.begin() + sizeof header);
        std::ranges::copy(Hex(spec.values), bytes.begin() + sizeof header + prefixSize);
        return OwnedBlock::CopyOf(bytes).Release();
    }

    // Waits for the next block, and copies it; it is kept in `last` until another comes.
    Returned Receive() {
        Returned returned{client.Next().value()};
        const auto handle = HGLOBAL(LOWORD(returned.message.lParam));
        EXPECT_EQ(GlobalLockCount(handle), 0);
        last.Reset(handle);
        const LockedBlock block(handle);
        returned.header = *block.As<XLTRREQUEST>();
        const Bytes data = SliceFrom(block.Data(), returned.header.DataOffset());
        const size_t prefixSize = std::min<size_t>(returned.header.prefixSize, data.size());
        returned.prefix.assign(data.begin(), data.begin() + prefixSize);
        const LockedBlock separate(returned.header.dataHandle);
        const Bytes values = separate ? separate.Data() : data.subspan(prefixSize);
        returned.values.assign(values.begin(), values.end());
        return returned;
    }

    Returned Submit(HGLOBAL block) {
        EXPECT_EQ(iXltrSubmit(block), 0);
        return Receive();
    }
    Returned Ask(const BlockSpec& spec) { return Submit(MakeBlock(spec)); }

    RecordingWindow client;
    HWND translator{};
    NETADDRESS target = AddressOf("127.0.1.1");
    // Those of MakeBlock's blocks: they are the test's, as a requester's own template is its own.
    std::vector<OwnedBlock> templates;
    OwnedRequest last;
};

// With one device at the target, whose objects lie under kLab.
class SimulatedTranslator : public TranslatorFixture {
protected:
    inline static const snmp::Oid kLab{1, 3, 6, 1, 4, 1, 32473, 999};

    SimulatedTranslator() { EXPECT_EQ(Open(), 0); }

    // An Integer scalar.
    BlockSpec SimpleGet() {
        device.Set(kLab + snmp::Oid{1, 0}, snmp::Value::Integer(7));
        return {TemplateBuilder(RequestKind::Get).Scalar(kLab + 1, FieldType::Integer, {0, 4})};
    }

    // The instance that each request so far asked for, below a column.
    std::vector<std::string> AskedBelow(const snmp::Oid& column) const {
        std::vector<std::string> instances;
        for (const simnet::Request& request : network.Requests())
            instances.push_back(request.message.bindings[0].name.After(column.size()).ToString());
        return instances;
    }

    simnet::Device& device = network.AddDevice("127.0.1.1");
};

}  // namespace marquent
