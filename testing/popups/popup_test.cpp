/*
 * Plays both neighbours of a popup library, the popup server and the sheet program, as windows
 * that record what they are sent. Create names the fake server as the popup's host, so the
 * library's requests arrive in FakePopupServer::Receive, which keeps their blocks by request id.
 * AnswerRows copies such a block, fills it through FillRows and hands it to the library's service
 * export. The server never answers by itself: the test decides when and how each poll ends.
 */
#include "testing/popups/popup_test.h"

#include "host/objgate/profiles.h"
#include "platform/graphics/controls.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

// kSubmitMessage and kFreeDllMessage are here only to be logged and answered with `accepts`;
// Receive does nothing more for them.
constexpr std::string_view kServerMessages[] = {kAddPopupMessage,    kDeletePopupMessage,
                                                kChangePopupMessage, kSubmitMessage,
                                                kSetMibMessage,      kFreeDllMessage};

// Writes the rows into the block in place, one after another: with rows of 12 bytes, row 2,
// counted from 0, starts at byte 24 of the value area. Only a walk has its row count filled in. A
// failed ASSERT leaves this function alone, and AnswerRows still delivers the block.
void FillRows(HGLOBAL block, const std::vector<std::vector<std::string>>& rows) {
    const MibReplyView reply(block);
    const MibTemplate& layout = reply.Template();
    if (const FieldDescriptor* count = IsWalk(layout.Kind()) ? layout.RowCountField() : nullptr)
        WriteLittleEndian(reply.Prefix().subspan(count->offset, count->width), rows.size());
    Bytes rest = reply.ValueArea();
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), layout.Objects().size());
        // The block is not enlarged, so the value area of the request limits how many rows a test
        // can give.
        ASSERT_GE(rest.size(), iGetTemplateRowSize(layout));
        for (size_t column = 0; column < row.size(); ++column) {
            const MibObjectRecord& object = layout.Objects()[column];
            EXPECT_TRUE(
                StoreMibValue(object, row[column], rest.subspan(object.valueOffset, object.length)))
                << object.name << " cannot be " << row[column];
        }
        rest = rest.subspan(iGetTemplateRowSize(layout));
    }
}

}  // namespace

FakePopupServer::FakePopupServer()
    : m_window({.title = "Fake popup server",
                .procedure = [this](HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
                    for (const std::string_view name : kServerMessages) {
                        if (message == RegisterWindowMessage(name))
                            return Receive(name, wParam, lParam);
                    }
                    return DefWindowProc(window, message, wParam, lParam);
                }}) {}

LRESULT FakePopupServer::Receive(std::string_view message, WORD requestID, LPARAM lParam) {
    // `line` refers into m_log, so nothing may be appended to the log while it is in use.
    std::string& line = m_log.emplace_back(std::string(message) + Format(" %04X", requestID));
    if (message == kAddPopupMessage || message == kSetMibMessage) {
        const POPUPSVCREQ request = *FarPtr<POPUPSVCREQ>::FromParam(lParam).Get();
        line += Format(" %d %d", request.iPollInt, request.wFlag);
        // Accepting takes over the block behind hService; a refused one is not touched. A second
        // request with the same id replaces the first, while sets are kept one by one, even under
        // one id.
        if (accepts && message == kAddPopupMessage)
            requests[requestID].Reset(request.hService);
        else if (accepts)
            sets.emplace_back(requestID, OwnedRequest(request.hService));
    } else if (message == kChangePopupMessage) {
        line += Format(" %d %d", LOWORD(lParam), HIWORD(lParam));
        // For a change of service the high word is the handle of the new block; for other changes
        // it is only logged.
        if (accepts && static_cast<PopupChange>(LOWORD(lParam)) == PopupChange::Service)
            requests[requestID].Reset(HGLOBAL(HIWORD(lParam)));
    } else if (message == kDeletePopupMessage) {
        requests.erase(requestID);
    }
    return accepts;
}

FakeSheetProgram::FakeSheetProgram()
    : m_window({.title = std::string(kSheetProgram.title),
                .procedure = [this](HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
                    if (message != RegisterWindowMessage(kSheetProgram.message))
                        return DefWindowProc(window, message, wParam, lParam);
                    // A reference into the sender's own structure, so that the id and whatever
                    // `answer` writes get back to the library.
                    SHEETREQ& request = *FarPtr<SHEETREQ>::FromParam(lParam).Get();
                    const auto text = [](FarPtr<const char> pointer) {
                        return std::string(TextOf(pointer.Array()));
                    };
                    // Copied before the id is filled in, so `received` shows the request as it
                    // came. The texts are copied too, since the pointers lead into the sender's
                    // memory.
                    received.push_back(
                        {request, text(request.text1), text(request.text2), text(request.data)});
                    if (request.wCmd == SheetCommand::Register)
                        request.wID = id;
                    if (answer)
                        answer(request);
                    // Tells for every command, not only Register, whether `id` is nonzero.
                    return LRESULT{id != 0};
                }}) {}

