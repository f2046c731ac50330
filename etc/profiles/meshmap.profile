# The agents of the hub management modules that MESHMAP.INI lists. An agent's sysObjectID is its
# model number below meshAgents. The format is in docs/catalogue.md.

# Ethernet hubs. Some learn their nodes' network addresses from version 5.1 on.
agent QE310 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.310
agent QE310 5.1 vendor="Example" device="Ethernet Hub" oid=meshAgents.310 descr="V5.1"
agent QE310 5.2 vendor="Example" device="Ethernet Hub" oid=meshAgents.310 descr="V5.2"
agent QE310 5.3 vendor="Example" device="Ethernet Hub" oid=meshAgents.310 descr="V5.3"
agent QE311 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.311
agent QE311 5.1 vendor="Example" device="Ethernet Hub" oid=meshAgents.311 descr="V5.1"
agent QE311 5.2 vendor="Example" device="Ethernet Hub" oid=meshAgents.311 descr="V5.2"
agent QE311 5.3 vendor="Example" device="Ethernet Hub" oid=meshAgents.311 descr="V5.3"
agent QE312 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.312
agent QE312 5.1 vendor="Example" device="Ethernet Hub" oid=meshAgents.312 descr="V5.1"
agent QE312 5.2 vendor="Example" device="Ethernet Hub" oid=meshAgents.312 descr="V5.2"
agent QE312 5.3 vendor="Example" device="Ethernet Hub" oid=meshAgents.312 descr="V5.3"
agent QE313 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.313
agent QE313 5.1 vendor="Example" device="Ethernet Hub" oid=meshAgents.313 descr="V5.1"
agent QE313 5.2 vendor="Example" device="Ethernet Hub" oid=meshAgents.313 descr="V5.2"
agent QE313 5.3 vendor="Example" device="Ethernet Hub" oid=meshAgents.313 descr="V5.3"
agent QE314 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.314
agent QE314 5.1 vendor="Example" device="Ethernet Hub" oid=meshAgents.314 descr="V5.1"
agent QE314 5.2 vendor="Example" device="Ethernet Hub" oid=meshAgents.314 descr="V5.2"
agent QE314 5.3 vendor="Example" device="Ethernet Hub" oid=meshAgents.314 descr="V5.3"
agent QE315 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.315
agent QE315 5.1 vendor="Example" device="Ethernet Hub" oid=meshAgents.315 descr="V5.1"
agent QE315 5.2 vendor="Example" device="Ethernet Hub" oid=meshAgents.315 descr="V5.2"
agent QE315 5.3 vendor="Example" device="Ethernet Hub" oid=meshAgents.315 descr="V5.3"
agent QE316 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.316
agent QE316 5.1 vendor="Example" device="Ethernet Hub" oid=meshAgents.316 descr="V5.1"
agent QE316 5.2 vendor="Example" device="Ethernet Hub" oid=meshAgents.316 descr="V5.2"
agent QE316 5.3 vendor="Example" device="Ethernet Hub" oid=meshAgents.316 descr="V5.3"
agent QE317 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.317
agent QE318 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.318
agent QE319 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.319
agent QE320 1.0 vendor="Example" device="Ethernet Hub" oid=meshAgents.320

# Token-ring hubs without topology tables.
agent QR410 1.0 vendor="Example" device="Token Ring Hub" oid=meshAgents.410
agent QR411 1.0 vendor="Example" device="Token Ring Hub" oid=meshAgents.411

# Token-ring hubs.
agent QR510 1.0 vendor="Example" device="Token Ring Hub" oid=meshAgents.510
agent QR511 1.0 vendor="Example" device="Token Ring Hub" oid=meshAgents.511
agent QR512 1.0 vendor="Example" device="Token Ring Hub" oid=meshAgents.512
agent QR512 1.3 vendor="Example" device="Token Ring Hub" oid=meshAgents.512 descr="V1.3"
agent QR513 1.0 vendor="Example" device="Token Ring Hub" oid=meshAgents.513
agent QR513 1.3 vendor="Example" device="Token Ring Hub" oid=meshAgents.513 descr="V1.3"

# The chassis module for one Ethernet segment.
agent JE810 1.0 vendor="Example" device="Ethernet Module" oid=meshAgents.810

# Chassis modules for token ring.
agent JR850 1.0 vendor="Example" device="Token Ring Module" oid=meshAgents.850
agent JR851 1.0 vendor="Example" device="Token Ring Module" oid=meshAgents.851

# Chassis modules for several Ethernet segments.
agent JM870 1.0 vendor="Example" device="Multi-Segment Module" oid=meshAgents.870
agent JM871 1.0 vendor="Example" device="Multi-Segment Module" oid=meshAgents.871
agent JM872 1.0 vendor="Example" device="Multi-Segment Module" oid=meshAgents.872
agent JM873 1.0 vendor="Example" device="Multi-Segment Module" oid=meshAgents.873
agent JM874 1.0 vendor="Example" device="Multi-Segment Module" oid=meshAgents.874
