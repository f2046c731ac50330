/*
 * Turns a finished answer into the datagram, delay and number of copies that a network would
 * deliver. Deliver numbers each answer, takes out whatever was planned for that number, and alters
 * the message before encoding it; faults of the datagram itself follow afterwards. Standing
 * conditions, namely an outage, the spoiling of Sets and the weather, apply on top of the plan
 * until Clear.
 */
#include "simnet/faults.h"

namespace marquent::simnet {

using snmp::Message;
using snmp::Value;

namespace {

void Refuse(snmp::ErrorStatus status, const Message& request, Message& answer) {
    answer.errorStatus = status;
    answer.errorIndex = 1;
    answer.bindings = request.bindings;
}

void Spoil(Fault fault, const Message& request, Message& answer) {
    auto& bindings = answer.bindings;
    // The cases below use the last binding, which an empty list does not have. An empty answer
    // therefore passes unchanged, even with WrongId.
    if (bindings.empty())
        return;
    switch (fault) {
    case Fault::WrongId:
        answer.requestId = ~answer.requestId;
        break;
    case Fault::GenErr:
        Refuse(snmp::ErrorStatus::GenErr, request, answer);
        break;
    case Fault::NoSuchName:
        Refuse(snmp::ErrorStatus::NoSuchName, request, answer);
        break;
    case Fault::NoBindings:
        bindings.clear();
        break;
    case Fault::MissingBinding:
        bindings.pop_back();
        break;
    case Fault::ExtraBinding:
        bindings.push_back(bindings.back());
        break;
    case Fault::WrongType:
        bindings.back().value =
            bindings.back().value.IsNumeric() ? Value::Text("spoilt") : Value::Integer(1);
        break;
    case Fault::WrongName:
        bindings.back().name = {2, 999, 1};
        break;
    case Fault::NotAdvancing:
        // An alteration may already have changed the number of bindings, so only the pairs present
        // on both sides are renamed.
        for (size_t at = 0; at < std::min(bindings.size(), request.bindings.size()); ++at)
            bindings[at].name = request.bindings[at].name;
        break;
    case Fault::Drop:
    case Fault::Outage:
    case Fault::Duplicate:
    case Fault::Truncate:
        break;  // these befall the datagram, not the message
    }
}

void SpoilSet(SetSpoiling spoiling, Message& answer) {
    std::vector<snmp::VarBind>& bindings = answer.bindings;
    if (bindings.empty() || answer.errorStatus != snmp::ErrorStatus::NoError)
        return;
    if (spoiling == SetSpoiling::OtherObject) {
        bindings.front().name.Append(1);
        return;
    }
    if (spoiling == SetSpoiling::FewerBindings) {
        bindings.pop_back();
        return;
    }
    for (snmp::VarBind& binding : bindings) {
        binding.value = spoiling == SetSpoiling::Null   ? Value()
                        : spoiling == SetSpoiling::Zero ? Value::Integer(0)
                                                        : Value::Integer(-1);
    }
}

}  // namespace

std::string_view ToString(Fault fault) {
    constexpr std::string_view kNames[] = {
        "Drop",      "Outage",     "Duplicate",   "Truncate",       "WrongId",
        "GenErr",    "NoSuchName", "NoBindings",  "MissingBinding", "ExtraBinding",
        "WrongType", "WrongName",  "NotAdvancing"};
    // This catches a missing name but not a wrong order; the names must follow the order of the
    // enum.
    static_assert(std::size(kNames) == static_cast<size_t>(Fault::NotAdvancing) + 1);
    return kNames[static_cast<size_t>(fault)];
}

// The key is the absolute number of the answer: after 7 answers, n = 1 plans for number 8. Fail,
// Delay and Alter for the same answer share one entry, which counts once in Met.
void Faults::Fail(size_t n, Fault fault) {
    m_planned[m_answers + n].fault = fault;
}

void Faults::Delay(size_t n, Milliseconds delay) {
    m_planned[m_answers + n].delay = delay;
}

void Faults::Alter(size_t n, Alteration alteration) {
    m_planned[m_answers + n].alteration = std::move(alteration);
}

void Faults::SetWeather(const Weather& weather) {
    m_weather = weather;
    m_random.seed(weather.seed);
}

// The counters and the random engine carry on; only SetWeather seeds the engine again.
void Faults::Clear() {
    m_planned.clear();
    m_outage = false;
    m_setSpoiling.reset();
    m_weather = {};
}

Faults::Delivery Faults::Deliver(const Message& request, Message answer) {
    Planned plan;
    // Counting comes first, so that the number matches the keys planned as m_answers + n.
    // Extracting the entry makes it strike once.
    if (auto node = m_planned.extract(++m_answers)) {
        plan = std::move(node.mapped());
        ++m_met;
    }
    if (m_setSpoiling && request.type == snmp::PduType::SetRequest)
        SpoilSet(*m_setSpoiling, answer);
    if (plan.alteration)
        plan.alteration(answer);
    if (plan.fault)
        Spoil(*plan.fault, request, answer);
    m_outage |= plan.fault == Fault::Outage;

    Delivery delivery{snmp::Encode(answer), plan.delay};
    if (plan.fault == Fault::Truncate)
        delivery.datagram.resize(delivery.datagram.size() / 2);
    if (plan.fault == Fault::Duplicate || Happens(m_weather.doubled))
        delivery.copies = 2;
    // This follows the doubling so that a loss wins over a duplicate.
    if (plan.fault == Fault::Drop || m_outage || Happens(m_weather.lost))
        delivery.copies = 0;
    // With a holdBack of 50 the extra delay is 1 to 50 ms. The test for a positive count keeps the
    // remainder from dividing by zero.
    if (Happens(m_weather.reordered) && m_weather.holdBack.count() > 0)
        delivery.delay += Milliseconds(1 + m_random() % m_weather.holdBack.count());
    return delivery;
}

// The standard's distributions differ from one library to the next; its engines do not.
bool Faults::Happens(double share) {
    // A share of 1 is always met, since no draw exceeds the maximum. A share of 0 needs its own
    // test because a draw of 0 would satisfy the comparison; it also uses up no random number.
    return share > 0 && static_cast<double>(m_random()) <= share * std::mt19937::max();
}

}  // namespace marquent::simnet
