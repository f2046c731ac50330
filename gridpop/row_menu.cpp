// Row menus: a click on a row of the sheet shows its table's PopMenu, and an entry opens a popup,
// or starts a program, for each selected row.
#include "gridpop/row_command.h"

#include <cstring>

#include "gridpop/pop_wnd.h"
#include "host/popbroker/popbroker.h"
#include "host/tarsik/tarsik.h"
#include "platform/graphics/input.h"
#include "platform/graphics/prompts.h"
#include "platform/system/text.h"
#include "popups/frame/popup_trace.h"

namespace marquent::gridpop {
namespace {

constexpr DWORD kRowPopupOptions = kOptionOwnWindow | 0x0067;
constexpr WORD kCommandOutput = 0xFFFF;
constexpr double kDefaultAlarm = 10;

constexpr std::pair<std::string_view, DWORD> kDisplays[] = {
    {"CallBack", kOptionCallBack}, {"Table", kOptionTable},     {"Line", kOptionLineChart},
    {"Pie", kOptionPieChart},      {"GrpBar", kOptionGroupBar},
};

size_t RowsShown(const GridTable& table) {
    if (table.Has(kTableWalked))
        return std::max<size_t>(table.rows.size(), 1);
    if (table.Has(kTableTwoColumns))
        return std::max<size_t>(table.items.size(), 1);
    return table.IsGroupTable() ? std::max<size_t>(table.groupCount, 1) : 1;
}

std::string Setting(std::string_view section, std::string_view key) {
    return GetPrivateProfileString(section, key, "", kPopupProfile);
}

bool IsYes(std::string_view section, std::string_view key) {
    return ToLower(Setting(section, key)).starts_with('y');
}

// The index of the row's descriptor comes from the row's own objects.
void DescribeRow(const GridTable& table, const GridRow& row, std::string_view section,
                 POPBROKER& descriptor) {
    if (IsYes(section, "Title"))
        CopyText(descriptor.szTitle, row.name);
    MibInstance& instance = descriptor.stInst;
    for (size_t n = 0; n < table.objectNames.size(); ++n) {
        const ObjectValue& object = row.objects.at(n + table.indexOffset);
        switch (iGetMIBObjectSyntax(table.objectNames[n])) {
        case MibIndexRole::Index:
            instance.lIndex = static_cast<int32_t>(object.current);
            break;
        case MibIndexRole::Slot:
            instance.bySlot = static_cast<BYTE>(object.current);
            break;
        case MibIndexRole::Port:
            instance.byPort = static_cast<BYTE>(object.current);
            break;
        case MibIndexRole::Mac:
            if (const std::optional<MacAddress> mac = ParseMacText(object.text))
                instance.abyMacAddr = *mac;
            break;
        case MibIndexRole::None:
            break;
        }
    }
}

void DescribePopup(std::string_view section, POPBROKER& descriptor) {
    CopyText(descriptor.szINI, Setting(section, "INIFile"));
    descriptor.iLine = static_cast<SHORT>(LeadingInteger(Setting(section, "Item")));
    CopyText(descriptor.szGroup, Setting(section, "Group"));
    const std::string display = Setting(section, "Display");
    const auto* known =
        std::ranges::find(kDisplays, display, &std::pair<std::string_view, DWORD>::first);
    descriptor.dwOption |= known != std::end(kDisplays) ? known->second : kOptionTextList;
    descriptor.iPollInt = static_cast<SHORT>(LeadingInteger(Setting(section, "PollInt")));
    const std::string alarm = Setting(section, "AlarmValue");
    descriptor.dAlarm[0] = alarm.empty() ? kDefaultAlarm : LeadingInteger(alarm);
    if (IsYes(section, "Alarm"))
        descriptor.dwOption |= kOptionAlarm;
    if (IsYes(section, "MultiItems"))
        descriptor.dwOption |= kOptionMultiItems;
}

// Rows that share a popup add to the one that the first of them opened.
class SharedPopup {
public:
    void Forget() { m_result = 0; }

