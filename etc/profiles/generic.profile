# The kinds of thing that a popup can be opened for, and the profile of an agent that no other
# file describes. The format is in docs/catalogue.md.

devicetype  1 "Port"
devicetype  2 "Slot"
devicetype  3 "Device"
devicetype  4 "Bridge"
devicetype  7 "Ring"
devicetype  8 "NMM"
devicetype  9 "Node"
devicetype 10 "Segment"
devicetype 11 "DCE"
devicetype 12 "Cluster"
devicetype 13 "Super Module"
devicetype 14 "Switch"
devicetype 15 "Domain"

# Without conditions it matches every agent, and loses to any profile that has one.
agent GENERIC 1.0 vendor="Generic" device="Device"

# A unit with a redundant peer (mib/redundancy.mib).
agent REDUNDANT 1.0 vendor="Generic" device="Redundant Unit" oid=redundancyAgents.1
