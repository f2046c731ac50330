// The items of a popup as tab-separated text: for the sheet program, and for a file.
#pragma once

#include "trendpop/trend_item.h"

namespace marquent::trendpop {

std::string vGetSheetHeader(const TrendItem& item);

// A row for each item, with each line's last sample, its peak and the peak's time.
std::string vGetSheetData(std::span<TrendItem* const> items);

// A block for each item, with a row for each sample.
std::string ExportText(std::span<TrendItem* const> items);

}  // namespace marquent::trendpop
