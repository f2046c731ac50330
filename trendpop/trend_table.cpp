/*
 * Writes trend items as tab-separated text in two forms. The sheet has one row per item with each
 * line's newest value and peak, under a header made from one item's lines; the export has a block
 * per item with one row per sample. Both only read the items.
 */
#include "trendpop/trend_table.h"

#include "platform/system/text.h"

namespace marquent::trendpop {
namespace {

std::string TitleCell(const TrendItem& item) {
    return CellText(TextOf(item.Descriptor().szTitle));
}

std::string SheetCells(const TrendLine& line) {
    // An empty history has no back() to read, so it is answered first.
    if (line.history.Samples().empty())
        return "0.0\t0.0";
    return vFormatValue(line.history.Samples().back(), 3) + "\t" + vFormatValue(line.peak, 3) +
           "\t" + line.peakDate + " " + line.peakTime;
}

std::string ExportBlock(const TrendItem& item) {
    std::string text = Format("\r\n%s\r\n\r\n", TitleCell(item).c_str()) + "Date\tTime\t";
    for (const TrendLine& line : item.lines)
        text += "% " + CellText(line.label) + "\t";
    text += "\r\n";

    const std::span<const std::time_t> times = item.SampleTimes();
    // One index serves the times and the samples of all lines. That is valid because TrendItem
    // appends to them and shortens them together.
    for (size_t row = 0; row < times.size(); ++row) {
        text += DateText(times[row]) + "\t" + ClockText(times[row]) + "\t";
        for (const TrendLine& line : item.lines)
            text += vFormatValue(line.history.Samples()[row], 3) + "\t";
        text += "\r\n";
    }
    return text + "\r\n";
}

}  // namespace

std::string vGetSheetHeader(const TrendItem& item) {
    std::vector<std::string> lines;
    for (const TrendLine& line : item.lines) {
        const std::string label = CellText(line.label);
        // Three columns for a line: "Level/Lvl" gives "% Level", "% Lvl Peak" and "Lvl Peak Time".
        lines.push_back(Format("%% %s\t%% %s Peak\t%s Peak Time", CellText(line.name).c_str(),
                               label.c_str(), label.c_str()));
    }
    return "      Name      \t" + Join(lines, "\t");
}

std::string vGetSheetData(std::span<TrendItem* const> items) {
    std::vector<std::string> rows;
    for (const TrendItem* item : items) {
        std::string& row = rows.emplace_back(TitleCell(*item));
        for (const TrendLine& line : item->lines)
            row += "\t" + SheetCells(line);
    }
    // Rows are separated by "\n" with none after the last, whereas the export ends its rows with
    // "\r\n".
    return Join(rows, "\n");
}

std::string ExportText(std::span<TrendItem* const> items) {
    // Without items the text is empty, with no heading.
    std::string text;
    for (const TrendItem* item : items)
        text += ExportBlock(*item);
    return text;
}

}  // namespace marquent::trendpop
