#pragma once

#include "simnet/script.h"
#include "simnet/view.h"

namespace marquent::simnet {

class Device;
class Network;

// Builds what a description says (docs/simnet.md). Its blocks stay known for later descriptions.
class Loader {
public:
    Loader(Network& network, Names& names) : m_network(network), m_names(names) {}

    // Takes names and blocks first, then devices, then their extensions, so that the order of the
    // statements and of their files does not matter.
    void Load(std::vector<Statement> statements);
    void Extend(Device& device, const std::vector<Statement>& statements);

private:
    void DefineNames(std::vector<Statement> definitions);
    void DefineBlock(const Statement& block);
    void ReadNetworkLine(Line& line);
    void ReadDeviceLine(Line& line, Device& device);
    bool ReadBehaviour(Line& line, Device& device);
    void ReadViewLine(Line& line, View& view);
    void ReadTableLine(Line& line, View& view, Table& table);
    void ReadColumn(Line& line, Table& table);
    void ReadRow(Line& line, View& view, const Table& table);

    Network& m_network;
    Names& m_names;
    Blocks m_blocks;
};

}  // namespace marquent::simnet
