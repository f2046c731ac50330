#pragma once

#include "probewatch/object_list.h"
#include "probewatch/result_chain.h"
#include "translator/agent_srv.h"

namespace marquent::probewatch {

enum class SlotState { ToSend = 100, Waiting = 101, Answered = 102, Failed = 103 };

// One Set. Both texts have a line for each object.
struct SetStep {
    std::string objects;
    std::string values;
};

// A request, from its arrival to its last response. It owns every block that it names.
struct Slot {
    Slot(WORD id, const Request& request);

    bool IsSet() const { return operation != Operation::Collect; }
    bool HasAgentIds() const { return target.vendorId && target.deviceId && target.agentId; }
    // Points into the slot.
    AgentTarget Target() const;

    void Fail(Error why) {
        state = SlotState::Failed;
        error = why;
    }

    WORD transaction;
    SlotState state = SlotState::ToSend;
    Error error = Error::None;
    bool beingServed = false;  // further up the stack, by a call that lets messages in

    HWND client;
    Operation operation;
    std::string file;
    std::string dataSet;
    bool agentSectionTaken = false;  // dataSet is the section for this agent
    WORD interface;
    WORD index;
    OwnedBlock instances;
    AgentTarget target;  // without the communities
    std::string readCommunity;
    std::string writeCommunity;

    WORD agentTag = 0;
    // Goes out next, as it is: the rest of a walk, or a block that the translator turned away.
    OwnedRequest continuation;
    bool walkContinues = false;  // a part of it has been answered

    bool sysUpTimePending = false;
    DWORD baseTime = 0;  // when the agent's sysUpTime was 0, in seconds since 1970

    int stepCount = 0;
    std::vector<SetStep> steps;
    size_t stepsDone = 0;

    std::vector<ObjectEntry> objects;
    std::vector<size_t> columnsWithHoles;  // of the objects: the agent left them out of some rows
    ResultChain results;
};

}  // namespace marquent::probewatch
