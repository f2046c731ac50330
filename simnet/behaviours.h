// Things that some devices do when they are written to, beyond storing the value.
#pragma once

#include "simnet/device.h"

namespace marquent::simnet {

// A row that is created at instance 0 moves to the number after the highest, which also goes into
// the index column.
void NumberNewRows(Device& device, const snmp::Oid& indexColumn);

// The rows of a table that keeps them compact: after a row is deleted, the rows whose index differs
// from its own only in the last number are numbered 1, 2, 3 and so on again, and the index column
// of that number follows.
void RenumberAfterDeletions(Device& device, const snmp::Oid& entry);

// A row that is deleted takes with it every row whose cell in `otherColumn` has the value that its
// own had in `keyColumn`.
void CascadeDeletions(Device& device, const snmp::Oid& keyColumn, const snmp::Oid& otherColumn);

struct LoginRule {
    snmp::Oid password;
    snmp::Value expected;
    snmp::Oid state;  // set whenever the password is
    int32_t accepted;
    int32_t refused;
};
void CheckLogins(Device& device, const LoginRule& rule);

}  // namespace marquent::simnet
