#pragma once

#include <functional>
#include <map>
#include <random>

#include "host/codec/message.h"
#include "simnet/object.h"

namespace marquent::simnet {

// What can happen to an answer. The request itself has been carried out, a SET included.
enum class Fault {
    Drop,
    Outage,  // this answer and all later ones are dropped
    Duplicate,
    Truncate,  // the datagram is cut in half
    WrongId,
    GenErr,
    NoSuchName,
    NoBindings,
    MissingBinding,
    ExtraBinding,
    WrongType,     // the last value has another type
    WrongName,     // the last binding names an object outside what was asked
    NotAdvancing,  // the bindings keep the names that were asked
};

std::string_view ToString(Fault fault);

// How some agents answer a Set that they did not carry out, with error-status noError.
enum class SetSpoiling {
    OtherObject,    // the first binding names another object
    FewerBindings,  // the last binding is left out
    Null,           // every value is NULL
    Zero,           // every value is the INTEGER 0
    MinusOne,       // every value is the INTEGER -1
};

// The share of the answers, 0 to 1, that each mishap befalls. One seed gives one history.
struct Weather {
    double lost = 0;
    double doubled = 0;
    double reordered = 0;  // held back for up to `holdBack`, so that later ones overtake them
    Milliseconds holdBack{50};
    uint32_t seed = 1;
};

// Decides the fate of every answer of a network. `n` counts the answers of all its devices from the
// moment of the call: 1 is the next.
class Faults {
public:
    using Alteration = std::function<void(snmp::Message& answer)>;

    void Fail(size_t n, Fault fault);
    void Delay(size_t n, Milliseconds delay);
    void Alter(size_t n, Alteration alteration);
    void SetWeather(const Weather& weather);
    // Spoils every answer to a Set that succeeded, until Clear.
    void SpoilSets(SetSpoiling spoiling) { m_setSpoiling = spoiling; }
    // Ends an outage, the weather and the spoiling of Sets, and forgets what is still to come.
    void Clear();

    // How many answers the devices have made, and how many met a Fail, Delay or Alter.
    size_t Answers() const { return m_answers; }
    size_t Met() const { return m_met; }

    struct Delivery {
        std::vector<uint8_t> datagram;
        Milliseconds delay{};
        int copies = 1;
    };
    Delivery Deliver(const snmp::Message& request, snmp::Message answer);

private:
    struct Planned {
        std::optional<Fault> fault;
        Alteration alteration;
        Milliseconds delay{};
    };

    bool Happens(double share);

    std::map<size_t, Planned> m_planned;
    size_t m_answers = 0;
    size_t m_met = 0;
    bool m_outage = false;
    std::optional<SetSpoiling> m_setSpoiling;
    Weather m_weather;
    std::mt19937 m_random;
};

}  // namespace marquent::simnet
