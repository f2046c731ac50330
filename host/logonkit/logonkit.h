// logonkit: what the user of this station may do to devices.
#pragma once

namespace marquent {

enum UserAccessLevel : int {
    kAccessViewOnly = 1,  // may look at values, and change none
    kAccessChange = 2,    // may also set a device's writable values
};

// The setting AccessLevel of TARSIK.INI [Marquent]. Anything but 2 gives kAccessViewOnly, so a
// station is read-only until someone sets it otherwise.
int iGetUserAccessLevel();

}  // namespace marquent
