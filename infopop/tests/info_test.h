/*
 * Builds descriptors for popups, feeds them poll values and reads back what their windows draw and
 * which SETs they ask for. A test usually creates popup 7 from Group(), answers a poll with
 * Poll(), and then checks Lines() or the status bar, or edits a field and looks at the SETs. The
 * helpers work on state of the base fixture: `user` collects drawn text and `server` collects
 * requests. Those that go through Window() use the first popup window, so a popup must exist
 * before they are called. AnswerSet() reads the same list that TakeSets() empties, so a SET has to
 * be answered before it is taken.
 */
#pragma once

#include <gmock/gmock.h>

#include "host/objgate/profiles.h"
#include "platform/framework/wnd.h"
#include "platform/graphics/controls.h"
#include "platform/system/text.h"
#include "testing/popups/popup_test.h"

namespace marquent {

inline constexpr SHORT kPopup = 7;
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);

// The values run on from the first, so order matters: Apply is 32803 and Cancel 32804.
enum : WORD { kValidateButton = 32800, kResetButton, kOptionsButton, kApplyButton, kCancelButton };
// These numbers overlap with the value controls below: 203 is both kMethodBox and kContactControl.
// An id therefore means something only together with its window.
enum : WORD {
    kGroupBox = 201,
    kIntervalEdit,
    kMethodBox,
    kDataValueBox,
    kTotalRadio,
    kDeltaRadio,
    kRateRadio
};
// The controls of the System group's values.
enum : WORD { kFirstValueControl = 200, kContactControl = 203, kNameControl, kLocationControl };

// The order is that of the controls: the value at index 3, "ops", appears in control 200 + 3 =
// 203, kContactControl.
inline const std::vector<std::string> kSystemValues = {
    "router one", "1.3.6.1.4.1.32473", "100", "ops", "core", "lab"};

class InfoTest : public PopupTest {
protected:
    InfoTest() : PopupTest("INFOPOP.DLL") {}

    static POPBROKER Group(std::string_view group, DWORD options = 0) {
        POPBROKER descriptor = SampleDescriptor("", "127.0.70.1");
        // Ends the string at its first character, leaving the sample's name empty. The options are
        // added to those the sample already has, not put in their place.
        descriptor.szINI[0] = 0;
        CopyText(descriptor.szGroup, group);
        descriptor.dwOption |= options;
        return descriptor;
    }

    static POPBROKER RedundantUnit(DWORD options = 0) {
        POPBROKER descriptor = Group("Redundancy", options);
        // The ids name a kind of device that the group is meant for; Group("Redundancy") alone is
        // refused when polled repeatedly.
        descriptor.stDesc.ulAgentDBID = DatabaseIdOf("REDUNDANT:1.0");
        descriptor.stDesc.ulDeviceDBID = DatabaseIdOf("Redundant Unit");
        return descriptor;
    }

    void AllowChanges(bool allowed = true) { SetHostSetting("AccessLevel", allowed ? "2" : "1"); }

    // at() throws if there is no popup, instead of handing out a bad handle.
    static HWND Window() { return PopupWindows().at(0); }
    static HWND Control(WORD id) { return GetDlgItem(Window(), id); }
    static bool Enabled(WORD command) {
        return CWnd::FromHandle(Window())->IsCommandEnabled(command);
    }
    static HWND StatusBar() { return GetDlgItem(Window(), 0xE801); }

    void Poll(const Row& values) { Answer(kPopup, values); }

    // The lines of the list that show a value, as the window draws them: "label\tvalue".
    std::vector<std::string> Lines() { return LinesIn(Window()); }
    std::vector<std::string> LinesIn(HWND window, bool repaint = true) {
        // Texts pile up from one paint to the next. Without the clearing, a row painted twice
        // would read "Contact\tops\tContact\tops". Pass false to read what has already been drawn.
        if (repaint) {
            user.texts.clear();
            user.Repaint(window);
        }
        // Pieces with the same top edge form one row, and the map puts the rows in order from top
        // to bottom. A row of one piece has a label or heading but no value, and is left out.
        std::map<int, std::vector<std::string>> rows;
        for (const VirtualUser::DrawnText& text : user.texts) {
            if (text.window == window)
                rows[text.extent.top].push_back(text.text);
        }
        std::vector<std::string> lines;
        for (const auto& [top, pieces] : rows) {
            if (pieces.size() > 1)
                lines.push_back(Join(pieces, "\t"));
        }
        return lines;
    }

    std::string StatusTexts() { return std::string(Trim(Join(user.Repaint(StatusBar()), " "))); }
    // A corner of the status box, clear of its text.
    static COLORREF StatusColor() { return VirtualUser::Pixel(StatusBar(), {8, 6}); }

    // As a user does: into the field, and then a new text.
    void Edit(WORD id, std::string_view text) {
        SetFocus(Control(id));
        // Lets the messages caused by the change of focus run before the text is typed.
        RunPending();
        user.Type(Window(), id, text);
    }

    // "8005 tag 0400: sysContact=new" for each SET that the library asked for; an object that is
    // left as it is shows "*".
    std::vector<std::string> TakeSets() {
        std::vector<std::string> sets;
        for (const auto& [requestID, block] : server.sets) {
            const MibReplyView request(block.Handle());
            std::string line = Format("%04X tag %04X:", requestID, request.Header().tag);
            const auto objects = request.Template().Objects();
            for (size_t column = 0; column < objects.size(); ++column) {
                // The temporary string behind c_str() lives until the whole statement ends, so it
                // outlasts the call to Format.
                line +=
                    Format(" %s=%s", objects[column].name,
                           objects[column].hasValue ? request.Value(column).Text().c_str() : "*");
            }
            sets.push_back(line);
        }
        server.sets.clear();
        return sets;
    }

    // Answers the SET that was asked for `number`-th, with this status.
    void AnswerSet(size_t number, XltrStatus status) {
        // Counts from 0, and throws if fewer SETs were asked for.
        const auto& [requestID, block] = server.sets.at(number);
        // The reply is the request itself with another status, so its objects and values match
        // what was asked.
        const OwnedRequest reply(hCopyMIBSvcHandle(block.Handle()));
        LockedBlock(reply.Handle()).As<XLTRREQUEST>()->status = status;
        Call<IxService>("IXSETSERVICE", requestID, reply.Handle());
        RunPending();
    }

    // Presses OK after the actions.
    void InOptions(const std::function<void(HWND)>& actions) {
        // Set up before the click, which is what opens the dialog. The handler refers to `actions`
        // by reference, so it must have run by the time this method returns.
        user.OnNextDialog([&](HWND dialog) {
            actions(dialog);
            user.ClickButton(dialog, IDOK);
        });
        user.ClickToolButton(Window(), kOptionsButton);
    }
};

}  // namespace marquent