    void Open(const POPBROKER& descriptor, bool shared) {
        const bool adds = shared && m_result > 0 && LOWORD(m_result) != 0;
        const LONG result = adds ? OpenPopup(descriptor, LOWORD(m_result), HIWORD(m_result))
                                 : OpenPopup(descriptor, 0, 0);
        if (!adds)
            m_result = result;
    }

private:
    LONG m_result = 0;
};

}  // namespace

const MessageMap& CPopWnd::GetMessageMap() const {
    static const MessageMap map(CPopupWindow::GetMessageMap(),
                                {OnMessage<&CPopWnd::OnRowClick>(kSheetProgram.message)});
    return map;
}

std::optional<std::pair<int, size_t>> CPopWnd::FindRow(int number) const {
    size_t rest = number;
    for (int j = 0; j < std::ssize(m_tables) && rest > 0; ++j) {
        const GridTable& table = *m_tables[j];
        if (table.Has(kTableHidden))
            continue;
        if (rest <= RowsShown(table))
            return std::pair(j, rest - 1);
        rest -= RowsShown(table);
    }
    return std::nullopt;
}

LRESULT CPopWnd::OnRowClick(WPARAM, LPARAM lParam) {
    m_clicked = FindRow(LOWORD(lParam));
    if (!m_clicked)
        return 0;
    Menu menu;
    for (const std::string& entry : SplitList(m_tables[m_clicked->first]->popMenu, ",")) {
        if (menu.items.size() == kRowMenuEntries)
            break;
        menu.items.push_back({.text = entry.substr(0, entry.find(':')),
                              .command = static_cast<WORD>(kFirstRowCommand + menu.items.size())});
    }
    if (!menu.items.empty())
        TrackPopupMenu(menu, GetCursorPos(), m_hWnd);
    return 1;
}

void CPopWnd::vOnRowMenu(size_t entry) {
    const std::optional<std::pair<int, size_t>> clicked = std::exchange(m_clicked, std::nullopt);
    if (!m_sheetId || !clicked || !g_sheetProgram.Exists())
        return;
    SHEETREQ request{.wCmd = SheetCommand::SelectedRows, .wID = m_sheetId};
    g_sheetProgram.Send(request);
    const std::vector<std::string> tokens = SplitList(m_tables.at(clicked->first)->popMenu, ",");
    if (!IsOpen() || entry >= tokens.size())
        return;
    const std::string& token = tokens[entry];

    SharedPopup shared;
    std::array<WORD, std::size(SHEETREQ{}.rows)> selected{};
    std::memcpy(selected.data(), BytesOf(request).subspan(offsetof(SHEETREQ, rows)).data(),
                sizeof selected);
    for (const WORD number : selected) {
        const std::optional<std::pair<int, size_t>> found = number ? FindRow(number) : std::nullopt;
        if (!found || !IsOpen())
            continue;
        const GridTable& table = *m_tables[found->first];
        const std::vector<std::string> own = SplitList(table.popMenu, ",");
        if (entry >= own.size() || own[entry] != token)
            continue;
        if (found->first != clicked->first)
            shared.Forget();
        POPBROKER descriptor = table.Descriptor();
        if (table.Has(kTableWalked) && found->second < table.rows.size())
            DescribeRow(table, table.rows[found->second], token, descriptor);
        descriptor.dwOption = kRowPopupOptions;
        descriptor.rcOwner = {};
        descriptor.wOutput = static_cast<WORD>(LeadingInteger(Setting(token, "Output")));
        const std::string syntax = Setting(token, "Syntax");
        if (descriptor.wOutput == kCommandOutput && !syntax.empty()) {
            StartRowCommand(GetPrivateProfileString("Command Line", syntax, "", kHostProfile),
                            descriptor);
            continue;
        }
        DescribePopup(token, descriptor);
        shared.Open(descriptor, IsYes(token, "MultiInst") && found->first == clicked->first);
    }
}

}  // namespace marquent::gridpop
