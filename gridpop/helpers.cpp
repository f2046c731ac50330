// A table popup's dealings with the sheet program and the chart program.
#include "gridpop/pop_wnd.h"

#include <cmath>
#include <numeric>

#include "platform/graphics/screen.h"
#include "platform/system/text.h"

namespace marquent::gridpop {
namespace {

constexpr int kFrameReach = 2;  // the sunken frame around the content
// The comparison is strict: a column whose sum is exactly 1 counts as too small to be divided into
// shares.
constexpr float kLeastRateSum = 1.0F;

// The order is shared by m_chartBlocks, by kLeastChartBytes and by the sizes that FillChart works
// out, so a block added or moved here must be added or moved there too.
enum ChartBlock : size_t { kNamesBlock, kGroupNamesBlock, kValuesBlock, kXValuesBlock };
constexpr size_t kLeastChartBytes[] = {kChartNamesBytes, kChartNamesBytes, kChartValuesBytes,
                                       kChartXValuesBytes};

// What the chart shows of table 0: a name for each series and group, and a value for each pair.
struct ChartData {
    std::vector<std::string> names;
    // Because of that empty first entry, the number of groups is the size less one.
    std::vector<std::string> groupNames;  // the first is empty
    // Series k of group g is at g * series + k, which both rate passes count on.
    std::vector<float> values;            // group by group
};

// A value that the agent did not give is no number, and the chart program draws no bar for it.
float ColumnValue(const GridTable& table, const std::vector<ObjectValue>& objects,
                  const GridItem& item, int operand, float formulaValue) {
    // A formula's lacking mark is kept in its result record, which item.operand names, so the
    // caller's operand matters just for a plain object.
    const int record = item.formula ? item.operand : operand;
    if (record >= 0 && std::cmp_less(record, objects.size()) && objects[record].lacking)
        return std::numeric_limits<float>::quiet_NaN();
    if (item.formula)
        return formulaValue;
    if (operand < 0 || std::cmp_greater_equal(operand, objects.size()))
        return 0;
    return static_cast<float>(objects[operand].Value(table.baseline));
}

// A TableRate column shows each row's share of the column's sum, once that sum is above 1.
void ScaleTableRates(const GridTable& table, std::vector<float>& values) {
    // With 3 series, column 1 is read at places 1, 4, 7 and so on.
    const size_t series = table.items.size();
    for (size_t k = 0; k < series; ++k) {
        if (table.items[k].rate != RateKind::TableRate)
            continue;
        float sum = 0;
        // A missing value counts as 0 here, since one NaN would turn the whole sum into NaN. In
        // the next loop it stays NaN, so its bar is still left out.
        for (size_t at = k; at < values.size(); at += series)
            sum += std::isnan(values[at]) ? 0 : values[at];
        // The sum is complete before the first value is overwritten. Values of 50, 30 and 120 sum
        // to 200 and become 25, 15 and 60; with a sum of 1 or less the loop does not run and the
        // raw values remain.
        for (size_t at = k; sum > kLeastRateSum && at < values.size(); at += series)
            values[at] = values[at] / sum * 100;
    }
}

// Column g of a GroupRate shows how group c's object g shares the sum of every group's object g,
// once that sum is above 1; below it, the column shows nothing. Each group has objects of its own,
// where the column's formula has one result for all of them.
void GroupRates(const GridTable& table, std::vector<float>& values) {
    const size_t series = table.items.size();
    const auto perGroup = static_cast<size_t>(table.objectsPerGroup);
    // With 4 objects to a group, group 2 and column 1 give object 9. A column past the group's own
    // objects counts as 0 instead of running into the next group, and the limit at objectCount
    // keeps out the formula results and the reply counter stored behind the objects.
    const auto value = [&](size_t group, size_t column) {
        const size_t object = group * perGroup + column;
        return column < perGroup && std::cmp_less(object, table.objectCount)
                   ? static_cast<float>(table.objects[object].Value(table.baseline))
                   : 0.0F;
    };
    for (size_t column = 0; column < series; ++column) {
        if (table.items[column].rate != RateKind::GroupRate)
            continue;
        float sum = 0;
        for (size_t group = 0; group < table.groupCount; ++group)
            sum += value(group, column);
        // This replaces what ColumnValue had put there. Two groups with 30 and 90 sum to 120 and
        // show 25 and 75.
        for (size_t group = 0; group < table.groupCount; ++group)
            values[group * series + column] =
                sum > kLeastRateSum ? value(group, column) / sum * 100 : 0.0F;
    }
}

// A group table takes its groups from its one list of objects, any other table from its rows. Both
// ways add the values in item order within a group, and the rate passes come last because they
// need the whole column.
ChartData ChartDataOf(const GridTable& table) {
    ChartData data;
    for (const GridItem& item : table.items)
        data.names.push_back(item.name);
    data.groupNames.emplace_back();
    if (table.IsGroupTable()) {
        for (size_t group = 0; group < table.groupCount; ++group) {
            data.groupNames.push_back(group < table.groupNames.size() ? table.groupNames[group]
                                                                      : "");
            for (const GridItem& item : table.items)
                data.values.push_back(ColumnValue(table, table.objects, item,
                                                  table.GroupOperand(item, group), item.result));
        }
        GroupRates(table, data.values);
        return data;
    }
    for (size_t row = 0; row < table.rows.size(); ++row) {
        const GridRow& each = table.rows[row];
        // A row without a name is shown by its number, counted from 1.
        data.groupNames.push_back(each.name.empty() ? std::to_string(row + 1) : each.name);
        for (size_t k = 0; k < table.items.size(); ++k)
            data.values.push_back(ColumnValue(table, each.objects, table.items[k],
                                              table.items[k].operand, each.values[k]));
    }
    ScaleTableRates(table, data.values);
    return data;
}

void WriteNames(Bytes block, std::span<const std::string> names) {
    for (size_t n = 0; n < names.size(); ++n)
        CopyText(ViewArray<char>(block, n * kChartNameSize, kChartNameSize), names[n]);
}

// The bit pattern is written, so NaN reaches the chart program unchanged as the mark of a missing
// value.
void WriteFloats(Bytes block, std::span<const float> values) {
    for (size_t n = 0; n < values.size(); ++n)
        WriteLittleEndian(block.subspan(n * sizeof(float), sizeof(float)),
                          std::bit_cast<uint32_t>(values[n]));
}

}  // namespace

void CPopWnd::Register() {
    if (IsGroupBar())
        iRegisterChart();
    else
        iRegisterSheet();
}

int CPopWnd::iRegisterSheet() {
    // A second call while the sheet is registered does nothing and reports success.
    if (!g_sheetProgram.Exists() || m_sheetId || m_tables.empty())
        return m_sheetId ? 0 : POPERR_WINDOW;
    // The first table's flags set the style of the whole sheet, even with several tables.
    const GridTable& first = *m_tables.front();
    WORD style = first.Has(kTableTwoColumns) ? kSheetStyleTwoColumns : kSheetStyleTable;
    if (first.Has(kTableUnsorted))
        style |= kSheetStyleUnsorted;
    const TableTexts texts = DataTexts(m_tables, false);
    // The request holds bare pointers into these texts, so they must live until the last send
    // below.
    const FarText header(HeaderText(m_tables));
    const FarText rowNames(texts.rowNames);
    const FarText data(texts.data);
    SHEETREQ request{.wCmd = SheetCommand::Register,
                     .hWnd = m_hWnd,
                     .wStyle = style,
                     .text1 = header.Pointer(),
                     .text2 = rowNames.Pointer(),
                     .data = data.Pointer()};
    // The kind of entry k goes to place k + 1; place 0 stays zero, and kinds beyond the array's
    // end are dropped.
    for (size_t k = 0; k < texts.kinds.size() && k + 1 < std::size(request.rows); ++k)
        request.rows[k + 1] = static_cast<WORD>(texts.kinds[k]);
    SetScreenArea(request, m_hWnd, ContentRect());
    if (!g_sheetProgram.Send(request) || !IsOpen())
        return POPERR_WINDOW;
    m_sheetId = request.wID;
    // The same request is sent again, now with the id that the sheet program has filled in, and
    // comes back with the size in cx and cy.
    request.wCmd = SheetCommand::NeededSize;
    if (g_sheetProgram.Send(request) && IsOpen())
        FitWindowTo({request.cx, request.cy});
    return m_sheetId ? 0 : POPERR_WINDOW;
}

// The window grows to show the whole table, as far as the screen allows.
void CPopWnd::FitWindowTo(CSize table) {
    const CRect client = GetClientRect();
    const CRect content = ContentRect();
    // What the client area holds besides the content is kept, and the frame is added on both
    // sides. For a table 300 wide, a client width of 420 and a content width of 400, the result is
    // 300 + 20 + 4 = 324.
    CSize size{table.cx + client.Width() - content.Width() + 2 * kFrameReach,
               table.cy + client.Height() - content.Height() + 2 * kFrameReach};
    const CSize screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    CRect place = CRect::At(GetWindowRect(m_hWnd).TopLeft(), size);
    // A window that would pass the right or bottom edge is first moved to the left or top edge at
    // full size. On a screen 1024 wide, a width of 400 at 700 would end at 1100, so the window
    // goes to 0.
    if (place.right > screen.cx)
        place = CRect::At({0, place.top}, size);
    if (place.bottom > screen.cy)
        place = CRect::At({place.left, 0}, size);
    // Still too tall at the top edge, so the height is cut to the screen and the width gains room
    // for a vertical scroll bar.
    if (place.bottom > screen.cy) {
        place.bottom = screen.cy;
        place.right += GetSystemMetrics(SM_CXVSCROLL);
    }
    // This comes last because the scroll bar's width may have pushed the right edge off the
    // screen.
    place.right = std::min(place.right, screen.cx);
    MoveWindow(m_hWnd, place.ToPlacement());
}

int CPopWnd::iRegisterChart() {
    if (!g_chartProgram.Exists() || m_chartId || m_tables.empty())
        return m_chartId ? 0 : POPERR_WINDOW;
    CHARTREQ request{.wCmd = ChartCommand::Register, .hWnd = m_hWnd, .wKind = ChartKind::GroupBars};
    SetScreenArea(request, m_hWnd, ContentRect());
    if (FillChart(request, true) && g_chartProgram.Send(request) && IsOpen())
        m_chartId = request.wID;
    return m_chartId ? 0 : POPERR_WINDOW;
}

// The blocks grow with the table, so that the chart shows all of it.
bool CPopWnd::FillChart(CHARTREQ& request, bool allocate) {
    const ChartData data = ChartDataOf(*m_tables.front());
    // In the order of ChartBlock. For 3 series and 5 groups: 3 names, 6 group names, 15 values in
    // 60 bytes and 5 x values in 20 bytes.
    const size_t needed[] = {
        data.names.size() * kChartNameSize, data.groupNames.size() * kChartNameSize,
        data.values.size() * sizeof(float), (data.groupNames.size() - 1) * sizeof(float)};
    for (size_t n = 0; n < m_chartBlocks.size(); ++n) {
        OwnedBlock& block = m_chartBlocks[n];
        // A data update passes false and so works only with blocks left from registration.
        if (!block && !allocate)
            return false;
        // A block that is already large enough is kept, so blocks do not shrink when the table
        // does.
        const size_t size = std::max(needed[n], kLeastChartBytes[n]);
        if (!block)
            block = OwnedBlock(GlobalAlloc(kSharedBlock, size));
        else if (GlobalSize(block.Handle()) < size && !GlobalReAlloc(block.Handle(), size))
            block.Reset();
        if (!block) {
            // One failure gives up the four blocks together, so that no request goes out with part
            // of them.
            std::ranges::for_each(m_chartBlocks, [](OwnedBlock& each) { each.Reset(); });
            return false;
        }
    }
    WriteNames(m_chartBlocks[kNamesBlock].Lock().Data(), data.names);
    WriteNames(m_chartBlocks[kGroupNamesBlock].Lock().Data(), data.groupNames);
    WriteFloats(m_chartBlocks[kValuesBlock].Lock().Data(), data.values);
    // The list of group names has at least its empty first entry, so the subtraction cannot wrap
    // below 0. Three groups get the x values 0, 1 and 2.
    std::vector<float> xValues(data.groupNames.size() - 1);
    std::iota(xValues.begin(), xValues.end(), 0.0F);
    WriteFloats(m_chartBlocks[kXValuesBlock].Lock().Data(), xValues);

    request.series = static_cast<WORD>(data.names.size());
    request.groups = static_cast<WORD>(xValues.size());
    request.hNames = m_chartBlocks[kNamesBlock].Handle();
    request.hGroupNames = m_chartBlocks[kGroupNamesBlock].Handle();
    request.hValues = m_chartBlocks[kValuesBlock].Handle();
    request.hXValues = m_chartBlocks[kXValuesBlock].Handle();
    return true;
}

void CPopWnd::UnregisterSheet() {
    SHEETREQ request{.wCmd = SheetCommand::Unregister, .wID = m_sheetId};
    // The id is cleared before the send, so a call that comes in meanwhile finds 0 and does not
    // unregister twice. The request already holds the old id.
    if (std::exchange(m_sheetId, 0) && g_sheetProgram.Exists())
        g_sheetProgram.Send(request);
}

// The chart program keeps no block: what it draws it has copied.
void CPopWnd::UnregisterChart() {
    CHARTREQ request{.wCmd = ChartCommand::Unregister, .wID = m_chartId};
    if (std::exchange(m_chartId, 0) && g_chartProgram.Exists())
        g_chartProgram.Send(request);
    // The blocks go after the send, and also when there was no id, as after a registration that
    // failed once they were filled.
    std::ranges::for_each(m_chartBlocks, [](OwnedBlock& each) { each.Reset(); });
}

void CPopWnd::vSendHelperData() {
    // A hidden window sends nothing; its helpers keep what they were last given.
    if (!IsWindowVisible(m_hWnd) || m_tables.empty())
        return;
    if (m_sheetId && g_sheetProgram.Exists()) {
        const TableTexts texts = DataTexts(m_tables, false);
        const FarText rowNames(texts.rowNames);
        const FarText data(texts.data);
        SHEETREQ request{.wCmd = SheetCommand::Data,
                         .wID = m_sheetId,
                         .text2 = rowNames.Pointer(),
                         .data = data.Pointer()};
        g_sheetProgram.Send(request);
    }
    // The popup may have closed during the send to the sheet program, so this is asked before the
    // chart's data is gathered.
    if (!IsOpen())
        return;
    CHARTREQ request{.wCmd = ChartCommand::Data, .wID = m_chartId};
    if (m_chartId && g_chartProgram.Exists() && FillChart(request, false))
        g_chartProgram.Send(request);
}

// One number is cast to the command type of either program, so a caller must pass a command whose
// value means the same in both.
void CPopWnd::TellArea(WORD command) {
    if (m_sheetId && g_sheetProgram.Exists()) {
        SHEETREQ request{.wCmd = static_cast<SheetCommand>(command), .wID = m_sheetId};
        SetScreenArea(request, m_hWnd, ContentRect());
        g_sheetProgram.Send(request);
    }
    if (m_chartId && g_chartProgram.Exists()) {
        CHARTREQ request{.wCmd = static_cast<ChartCommand>(command), .wID = m_chartId};
        SetScreenArea(request, m_hWnd, ContentRect());
        g_chartProgram.Send(request);
    }
}

}  // namespace marquent::gridpop
