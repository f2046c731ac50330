#include "cli/stored_access.h"

#include "host/typebase/typebase.h"

namespace marquent::cli {

StoredAccess StoredAccessOf(const NETADDRESS& address) {
    StoredAccess access;
    bGetCommunityByAddr(address, CommunityKind::Read, access.readCommunity, access.timeOut);
    bGetCommunityByAddr(address, CommunityKind::Write, access.writeCommunity, access.timeOut);
    return access;
}

}  // namespace marquent::cli
