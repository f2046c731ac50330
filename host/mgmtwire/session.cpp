#include "host/mgmtwire/channel.h"
#include "host/mgmtwire/mgmtwire.h"

namespace marquent {
namespace {

CSNMPCOMM* lastSession = nullptr;

}  // namespace

CSNMPCOMM::CSNMPCOMM(std::string host, std::string readCommunity, std::string writeCommunity)
    : m_readCommunity(std::move(readCommunity)),
      m_writeCommunity(std::move(writeCommunity)),
      m_channel(mgmtwire::Channel::ForSession()),
      prevSession(lastSession),
      hostName(std::move(host)) {
    if (const auto ip = Ipv4Address::Parse(hostName))
        m_address = AgentAddress{.ip = *ip};
    if (prevSession)
        prevSession->nextSession = this;
    lastSession = this;
}

CSNMPCOMM::~CSNMPCOMM() {
    if (prevSession)
        prevSession->nextSession = nextSession;
    (nextSession ? nextSession->prevSession : lastSession) = prevSession;
}

const AgentAddress* CSNMPCOMM::GetAgentAddress() const {
    return m_address ? &*m_address : nullptr;
}

}  // namespace marquent
