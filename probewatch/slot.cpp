#include "probewatch/slot.h"

#include "platform/system/text.h"

namespace marquent::probewatch {

Slot::Slot(WORD id, const Request& request)
    : transaction(id),
      client(request.client),
      operation(request.operation),
      file(TextOf(request.file)),
      dataSet(TextOf(request.dataSet)),
      interface(request.interface),
      index(request.index),
      instances(request.instances),
      target{.address = request.agent,
             .timeOut = request.timeOut,
             .vendorId = request.vendorId,
             .deviceId = request.deviceId,
             .agentId = request.agentId},
      readCommunity(TextOf(request.readCommunity)),
      writeCommunity(TextOf(request.writeCommunity)) {}

AgentTarget Slot::Target() const {
    AgentTarget whole = target;
    whole.readCommunity = readCommunity;
    whole.writeCommunity = writeCommunity;
    return whole;
}

}  // namespace marquent::probewatch