std::vector<HWND> PopupWindows() {
    std::vector<HWND> windows = TopLevelWindows();
    std::erase_if(windows,
                  [](HWND window) { return GetWindowClass(window)->name != kPopupWindowClass; });
    return windows;
}

POPBROKER SampleDescriptor(std::string_view definition, std::string_view address) {
    POPBROKER descriptor{.wTimeOut = 2,
                         .iPollInt = 10,
                         .uHistory = 10,
                         .iYTo = 100,
                         .dwOption = kOptionOwnWindow,
                         .iLine = 1};
    iTextToNetAddr(descriptor.stAddr, address);
    descriptor.stDesc = {.ulVendorID = DatabaseIdOf("Generic"),
                         .ulDeviceDBID = DatabaseIdOf("Device"),
                         .ulAgentDBID = DatabaseIdOf("GENERIC:1.0"),
                         .wDeviceType = kDeviceTypeDevice};
    descriptor.stInst.lIndex = 1;
    CopyText(descriptor.szRComm, "public");
    CopyText(descriptor.szWComm, "private");
    CopyText(descriptor.szTitle, "sample");
    // The same name goes into both fields, because the caller may mean a definition file or, for
    // an info popup, a MIB group.
    CopyText(descriptor.szINI, definition);
    CopyText(descriptor.szGroup, definition);
    return descriptor;
}

PopupTest::~PopupTest() {
    FailAllocation(0);
    // The popups have to end while the library, the server and the user still exist. The base
    // destructor, which shuts down again, runs only after these members are gone.
    ShutDown();
    m_library = {};
    RunPending();
}

HINSTANCE PopupTest::Library() {
    if (!m_library)
        m_library = LoadedLibrary(m_file);
    return m_library.Handle();
}

int PopupTest::Create(SHORT popupID, const POPBROKER& descriptor) {
    // The block lives only until the call returns, so the library has to copy what it wants to
    // keep.
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(descriptor), kSharedBlock);
    return Call<IxCreatePopup>("IXCREATEPOPUP", popupID, server.Handle(), block.Handle());
}

std::string PopupTest::StatusBoxText(HWND popup) {
    constexpr WORD kStatusBarId = 0xE801;
    constexpr int kStatusBoxWidth = 40;
    const HWND bar = GetDlgItem(popup, kStatusBarId);
    // Forgets what was drawn before, so that only this repaint is searched; a test that needs the
    // earlier texts must read them first.
    user.texts.clear();
    user.Repaint(bar);
    for (const VirtualUser::DrawnText& text : user.texts) {
        if (text.window == bar && text.extent.left < kStatusBoxWidth)
            return std::string(Trim(text.text));
    }
    return {};
}

void PopupTest::AnswerRows(WORD requestID, const std::vector<Row>& rows, XltrStatus status,
                           const std::vector<size_t>& withHoles) {
    ASSERT_TRUE(server.requests.contains(requestID));
    // Answers with a copy, so the request stays with the server and can be answered again for the
    // next poll.
    const OwnedRequest reply(hCopyMIBSvcHandle(server.requests[requestID].Handle()));
    FillRows(reply.Handle(), rows);
    LockedBlock(reply.Handle()).As<XLTRREQUEST>()->status = status;
    bool isWalk = false;
    {
        const MibReplyView view(reply.Handle());
        isWalk = IsWalk(view.Template().Kind());
        size_t number = 0;
        for (FieldDescriptor& field : view.Template().Descriptors()) {
            // The number goes up only for descriptors of objects, as && skips the count for
            // others. With withHoles {1} the second object gets stride 1 and the rest get 0.
            if (field.IsObject())
                field.stride = std::ranges::count(withHoles, number++) > 0 ? 1 : 0;
        }
    }
    // The block stays ours: it is released at the end of this function, after the pending messages
    // have run.
    Call<IxService>(isWalk ? "IXRANGESERVICE" : "IXGETSERVICE", requestID, reply.Handle());
    RunPending();
}

}  // namespace marquent
