// The texts of a table popup: for the sheet program, and for a saved file.
#pragma once

#include "gridpop/definition_reader.h"

namespace marquent::gridpop {

// How the sheet program compares a column's cells when it sorts by them.
enum class ColumnKind : WORD { Number = 2, Counter = 3, Text = 5 };

struct TableTexts {
    std::string rowNames;           // each followed by a tab; empty when saving
    std::string data;               // cells separated by tabs, rows ended by the terminator
    std::vector<ColumnKind> kinds;  // of the first walked table's columns
};

// The names of table 0's columns (table 1's if it has none), separated by tabs.
std::string HeaderText(const Tables& tables);

// Of the tables that are not hidden. Saving puts the row names into the data, and ends rows with
// "\r\n". A device's texts can neither end a cell nor a row.
TableTexts DataTexts(const Tables& tables, bool saving);

}  // namespace marquent::gridpop
