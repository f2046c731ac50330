#include "swmgmt/request.h"

#include <cassert>
#include <utility>

#include "platform/system/text.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

// No table of a switch comes near this. It ends the walk of an agent that invents rows.
constexpr size_t kMostRows = 100'000;

constexpr uint16_t kBusySetRetries = 1;

std::vector<uint8_t> NumberBytes(int32_t number) {
    std::vector<uint8_t> bytes(sizeof(number));
    WriteLittleEndian(bytes, number);
    return bytes;
}

}  // namespace

std::span<const uint8_t> Reply::Bytes(const Column& column, size_t occurrence) const {
    auto found = m_bindings.begin();
    for (size_t seen = 0;; ++found) {
        found = std::find_if(found, m_bindings.end(), [&column](const Binding& binding) {
            return binding.column.Is(column);
        });
        assert(found != m_bindings.end());
        if (seen++ == occurrence)
            return found->value;
    }
}

int32_t Reply::operator[](const Column& column) const {
    return static_cast<int32_t>(ReadLittleEndian(Bytes(column)));
}

std::string_view Reply::Text(const Column& column) const {
    return TextOf(AsChars(Bytes(column)));
}

size_t Reply::CopyTo(const Column& column, std::span<uint8_t> field, size_t occurrence) const {
    const auto bytes = Bytes(column, occurrence);
    const size_t length = std::min(bytes.size(), field.size());
    std::fill(std::copy_n(bytes.begin(), length, field.begin()), field.end(), 0);
    return length;
}

Request& Request::InGroup(int group) {
    m_destination.group = group;
    return *this;
}

Request& Request::Checked() {
    m_checked = true;
    return *this;
}

Request& Request::AtInstance(std::string instance) {
    m_instance = std::move(instance);
    return *this;
}

void Request::Add(const Column& column, std::vector<uint8_t> value) {
    std::string name = column.Prefix();
    if (m_instance)
        name += *m_instance;
    else
        name.pop_back();
    m_bindings.push_back({column, std::move(name), std::move(value)});
}

Request& Request::Ask(const Columns& columns) {
    for (const Column& column : columns)
        Add(column, std::vector<uint8_t>(column.size));
    return *this;
}

Request& Request::Put(const Column& column, int32_t number) {
    Add(column, NumberBytes(number));
    return *this;
}

Request& Request::Put(const Column& column, std::span<const uint8_t> bytes) {
    Add(column.type == Tag::Integer ? column.Octets(0) : column, {bytes.begin(), bytes.end()});
    return *this;
}

int Request::Exchange(Verb verb, Reply& reply) {
    reply.m_bindings = std::exchange(m_bindings, {});
    reply.m_firstName.clear();
    if (reply.m_bindings.empty())
        return swresult::kOk;

    const bool writing = verb == Verb::Set;
    ObjectList list;
    for (Binding& binding : reply.m_bindings) {
        const auto type = static_cast<uint8_t>(binding.column.type);
        list.Add(binding.name.c_str(), writing ? type : 0, binding.value.data(),
                 binding.value.size(), writing ? 0 : binding.column.minLength,
                 writing && !m_checked ? 0 : type);
    }
    const int result = Send(verb, m_destination, list.First());
    if (result != swresult::kOk && result != swresult::kInvalidResults)
        return result;

    const SNMPOBJECTSTRUCT* object = list.First();
    reply.m_firstName = object->replyName.Get();
    for (Binding& binding : reply.m_bindings) {
        binding.value.resize(std::min<size_t>(binding.value.size(), object->valueLength));
        object = object->next.Get();
    }
    if (writing && result == swresult::kOk)
        ++*m_accepted;
    return result;
}

Reply Request::Get(const Columns& columns) {
    Reply reply;
    Check(Ask(columns).Exchange(Verb::Get, reply));
    return reply;
}

Reply Request::Set() {
    Reply reply;
    Check(Exchange(Verb::Set, reply));
    return reply;
}

