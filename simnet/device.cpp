/*
 * Answers SNMP requests from the device's own objects and those of one chosen view. Answer lets
 * Admit turn the community into a view and a right to write, passes the request to Read or Write,
 * and sets the error fields from the Outcome that comes back. Reads look in both stores, while a
 * write is planned over both and applied only when every binding has passed. Answer hooks run last
 * and can still change or suppress the result.
 */
#include "simnet/device.h"

#include "simnet/set_plan.h"

namespace marquent::simnet {

using snmp::ErrorStatus;
using snmp::Message;
using snmp::PduType;
using snmp::VarBind;

namespace {

// The name must already start with the prefix, as both callers check. A hook must not keep the
// Change after its call, since it refers to the request.
Device::Change ChangeBelow(const snmp::Oid& prefix, View& view, const Message& request,
                           const VarBind& binding) {
    return {view, request, binding.name, binding.name.After(prefix.size()), binding.value};
}

}  // namespace

void Device::AddCommunity(const std::string& community, bool mayWrite, const std::string& view) {
    m_communities[community] = {mayWrite, view};
}

View& Device::GetView(const std::string& name) {
    return m_views.try_emplace(name, GetNames()).first->second;
}

void Device::CheckSet(const ObjectName& prefix, SetCheck check) {
    m_checks.emplace_back(GetNames().Resolve(prefix), std::move(check));
}

void Device::OnSet(const ObjectName& prefix, SetEffect effect) {
    m_effects.emplace_back(GetNames().Resolve(prefix), std::move(effect));
}

std::optional<Message> Device::Answer(const Message& request) {
    if (m_silent || request.type == PduType::GetResponse || request.type == PduType::Trap)
        return std::nullopt;
    const auto grant = Admit(request.community);
    if (!grant)
        return std::nullopt;

    Message answer{.type = PduType::GetResponse,
                   .community = request.community,
                   .requestId = request.requestId,
                   .bindings = request.bindings};
    const Outcome outcome =
        request.type == PduType::SetRequest
            ? Write(*grant, request)
            : Read(*grant->view, request.type == PduType::GetNextRequest, answer.bindings);
    if (outcome.status != ErrorStatus::NoError) {
        answer.errorStatus = outcome.status;
        answer.errorIndex = static_cast<int32_t>(outcome.binding + 1);
    } else if (m_maxAnswerSize && snmp::Encode(answer).size() > *m_maxAnswerSize) {
        answer.errorStatus = ErrorStatus::TooBig;
    }
    // Read fills the bindings in place and may have replaced some before it failed, so any error
    // puts back those of the request.
    if (answer.errorStatus != ErrorStatus::NoError)
        answer.bindings = request.bindings;

    for (const AnswerHook& hook : m_answerHooks) {
        if (!hook(request, answer))
            return std::nullopt;
    }
    return answer;
}

std::optional<Device::Grant> Device::Admit(const std::string& community) {
    // A community registered whole, @ included, is not split. Otherwise the last @ divides it:
    // with only public registered, public@lab is admitted as public and gets the view lab instead
    // of the configured one.
    const size_t at = m_communities.contains(community) ? std::string::npos : community.rfind('@');
    Community known{.mayWrite = true};
    if (!m_communities.empty()) {
        const auto found = m_communities.find(community.substr(0, at));
        if (found == m_communities.end())
            return std::nullopt;
        known = found->second;
    }
    if (at != std::string::npos)
        known.view = community.substr(at + 1);
    if (known.view.empty())
        return Grant{this, known.mayWrite};
    const auto view = m_views.find(known.view);
    if (view == m_views.end())
        return std::nullopt;
    return Grant{&view->second, known.mayWrite};
}

bool Device::ReadObject(const View& front, VarBind& binding) const {
    const Object* object = front.Find(binding.name);
    if (!object)
        object = Find(binding.name);
    if (object)
        binding.value = object->Read();
    return object != nullptr;
}

// Takes the nearer successor from two ordered stores. From 2, with 5 in the view and 3 in the
// device, the answer is 3; on equal names the view's entry wins because the comparison is strict.
bool Device::ReadNextObject(const View& front, VarBind& binding) const {
    if (m_stuck.contains(binding.name) && ReadObject(front, binding))
        return true;
    const Entry* next = front.FindNext(binding.name);
    if (&front != this) {
        const Entry* shared = FindNext(binding.name);
        if (shared && (!next || shared->first < next->first))
            next = shared;
    }
    if (!next)
        return false;
    binding.name = next->first;
    binding.value = next->second.Read();
    return true;
}

Device::Outcome Device::Read(const View& front, bool next, std::vector<VarBind>& bindings) const {
    for (size_t at = 0; at < bindings.size(); ++at) {
        if (!(next ? ReadNextObject(front, bindings[at]) : ReadObject(front, bindings[at])))
            return {ErrorStatus::NoSuchName, at};
    }
    return {};
}

Device::Outcome Device::Write(const Grant& grant, const Message& request) {
    const SetPlan plan(*grant.view, *this, request.bindings);
    // All bindings are judged before the plan is applied, so one refusal stops the whole request.
    // Hooked checks run in order of registration, and only while the status is still NoError.
    for (size_t at = 0; at < request.bindings.size(); ++at) {
        const VarBind& binding = request.bindings[at];
        ErrorStatus status = grant.mayWrite ? plan.Check(at) : ErrorStatus::NoSuchName;
        for (const auto& [prefix, check] : m_checks) {
            if (status == ErrorStatus::NoError && binding.name.StartsWith(prefix))
                status = check(ChangeBelow(prefix, *grant.view, request, binding));
        }
        if (status != ErrorStatus::NoError)
            return {status, at};
    }
    plan.Apply();
    // Effects wait until the whole plan is applied, so the effect of the first binding already
    // finds the last one written.
    for (const VarBind& binding : request.bindings) {
        for (const auto& [prefix, effect] : m_effects) {
            if (binding.name.StartsWith(prefix))
                effect(ChangeBelow(prefix, *grant.view, request, binding));
        }
    }
    return {};
}

}  // namespace marquent::simnet
