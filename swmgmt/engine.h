// What the operations need of the request engine beyond its exports.
#pragma once

#include <optional>

#include "swmgmt/include/swmgmt.h"

namespace marquent::swmgmt {

enum class Verb { Get, GetNext, Set };

// Where a request goes, and who hears of its failure.
struct Destination {
    HWND window{};
    CSNMPCOMM* session = nullptr;
    std::optional<int> group;  // the bridge group whose view is meant
    bool quiet = false;        // no error box
};

int Send(Verb verb, const Destination& destination, SNMPOBJECTSTRUCT* list, void* buffer = nullptr,
         int size = 0);

// Gives its objects back to the pool.
class ObjectList {
public:
    ObjectList() = default;
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    ~ObjectList() { FREEOBJECTS(m_first); }

    // As ADDOBJECT, but a failure is thrown.
    void Add(const char* name, uint8_t type, void* value, uint16_t length, uint16_t minLength,
             uint8_t expectedType);
    SNMPOBJECTSTRUCT* First() const { return m_first; }

private:
    SNMPOBJECTSTRUCT* m_first = nullptr;
};

// Replaces the time-out and the retries of PREFS for a scope.
class ScopedPatience {
public:
    ScopedPatience(uint16_t timeout, uint16_t retries) {
        PREFS.timeout = timeout;
        PREFS.retries = retries;
    }
    ScopedPatience(const ScopedPatience&) = delete;
    ScopedPatience& operator=(const ScopedPatience&) = delete;
    ~ScopedPatience() {
        PREFS.timeout = m_timeout;
        PREFS.retries = m_retries;
    }

private:
    uint16_t m_timeout = PREFS.timeout;
    uint16_t m_retries = PREFS.retries;
};

}  // namespace marquent::swmgmt
