// Builds one request from columns, and walks tables. Every failure is thrown.
//
//     const Reply reply = op.At(ifIndex).Get({kIfType, kIfDescr});
//     op.At(ifIndex).Put(kIfAdminStatus, kDown).Set();
//     for (const Reply& row : op.Top().InGroup(2).Walk({kVlanKind, kVlanNumber})) ...
#pragma once

#include <optional>
#include <vector>

#include "swmgmt/column.h"
#include "swmgmt/engine.h"
#include "swmgmt/records.h"

namespace marquent::swmgmt {

using Columns = std::vector<Column>;

struct Binding {
    Column column;
    std::string name;
    std::vector<uint8_t> value;  // in the engine's form
};

// The values that a request brought, by column.
class Reply {
public:
    int32_t operator[](const Column& column) const;
    // A column asked for more than once has an answer for each time, counted from 0.
    std::span<const uint8_t> Bytes(const Column& column, size_t occurrence = 0) const;
    // Up to the first zero byte.
    std::string_view Text(const Column& column) const;

    // Fills a field with as much of the value as fits, then zeros. Returns the bytes copied.
    size_t CopyTo(const Column& column, std::span<uint8_t> field, size_t occurrence = 0) const;
    template <size_t kSize>
    size_t CopyTo(const Column& column, char (&field)[kSize]) const {
        return CopyTo(column, BytesOf(field));
    }

    // In a walk, the instance of the row.
    const std::string& Instance() const { return m_instance; }

private:
    friend class Request;
    friend class TableWalk;

    std::vector<Binding> m_bindings;
    std::string m_firstName;  // as answered
    std::string m_instance;
};

class TableWalk;

// A request is spent once it is sent, and can then be filled again.
class Request {
public:
    // Without an instance the names stand for the columns themselves. `accepted` counts the SETs
    // that the switch has taken.
    Request(Destination destination, std::optional<std::string> instance, unsigned& accepted)
        : m_destination(destination), m_instance(std::move(instance)), m_accepted(&accepted) {}

    Request& InGroup(int group);
    // Has the answer to a SET repeat the type of each value.
    Request& Checked();

    // The instance of the objects that follow.
    template <typename... Parts>
    Request& At(Parts... parts) {
        return AtInstance(Instance(parts...));
    }
    Request& AtInstance(std::string instance);

    Request& Ask(const Columns& columns);
    Request& Put(const Column& column, int32_t number);
    Request& Put(const Column& column, std::span<const uint8_t> bytes);
    template <typename Value>
    Request& PutIf(bool condition, const Column& column, const Value& value) {
        return condition ? Put(column, value) : *this;
    }

    bool Empty() const { return m_bindings.empty(); }

    // Neither sends an empty request.
    Reply Get(const Columns& columns = {});
    Reply Set();

    // Sends a SET that may keep the switch too busy to answer. Then, or also after an answer if
    // `always`, waits long for the switch and reads back whether the values took.
    void SetWithReadBack(uint16_t timeout, bool always = false);

    // Deletes the row of a switch that may be too busy to answer. False if it gave no answer.
    bool DeleteIfAnswered(const Column& status, uint16_t timeout);
    // Settles such a silence: fails with a time-out if the row is still there.
    void ConfirmDeleted(const Column& status);

    // The rows after the instance.
    TableWalk Walk(Columns columns) const;
    // The rows whose index begins with the instance.
    TableWalk WalkBelow(Columns columns) const;

private:
    friend class TableWalk;

    void Add(const Column& column, std::vector<uint8_t> value);
    // Hands the objects to `reply`, which gets their answers.
    int Exchange(Verb verb, Reply& reply);

    Destination m_destination;
    std::optional<std::string> m_instance;
    unsigned* m_accepted;
    bool m_checked = false;
    std::vector<Binding> m_bindings;
};

// After a change to its bridging the switch may take a long while to answer again.
[[nodiscard]] inline ScopedPatience WhileSwitchRecovers() {
    return {5, 20};
}

// One GetNext for each row, until the first column's answer leaves the table or an answer does not
// fit its column. Fails when the agent does not advance.
class TableWalk {
public:
    struct End {};
    struct Iterator {
        TableWalk* walk;

        const Reply& operator*() const { return walk->m_row; }
        void operator++() { walk->Next(); }
        bool operator==(End) const { return walk->m_ended; }
    };

    TableWalk(Request start, Columns columns, std::string indexPrefix);

    // Asks for the first row every time, for a caller that deletes each row it is shown. A switch
    // may renumber its rows after a deletion, so the first row may come back under the number of
    // the row just deleted. The table is then counted, and may show no more rows than that count
    // before it is counted again; when a count finds no fewer rows than the one before, the switch
    // is not deleting them and the walk fails.
    TableWalk Draining() &&;

    // False at the end.
    bool Next();
    Iterator begin() { return Next(), Iterator{this}; }
    End end() const { return {}; }

    // The result of the last request, and whether its answer lay outside the table.
    int LastResult() const { return m_lastResult; }
    bool LeftTable() const { return m_leftTable; }

private:
    void RequireProgress();
    void RequireShrinking();
    size_t CountRows() const;

    Request m_request;
    Columns m_columns;
    std::string m_indexPrefix;
    bool m_draining = false;
    Reply m_row;
    snmp::Oid m_position;
    size_t m_rowCount = 0;
    // While draining: the rows that may still be shown before the table is counted again, and
    // the last count. Nothing until a row comes back at or before the row deleted last.
    std::optional<size_t> m_allowance;
    std::optional<size_t> m_lastCount;
    int m_lastResult = swresult::kOk;
    bool m_leftTable = false;
    bool m_ended = false;
};

}  // namespace marquent::swmgmt
