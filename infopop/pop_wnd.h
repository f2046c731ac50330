// A value popup: one MIB group of a device as a list of values or as a pie, with edit fields for
// the values that the user may change.
#pragma once

#include <optional>

#include "host/objhelp/reply.h"
#include "popups/frame/counter.h"
#include "popups/frame/popup_text.h"
#include "popups/frame/popup_window.h"

namespace marquent::infopop {

enum ValueCommand : WORD {
    kValidateCommand = 32800,
    kResetCommand,
    kOptionsCommand,
    kApplyCommand,
    kCancelCommand,
};
// Each value's control has the id kFirstControlId + its number.
inline constexpr WORD kFirstControlId = 200;

enum class CounterMode : BYTE { Total, Delta, Rate };

// The strings of the library's message boxes.
enum ValueMessage : WORD {
    kSetFormatError = 120,
    kSetSubmitError = 121,
    kGroupChangeError = 122,
};

// The number that a counter shows: all that it holds (Total); what it has counted since Reset
// counter (Delta); or since the last poll (Rate), unless it is lower than then, since a counter
// that has wrapped looks like one that has started again, and then what it holds.
DWORD ShownCount(const CounterState& counter, CounterMode mode, bool baseline);

enum EditState : BYTE { kUntouched = 0, kChanged = 1, kBeingEdited = 255 };

inline constexpr size_t kMaxLabel = 40;

struct ValueRecord {
    HWND control{};    // an edit field or a combo box; none for a value that cannot be changed
    WORD choices = 0;  // of a combo box; 0 for an edit field
    BYTE editState = kUntouched;
    std::string label;
    BYTE objectType = 0;   // what the device sends
    BYTE displayType = 0;  // how it is shown: POPUP.INI may show one type as another
    CounterState counter;
    std::optional<MibValue> converted;  // as it is shown

    bool IsCounter() const { return displayType == static_cast<BYTE>(FieldType::Counter); }
    std::string Text() const { return converted ? vMIBValueToText(*converted) : std::string(); }
    // What the list and the value's control show: the first line, of at most 252 characters,
    // with blanks for control characters.
    std::string ShownText() const;
};

class CPopWnd final : public CPopupWindow {
public:
    explicit CPopWnd(SHORT popupID);

    static CPopWnd* Find(SHORT popupID) { return static_cast<CPopWnd*>(FindLivePopup(popupID)); }

    // 0 or a PopupError. A popup whose set-up fails is closed.
    int iAddPopbroker(HGLOBAL hPopbroker);
    void vRemovePopbroker() override;
    std::vector<POPBROKER*> Descriptors() override;

    POPBROKER& Descriptor() const { return *m_descriptorLock.As<POPBROKER>(); }
    bool Has(DWORD options) const { return Descriptor().Has(options); }

    // Hands the poll request to the server. False if it refuses it.
    bool Register();

    void iOnPollStatus(int part, WORD status) override;
    void iOnService(int part, HGLOBAL reply) override;
    void iOnSetService(HGLOBAL reply);

    void iRedraw(RedrawTarget target);
    void vShow();
    void vHide();
    void OnOptionsChanged();
    bool IsVisible() const { return IsWindowVisible(m_hWnd); }

    // For the tests, through the exports' callers: what is shown.
    const std::vector<ValueRecord>& Values() const { return m_values; }

private:
    // Set-up and polls: pop_wnd.cpp.
    int SetUp(const POPBROKER& descriptor);
    int iBuildService(std::string_view group);
    OwnedBlock FindGroupData(std::string_view group) const;
    int iAllocData();
    void TakeReply(const MibReplyView& reply);
    bool TakeValue(size_t number, const MibValue& value);
    void ShowAfterFirstReply();
    void AcceptedService(HGLOBAL block);
    void vDestroyValueControls();
    std::string Caption() const;
    bool FollowsDeviceStore(const POPBROKER& descriptor) const override;
    void OnDeviceChanged() override;
    void OnClose() override;

    // The list: text_list.cpp.
    void vDrawTextList(CDC& dc, RedrawTarget target, bool first);
    void FitWindowToList(int lineHeight, int nameWidth);
    int ListLineHeight(RedrawTarget target, bool first) const;
    int NameColumnWidth() const;
    void OnPaint() override;
    void OnSize(int width, int height) override;
    void vUpdateToolBar(bool force);
    void vUpdatePane(WORD pane = 0);

    // The pie: pie_chart.cpp.
    void vDrawPieChart(CDC& dc, RedrawTarget target, bool first);

    // Commands: commands.cpp.
    bool OnCmdMsg(WORD id, LPARAM lParam) override;
    bool IsCommandEnabled(WORD id) const override;
    void vOnResetCounter();
    void vOnOptions();
    void ChangeGroup(const std::string& group);
    void ChangeInterval(SHORT seconds);
    void ChangeCounterMode(CounterMode mode);
    void FillOwnerGrey() const;

    // Editing and SETs: editing.cpp.
    int vCreateValueControls();
    void vLayoutValueControls();
    void OnControl(size_t number, WORD notification);
    void MarkChanged(size_t number);
    void vOnApplyChange();
    void vOnCancelChange();
    void vApplyChanges();
    void vApplyRedundancyChanges();
    void ApplyEachChanged();
    void ApplyOne(size_t number);
    std::string ControlText(size_t number) const;
    std::string SelectedText(size_t number) const;
    // `request` is the number of a value + 2, or one of the redundancy requests; a failure names
    // the value of that number.
    void SendSet(std::span<const size_t> numbers, std::span<const std::string> texts, int request);
    bool iSubmitSet(std::span<const size_t> numbers, std::span<const std::string> texts,
                    int request, WORD& error);
    void vCheckRedundancy();
    bool HasRedundancyRules() const;
    bool MayChange() const;

    OwnedBlock m_descriptorBlock;
    LockedBlock m_descriptorLock;
    DeviceNames m_names;
    std::vector<std::string> m_groups;  // to choose from in Options; none without the choice
    bool m_created = false;
    bool m_counters = false;  // the group has counters, and is polled
    HGLOBAL m_pollRequest{};  // the server's, or m_spare's
    OwnedRequest m_spare;     // built, and not yet the server's
    std::vector<ValueRecord> m_values;
    size_t m_longestLabel = 0;
    bool m_sized = false;
    int m_controlCount = 0;
    int m_editCount = 0;
    int m_holdCount = 0;
    WORD m_status = 0;
    bool m_baseline = false;
    CounterMode m_counterMode = CounterMode::Total;
    std::string m_date, m_time;
    std::string m_resetDate, m_resetTime;
    WORD m_groupFlags = 0;
    size_t m_lastChanged = 0;
    bool m_redundancy = false;
    bool m_standAlone = false;
};

}  // namespace marquent::infopop
