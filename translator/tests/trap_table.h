/*
 * Lays out in global memory blocks the table that tells the translator which traps to deliver and
 * how to decode them. Add appends one registration, with blocks for its enterprise, code and
 * template, and Finish copies the table into a last block; the object must outlive the
 * translator's use of that handle.
 */
#pragma once

#include <list>

#include "host/objhelp/template_builder.h"
#include "host/xltr/xltr_request.h"
#include "platform/system/memory.h"

namespace marquent {

// Builds a trap registration table, and owns its blocks.
class TrapTable {
public:
    void Add(const snmp::Oid& enterprise, WORD code, const TemplateBuilder& layout, WORD id) {
        // A length word, then one word for each part of the enterprise.
        std::vector<WORD> counted{static_cast<WORD>(enterprise.size())};
        counted.insert(counted.end(), enterprise.begin(), enterprise.end());
        const TrapCode entry{code, Keep(layout.Build()), id};
        const TrapRegistration registration{
            Keep({reinterpret_cast<const BYTE*>(counted.data()), counted.size() * sizeof(WORD)}), 0,
            Keep(BytesOf(entry)), 1};
        m_table.insert(m_table.end(), BytesOf(registration).begin(), BytesOf(registration).end());
        // Raises only the low byte of the leading count word, so a table can hold at most 255
        // registrations.
        ++m_table.front();
    }

    HGLOBAL Finish() { return Keep(m_table); }

private:
    HGLOBAL Keep(ConstBytes bytes) {
        return m_blocks.emplace_back(OwnedBlock::CopyOf(bytes)).Handle();
    }

    std::vector<BYTE> m_table = std::vector<BYTE>(sizeof(WORD));
    std::list<OwnedBlock> m_blocks;
};

}  // namespace marquent
