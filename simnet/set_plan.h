#pragma once

#include "simnet/view.h"

namespace marquent::simnet {

// The changes that one SetRequest asks for. Every binding is checked before any is applied, so the
// request takes effect whole or not at all.
class SetPlan {
public:
    // An object is written in `front` if that view has it or its table, else in `base`.
    SetPlan(View& front, View& base, const std::vector<snmp::VarBind>& bindings);

    snmp::ErrorStatus Check(size_t binding) const;
    void Apply() const;

private:
    struct Write {
        bool IsStatus() const;
        bool Deletes() const;
        bool Creates() const;
        bool SameRow(const Write& other) const;

        const snmp::VarBind* binding = nullptr;
        View* view = nullptr;
        // For a cell of a declared table.
        const Table* table = nullptr;
        const Column* column = nullptr;
        snmp::Oid instance;
        bool rowExists = false;
    };

    snmp::ErrorStatus CheckRow(const Write& write) const;
    static void CreateRow(const Write& write);
    static void Store(const Write& write);

    std::vector<Write> m_writes;
};

}  // namespace marquent::simnet
