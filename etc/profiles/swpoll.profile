# The switches that SWPOLL.INI has request definitions for. The format is in docs/catalogue.md.

agent Zephyr  1.0 vendor="Example" device="Switch" oid=dovetapAgents.1
agent Vandrel 1.0 vendor="Example" device="Switch" oid=dovetapAgents.2
