/*
 * Maps names to object identifiers through one sorted map. Define adds to it, Find replaces the
 * part of a text before its first dot, and Resolve turns an empty result of Find into an Error.
 */
#include "simnet/names.h"

#include <cctype>

#include "simnet/error.h"

namespace marquent::simnet {

using snmp::Oid;

Names::Names()
    : m_oids{{"mib2", {1, 3, 6, 1, 2, 1}},
             {"rmon", {1, 3, 6, 1, 2, 1, 16}},
             {"enterprises", {1, 3, 6, 1, 4, 1}}} {}

void Names::Define(const std::string& name, const Oid& oid) {
    if (!std::isalpha(static_cast<unsigned char>(name[0])) || name.find('.') != std::string::npos)
        throw Error("'" + name + "' cannot be a name");
    // emplace leaves an existing entry alone and returns it, so this one comparison passes both a
    // new name and a repeated equal one.
    const Oid& known = m_oids.emplace(name, oid).first->second;
    if (known != oid)
        throw Error("'" + name + "' already stands for " + known.ToString());
}

std::optional<Oid> Names::Find(std::string_view text) const {
    const size_t dot = text.find('.');
    const auto named = m_oids.find(text.substr(0, dot));
    if (named == m_oids.end())
        return Oid::Parse(text);
    if (dot == std::string_view::npos)
        return named->second;
    const auto rest = Oid::Parse(text.substr(dot));
    return rest ? std::optional(named->second + *rest) : std::nullopt;
}

Oid Names::Resolve(const ObjectName& name) const {
    if (const Oid* oid = std::get_if<Oid>(&name.m_name))
        return *oid;
    const auto& text = std::get<std::string>(name.m_name);
    auto oid = Find(text);
    if (!oid)
        throw Error("'" + text + "' is neither an identifier nor a known name");
    return *std::move(oid);
}

}  // namespace marquent::simnet
