/*
 * Builds devices, views and tables from the statements of a description. Load sorts the statements
 * by keyword and runs them in phases, and each line is handed down from network to device to view
 * to table, with nested bodies read by the reader of the next level. A reader recognises a line by
 * taking its first keyword, and consumes words strictly from left to right. Names and blocks
 * outlive a single Load, so Extend can use them later.
 */
#include "simnet/loader.h"

#include <algorithm>

#include "simnet/behaviours.h"
#include "simnet/literals.h"
#include "simnet/network.h"

namespace marquent::simnet {
namespace {

// Moves out the statements that begin with a keyword.
std::vector<Statement> Extract(std::vector<Statement>& statements, std::string_view keyword) {
    // The partition is stable, so both the statements taken and those left keep their written
    // order. Each statement must have at least one word.
    const auto first =
        std::stable_partition(statements.begin(), statements.end(),
                              [&](const auto& s) { return !s.words[0].Is(keyword); });
    std::vector<Statement> taken(std::make_move_iterator(first),
                                 std::make_move_iterator(statements.end()));
    statements.erase(first, statements.end());
    return taken;
}

// Accepts only a column that the table already has, so column lines must come before the index and
// status lines that refer to them.
uint32_t TakeColumnNumber(Line& line, const Table& table) {
    const auto number = static_cast<uint32_t>(line.TakeNumber("a column", 0, UINT32_MAX));
    if (!table.FindColumn(number))
        throw Error("column " + std::to_string(number) + " has not been declared");
    return number;
}

void AddColumn(Table& table, std::string_view numberText, Object initial) {
    const auto number = static_cast<uint32_t>(ParseNumber(numberText, 0, UINT32_MAX));
    // Declaring a number again replaces the initial object but keeps the column's place, and
    // ReadRow assigns its words by place.
    const auto known = std::ranges::find(table.columns, number, &Column::number);
    if (known == table.columns.end())
        table.columns.push_back({number, std::move(initial)});
    else
        known->initial = std::move(initial);
}

// TYPE or NUMBER:TYPE; without a number a column follows the one before it.
void ReadColumnList(Line& line, Table& table) {
    do {
        const std::string_view word = line.Take("a type").text;
        const size_t colon = word.find(':');
        // The next number follows the column last in the list, not the highest one. In an empty
        // table, integer 5:string gauge gives the columns 1, 5 and 6.
        const uint32_t next = table.columns.empty() ? 1 : table.columns.back().number + 1;
        if (colon == std::string_view::npos)
            AddColumn(table, std::to_string(next), ParseType(word));
        else
            AddColumn(table, word.substr(0, colon), ParseType(word.substr(colon + 1)));
    } while (!line.AtEnd());
}

void ReadStatus(Line& line, Table& table) {
    StatusColumn status{TakeColumnNumber(line, table)};
    // A preset replaces the whole status, so it has to come before the create and delete words,
    // which then add to it.
    if (line.TakeIf("entrystatus"))
        status = StatusColumn::EntryStatus(status.number);
    else if (line.TakeIf("rowstatus"))
        status = StatusColumn::RowStatus(status.number);
    while (!line.AtEnd()) {
        if (line.TakeIf("create")) {
            const int64_t value = line.TakeNumber("a status", INT32_MIN, INT32_MAX);
            status.creates[value] = static_cast<int32_t>(value);
        } else if (line.TakeIf("delete")) {
            status.deletes.insert(line.TakeNumber("a status", INT32_MIN, INT32_MAX));
        } else {
            // Any other word is left for ExpectEnd to reject; nothing else would end the loop.
            line.ExpectEnd();
        }
    }
    // The column exists, because TakeColumnNumber has checked it. It becomes writable whatever
    // access it was declared with, but a later column line for the same number replaces this
    // initial object and its access.
    std::ranges::find(table.columns, status.number, &Column::number)->initial.access =
        Access::ReadWrite;
    table.status = std::move(status);
}

void ReadCommunity(Line& line, Device& device) {
    const std::string community = line.Take("a community").text;
    const bool mayWrite = line.TakeIf("rw");
    // Read-only is the default, so ro changes nothing; it is taken only to bring the line to a
    // possible view.
    if (!mayWrite)
        line.TakeIf("ro");
    device.AddCommunity(community, mayWrite, line.TakeIf("view") ? line.Take("a view").text : "");
}

}  // namespace

// Names come first because everything else may refer to them, and blocks come before the lines
// that may use them. Extensions are set aside and run last, when every device of this description
// exists, even one written below its extension.
void Loader::Load(std::vector<Statement> statements) {
    DefineNames(Extract(statements, "name"));
    for (const Statement& block : Extract(statements, "block"))
        At(block, [&] { DefineBlock(block); });
    const std::vector<Statement> extensions = Extract(statements, "extend");
    const LineVisitor read = [this](Line& line) { ReadNetworkLine(line); };
    Scope(m_blocks).Run(statements, read);
    Scope(m_blocks).Run(extensions, read);
}

// Defines no names or blocks of its own, but can use the blocks from earlier calls of Load.
void Loader::Extend(Device& device, const std::vector<Statement>& statements) {
    Scope(m_blocks).Run(statements, [&](Line& line) { ReadDeviceLine(line, device); });
}

// A name may build on one that is defined further on, so each round takes those that it can.
void Loader::DefineNames(std::vector<Statement> definitions) {
    const auto define = [this](Line& line) {
        line.Take("name");
        const std::string name = line.Take("a name").text;
        m_names.Define(name, m_names.Resolve(line.Take("an identifier").text));
    };
    while (!definitions.empty()) {
        // Moves the definitions whose identifier can be resolved now to the front. If b builds on
        // a and a is written below it, the first round takes a and the second b. Every round
        // erases at least one definition, so the loop ends.
        auto waiting = std::stable_partition(
            definitions.begin(), definitions.end(),
            [this](const Statement& s) { return m_names.Find(s.words.back().text).has_value(); });
        if (waiting == definitions.begin())
            ++waiting;  // none can be defined: let the first say why
        Scope(m_blocks).Run({definitions.begin(), waiting}, define);
        definitions.erase(definitions.begin(), waiting);
    }
}

void Loader::DefineBlock(const Statement& block) {
    if (block.words.size() < 2)
        throw Error("expected the name of the block");
    // On a duplicate, emplace leaves the first block in place, and its position goes into the
    // message. Since the blocks persist, this also catches a name used by an earlier Load.
    const auto [known, isNew] = m_blocks.emplace(block.words[1].text, block);
    if (!isNew)
        throw Error("block '" + known->first + "' is already defined at " + known->second.place);
}

// Both forms may list further addresses after the first, which for an extension is the one that
// finds the device.
void Loader::ReadNetworkLine(Line& line) {
    const bool isNew = line.TakeIf("device");
    if (!isNew && !line.TakeIf("extend"))
        line.ExpectEnd();
    const std::string address = line.Take("an address").text;
    Device& device = isNew ? m_network.AddDevice(address) : m_network.DeviceAt(address);
    while (!line.AtEnd())
        m_network.AddAddress(device, line.Take("an address").text);
    line.RunBody([&](Line& inner) { ReadDeviceLine(inner, device); });
}

// Keywords are tried before object names. A line that matches none goes to ReadViewLine with the
// device itself as the view, so its objects are shared by all communities.
void Loader::ReadDeviceLine(Line& line, Device& device) {
    if (line.TakeIf("community")) {
        ReadCommunity(line, device);
    } else if (line.TakeIf("address")) {
        m_network.AddAddress(device, line.Take("an address").text);
    } else if (line.TakeIf("ipx")) {
        m_network.AddIpxAddress(device, line.Take("an IPX address").text);
    } else if (line.TakeIf("silent")) {
        device.SetSilent(true);
    } else if (line.TakeIf("delay")) {
        device.SetDelay(Milliseconds(line.TakeNumber("milliseconds", 0, INT32_MAX)));
    } else if (line.TakeIf("maxsize")) {
        device.SetMaxAnswerSize(static_cast<size_t>(line.TakeNumber("a size", 0, UINT16_MAX)));
    } else if (line.TakeIf("stuck")) {
        device.StickAt(line.Take("an object").text);
    } else if (line.TakeIf("view")) {
        View& view = device.GetView(line.Take("the name of the view").text);
        line.RunBody([&](Line& inner) { ReadViewLine(inner, view); });
    } else if (!ReadBehaviour(line, device)) {
        ReadViewLine(line, device);
    }
}

// Returns false without having taken a word, which lets ReadDeviceLine pass the same line on to
// ReadViewLine.
bool Loader::ReadBehaviour(Line& line, Device& device) {
    const auto object = [&] { return m_names.Resolve(line.Take("an object").text); };
    const auto state = [&] {
        return static_cast<int32_t>(line.TakeNumber("a state", INT32_MIN, INT32_MAX));
    };
    if (line.TakeIf("autonumber")) {
        NumberNewRows(device, object());
    } else if (line.TakeIf("renumber")) {
        RenumberAfterDeletions(device, object());
    } else if (line.TakeIf("cascade")) {
        // Taken in a statement of its own because C++ does not fix the order in which function
        // arguments are evaluated, and both calls consume words from the line.
        const snmp::Oid keyColumn = object();
        CascadeDeletions(device, keyColumn, object());
    } else if (line.TakeIf("login")) {
        // Braces, unlike function arguments, are evaluated from left to right, so the words are
        // taken in the order written: object, password, object, state, state.
        CheckLogins(device, {object(), snmp::Value::Text(line.Take("a password").text), object(),
                             state(), state()});
    } else {
        return false;
    }
    return true;
}

void Loader::ReadViewLine(Line& line, View& view) {
    if (line.TakeIf("table")) {
        Table& table = view.DeclareTable(line.Take("the table's entry").text);
        line.RunBody([&](Line& inner) { ReadTableLine(inner, view, table); });
    } else if (line.TakeIf("remove")) {
        view.Remove(line.Take("an object").text);
    } else {
        const snmp::Oid name = m_names.Resolve(line.Take("an object").text);
        // An identifier can be resolvable and still have no BER form, without which no request
        // could name the object.
        if (!name.ToBer())
            throw Error("the identifier " + name.ToString() + " has no encoding");
        Object object = ParseType(line.Take("a type").text);
        // The type has to be known before the value, since it decides how the word is read.
        // Options follow, and a later one overrides an earlier one of its kind.
        ParseValue(line.Take("a value"), m_names, object);
        while (!line.AtEnd())
            ParseOption(line.Take("an option"), object);
        view.Add(name, std::move(object));
    }
}

void Loader::ReadTableLine(Line& line, View& view, Table& table) {
    if (line.TakeIf("row")) {
        ReadRow(line, view, table);
    } else if (line.TakeIf("column")) {
        ReadColumn(line, table);
    } else if (line.TakeIf("columns")) {
        ReadColumnList(line, table);
    } else if (line.TakeIf("index")) {
        // A new index line replaces the former index instead of extending it, and must name at
        // least one column.
        table.index.clear();
        do
            table.index.push_back(TakeColumnNumber(line, table));
        while (!line.AtEnd());
    } else if (line.TakeIf("status")) {
        ReadStatus(line, table);
    } else if (line.TakeIf("autocreate")) {
        table.autoCreate = true;
    }
}

// Defaults and options may be mixed in any order. Each default is read by the column's type, and a
// column without one keeps that type's zero value.
void Loader::ReadColumn(Line& line, Table& table) {
    const std::string number = line.Take("the column's number").text;
    Object initial = ParseType(line.Take("a type").text);
    while (!line.AtEnd()) {
        if (line.TakeIf("default"))
            ParseValue(line.Take("a value"), m_names, initial);
        else
            ParseOption(line.Take("an option"), initial);
    }
    AddColumn(table, number, std::move(initial));
}

void Loader::ReadRow(Line& line, View& view, const Table& table) {
    snmp::Oid instance;
    // A table without an index has its instance written in front of the cells; otherwise the
    // instance is derived from the cells further down.
    if (table.index.empty())
        instance = m_names.Resolve(line.Take("the row's instance").text);

    std::map<uint32_t, Object> cells;
    for (const Column& column : table.columns) {
        // Words are matched to columns in declared order. With columns 1, 2 and 3, the cells 7 -
        // give column 1 the value 7, leave column 2 out of the row, and give column 3 its initial
        // value because the line has ended.
        if (line.TakeIf("-"))
            continue;
        Object& cell = cells[column.number] = column.initial;
        if (line.AtEnd() || line.TakeIf("*"))
            cell.Write(cell.value);
        else
            ParseValue(line.Take("a value"), m_names, cell);
    }
    // This has to wait until the cells are filled, and must come before they are moved into the
    // view.
    if (!table.index.empty())
        instance = table.InstanceOf(cells);
    view.PutRow(table, instance, std::move(cells));
}

}  // namespace marquent::simnet
