/*
 * Reads the user's access level from the host profile, reducing it to one of two values.
 */
#include "host/logonkit/logonkit.h"

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"

namespace marquent {

int iGetUserAccessLevel() {
    const int level =
        GetPrivateProfileInt(kHostSection, "AccessLevel", kAccessViewOnly, kHostProfile);
    return level == kAccessChange ? kAccessChange : kAccessViewOnly;
}

}  // namespace marquent
