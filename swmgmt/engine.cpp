// Sends a list of objects, checks the answer and reports what went wrong.
#include "swmgmt/engine.h"

#include "platform/system/message_box.h"
#include "platform/system/text.h"
#include "swmgmt/failure.h"

namespace marquent::swmgmt {
namespace {

constexpr size_t kLongestGroupCommunity = 49;

struct VerbTraits {
    const char* name;
    SnmpEntry* entry;
};

const VerbTraits& TraitsOf(Verb verb) {
    static constexpr VerbTraits kTraits[] = {
        {"Get", SNMPGET}, {"GetNext", SNMPNEXT}, {"Set", SNMPSET}};
    return kTraits[static_cast<size_t>(verb)];
}

int CheckAnswer(SNMPOBJECTSTRUCT* list) {
    int result = swresult::kOk;
    for (SNMPOBJECTSTRUCT* object = list; object; object = object->next.Get()) {
        const ObjectCheck* check = object->check.Get();
        if (!check || (check->minLength == 0 && check->expectedType == 0))
            continue;
        if (object->valueLength < check->minLength || object->asnType != check->expectedType)
            result = object->status = swresult::kInvalidResults;
    }
    return result;
}

std::string CaptionOf(const char* verb, int code) {
    switch (code) {
    case wireresult::kBufferOverflow:
        return Format("SNMP %s Error - BUFFER OVERFLOW (%d)", verb, code);
    case swresult::kInvalidResults:
        return Format("SNMP %s Error - INVALID RESULTS (%d)", verb, code);
    case wireresult::kTooBig:
        return Format("SNMP %s Error - TOOBIG (%d)", verb, code);
    case wireresult::kNoSuchName:
        return Format("SNMP %s Error - NOSUCHNAME (%d)", verb, code);
    case wireresult::kBadValue:
        return Format("SNMP %s Error - BADVALUE (%d)", verb, code);
    case wireresult::kReadOnly:
        return Format("SNMP %s Error - READONLY (%d)", verb, code);
    default:
        return Format("SNMP %s Error - (%d)", verb, code);
    }
}

// A silent host is for the caller to explain, as is a stop that the caller asked for, and a misfit
// is how a walk ends.
bool IsWorthABox(Verb verb, int code) {
    if (code == wireresult::kTimeout || code == wireresult::kStopped)
        return false;
    if (verb == Verb::GetNext)
        return code != swresult::kInvalidResults && code != wireresult::kBufferOverflow;
    return verb != Verb::Get || code != wireresult::kUnreachable;
}

// Names the first object that failed its check, or else the last.
void Report(Verb verb, HWND window, int code, const SNMPOBJECTSTRUCT* object) {
    while (object->status == 0 && object->next.Get())
        object = object->next.Get();
    MessageBox(window, std::string(TextOf(object->objectName.Array())),
               CaptionOf(TraitsOf(verb).name, code), MB_TASKMODAL | MB_ICONERROR);
}

std::string CommunityFor(Verb verb, const Destination& destination) {
    const CSNMPCOMM& session = *destination.session;
    std::string community =
        verb == Verb::Set ? session.GetWriteCommunity() : session.GetReadCommunity();
    if (destination.group) {
        community = Format("%s@bg%d", community.c_str(), *destination.group);
        Require(community.size() <= kLongestGroupCommunity, swresult::kBadArgument);
    }
    return community;
}

}  // namespace

int Send(Verb verb, const Destination& destination, SNMPOBJECTSTRUCT* list, void* buffer,
         int size) {
    int result = swresult::kOk;
    const int refusal = Attempt([&] {
        Require(destination.session && list, swresult::kBadArgument);
        const void* address = destination.session->GetAgentAddress();
        const std::string host = address ? "" : destination.session->GetHostName();
        result = TraitsOf(verb).entry(destination.window, PREFS.clientOption, PREFS.timeout,
                                      PREFS.retries, 0, address ? address : host.c_str(),
                                      CommunityFor(verb, destination).c_str(), list, buffer, size);
        if (result >= 0)
            result = CheckAnswer(list);
        if (result < 0 && !destination.quiet && IsWorthABox(verb, result))
            Report(verb, destination.window, result, list);
    });
    return refusal != swresult::kOk ? refusal : result;
}

}  // namespace marquent::swmgmt

namespace marquent {

using swmgmt::Send;
using swmgmt::Verb;

PREFERENCES PREFS{};

int SNMPGETIT(HWND window, CSNMPCOMM* session, void* buffer, int size, SNMPOBJECTSTRUCT* list) {
    return Send(Verb::Get, {window, session}, list, buffer, size);
}

int SNMPGETNEXTIT(HWND window, CSNMPCOMM* session, void* buffer, int size, SNMPOBJECTSTRUCT* list) {
    return Send(Verb::GetNext, {window, session}, list, buffer, size);
}

int SNMPSETIT(HWND window, CSNMPCOMM* session, void* buffer, int size, SNMPOBJECTSTRUCT* list) {
    return Send(Verb::Set, {window, session}, list, buffer, size);
}

int SNMPGETITWITHBRIDGEGROUPID(HWND window, CSNMPCOMM* session, void* buffer, int size,
                               SNMPOBJECTSTRUCT* list, int group) {
    return Send(Verb::Get, {window, session, group}, list, buffer, size);
}

int SNMPGETNEXTITWITHBRIDGEGROUPID(HWND window, CSNMPCOMM* session, void* buffer, int size,
                                   SNMPOBJECTSTRUCT* list, int group) {
    return Send(Verb::GetNext, {window, session, group}, list, buffer, size);
}

int SNMPSETITWITHBRIDGEGROUPID(HWND window, CSNMPCOMM* session, void* buffer, int size,
                               SNMPOBJECTSTRUCT* list, int group) {
    return Send(Verb::Set, {window, session, group}, list, buffer, size);
}

}  // namespace marquent