void Request::SetWithReadBack(uint16_t timeout, bool always) {
    const std::vector<Binding> sent = m_bindings;
    const int result = Attempt([&] {
        const ScopedPatience patience(timeout, kBusySetRetries);
        Set();
    });
    if (result != wireresult::kTimeout) {
        Check(result);
        if (!always)
            return;
    }

    const auto patience = WhileSwitchRecovers();
    m_bindings = sent;
    Require(std::ranges::equal(Get().m_bindings, sent, {}, &Binding::value, &Binding::value),
            swresult::kInvalidResults);
    ++*m_accepted;
}

bool Request::DeleteIfAnswered(const Column& status, uint16_t timeout) {
    const ScopedPatience patience(timeout, kBusySetRetries);
    const int result = Attempt([&] { Put(status, kDeleteRow).Set(); });
    if (result == wireresult::kTimeout)
        return false;
    Check(result);
    return true;
}

void Request::ConfirmDeleted(const Column& status) {
    const auto patience = WhileSwitchRecovers();
    Request probe = *this;
    probe.m_destination.quiet = true;  // noSuchName is the answer hoped for
    Reply reply;
    const int result = probe.Ask({status}).Exchange(Verb::Get, reply);
    if (result != wireresult::kNoSuchName) {
        Check(result);
        Require(reply[status] == kDeleteRow, wireresult::kTimeout);
    }
    ++*m_accepted;
}

TableWalk Request::Walk(Columns columns) const {
    return {*this, std::move(columns), ""};
}

TableWalk Request::WalkBelow(Columns columns) const {
    return {*this, std::move(columns), m_instance.value() + '.'};
}

TableWalk::TableWalk(Request start, Columns columns, std::string indexPrefix)
    : m_request(std::move(start)),
      m_columns(std::move(columns)),
      m_indexPrefix(std::move(indexPrefix)) {}

TableWalk TableWalk::Draining() && {
    m_draining = true;
    return std::move(*this);
}

bool TableWalk::Next() {
    m_lastResult = m_request.Ask(m_columns).Exchange(Verb::GetNext, m_row);
    const bool misfit =
        m_lastResult == swresult::kOverflow || m_lastResult == swresult::kInvalidResults;
    if (!misfit)
        Check(m_lastResult);

    const std::string column = m_columns.front().Prefix();
    m_leftTable = !m_row.m_firstName.starts_with(column + m_indexPrefix);
    m_ended = misfit || m_leftTable;
    if (m_ended)
        return false;

    m_row.m_instance = m_row.m_firstName.substr(column.size());
    if (m_draining) {
        RequireShrinking();
    } else {
        RequireProgress();
        m_request.AtInstance(m_row.m_instance);
    }
    return true;
}

void TableWalk::RequireProgress() {
    const auto position = snmp::Oid::Parse(m_row.m_instance);
    Require(position && *position > m_position && ++m_rowCount <= kMostRows, swresult::kNoProgress);
    m_position = *position;
}

void TableWalk::RequireShrinking() {
    const auto position = snmp::Oid::Parse(m_row.m_instance);
    Require(position && ++m_rowCount <= kMostRows, swresult::kNoProgress);
    const bool advanced = *position > m_position;
    m_position = *position;
    if (advanced && !m_allowance)
        return;
    if (!m_allowance || *m_allowance == 0) {
        // Counts the row just shown, should the switch have dropped it meanwhile.
        const size_t rows = std::max<size_t>(CountRows(), 1);
        Require(!m_lastCount || rows < *m_lastCount, swresult::kNoProgress);
        m_lastCount = m_allowance = rows;
    }
    --*m_allowance;
}

size_t TableWalk::CountRows() const {
    TableWalk count(m_request, {m_columns.front()}, m_indexPrefix);
    size_t rows = 0;
    while (count.Next())
        ++rows;
    return rows;
}

}  // namespace marquent::swmgmt
