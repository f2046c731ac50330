// The two ways in which a SET brings a table of the switch to what the caller wants.
#pragma once

#include <map>

#include "swmgmt/operation.h"

namespace marquent::swmgmt {

// How the rows of one table are told apart, deleted and written.
template <typename Row>
struct TableWriter {
    std::function<uint64_t(const Row&)> key;
    // These two may update the cached row to note how far they have come before a failure.
    std::function<void(Row& cached)> remove;
    // `cached` is null for a new row.
    std::function<void(const Row& wanted, Row* cached)> write;
    // Optional: whether the change takes deleting the row and creating it again.
    std::function<bool(const Row& wanted, const Row& cached)> needsRecreating;
    // Optional: is shown the rows that need no change.
    std::function<void(const Row&)> keep;
};

template <typename Rows, typename Key>
void SortBy(Rows&& rows, Key key) {
    std::ranges::stable_sort(rows, {}, key);
}

// Deletes, changes and creates rows in the order of their keys. The cache follows each row that the
// switch accepts, so that after a failure the same call sends the rest. Keys may repeat.
template <typename Row, typename Rows>
void MergeRows(Operation& op, CachedTable<Row>& table, const Rows& wantedRows,
               const TableWriter<Row>& writer) {
    struct Peers {
        std::vector<typename std::list<Row>::iterator> cached;
        std::vector<const Row*> wanted;
        std::vector<const Row*> kept;
    };
    std::map<uint64_t, Peers> byKey;
    for (auto row = table.rows.begin(); row != table.rows.end(); ++row)
        byKey[writer.key(*row)].cached.push_back(row);
    for (const Row& row : wantedRows) {
        Peers& peers = byKey[writer.key(row)];
        const auto twin =
            std::ranges::find_if(peers.cached, [&row](auto cached) { return Same(*cached, row); });
        (twin == peers.cached.end() ? peers.wanted : peers.kept).push_back(&row);
        if (twin != peers.cached.end())
            peers.cached.erase(twin);
    }

    const auto succeeds = [&op](auto step) {
        const size_t failures = op.ToleratedFailures();
        step();
        return op.ToleratedFailures() == failures;
    };
    for (auto& keyed : byKey) {
        const Peers& peers = keyed.second;
        size_t changed = std::min(peers.cached.size(), peers.wanted.size());
        if (changed != 0 && writer.needsRecreating &&
            writer.needsRecreating(*peers.wanted[0], *peers.cached[0]))
            changed = 0;

        for (size_t i = changed; i < peers.cached.size(); ++i) {
            if (succeeds([&] { writer.remove(*peers.cached[i]); }))
                table.rows.erase(peers.cached[i]);
        }
        for (size_t i = 0; i < peers.wanted.size(); ++i) {
            Row* cached = i < changed ? &*peers.cached[i] : nullptr;
            if (succeeds([&] { writer.write(*peers.wanted[i], cached); }))
                (cached ? *cached : table.rows.emplace_back()) = *peers.wanted[i];
        }
        if (writer.keep) {
            for (const Row* row : peers.kept)
                writer.keep(*row);
        }
    }
    op.CheckTolerated();
    table.Assign(wantedRows);
}

// For a table whose rows have no identity: deletes every row that the switch has by setting
// `status` to `deletion`, then calls create(number, row) for the caller's rows, numbered from 1.
template <typename Row, typename Create>
void RewriteRows(Operation& op, CachedTable<Row>& table, std::span<Row> wanted, const Column& index,
                 const Column& status, int32_t deletion, Create create) {
    if (table.Holds(wanted))
        return;
    table.inDoubt = true;
    for (const Reply& row : op.Top().Walk({index}).Draining())
        op.AtInstance(row.Instance()).Checked().Put(status, deletion).Set();
    uint32_t number = 0;
    for (const Row& row : wanted)
        create(++number, row);
    table.Assign(wanted);
    op.FinishWriting();
}

}  // namespace marquent::swmgmt
