#include "probewatch/set_steps.h"

#include "platform/system/text.h"

namespace marquent::probewatch {
namespace {

constexpr size_t kMaxDataSetNames = 512;
constexpr size_t kMaxItemList = 79;
constexpr size_t kMaxValueList = 511;
constexpr size_t kMaxItemName = 19;
constexpr size_t kMaxStepObjects = 511;
constexpr size_t kMaxStepValues = 1023;

constexpr std::string_view kIfIndexColumn = "1.3.6.1.2.1.2.2.1.1.";
constexpr std::string_view kOwner = "Marquent";

struct StepKeys {
    const char* count;
    const char* items;
    const char* values;
};

const StepKeys& KeysOf(Operation operation) {
    static constexpr std::array<StepKeys, 3> kKeys{{
        {"SetAddSteps", "SetAdd%d", "SetAddValue%d"},
        {"SetModifySteps", "SetModify%d", "SetModifyValue%d"},
        {"SetDeleteSteps", "SetDelete%d", "SetDeleteValue%d"},
    }};
    return kKeys.at(static_cast<size_t>(operation) - static_cast<size_t>(Operation::Add));
}

// An empty field does not count, but one of blanks does.
std::vector<std::string> Fields(std::string_view list) {
    std::vector<std::string> fields;
    for (const std::string_view field : Split(list, ',')) {
        if (!field.empty())
            fields.emplace_back(Trim(field));
    }
    return fields;
}

class StepComposer {
public:
    StepComposer(const CINIEntry& file, const Slot& slot) : m_file(file), m_slot(slot) {}

    std::optional<SetStep> Compose(int number) const {
        const StepKeys& keys = KeysOf(m_slot.operation);
        const std::string itemList = Read(Format(keys.items, number));
        const std::string valueList = Read(Format(keys.values, number));
        if (itemList.size() > kMaxItemList || valueList.size() > kMaxValueList)
            return std::nullopt;
        const std::vector<std::string> items = Fields(itemList);
        const std::vector<std::string> values = Fields(valueList);
        if (items.empty() || items.size() != values.size())
            return std::nullopt;

        SetStep step;
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string value = values[i].empty() ? ValueOf(items[i]) : values[i];
            if (items[i].empty() ||
                !AppendLine(step.objects, Read("O" + items[i]), kMaxStepObjects) ||
                !AppendLine(step.values, value, kMaxStepValues))
                return std::nullopt;
        }
        return step;
    }

private:
    std::string Read(std::string_view key) const { return m_file.Text(m_slot.dataSet, key); }

    // Empty if the item has none.
    std::string ValueOf(const std::string& item) const {
        if (item.size() > kMaxItemName)
            return {};
        if (std::string fixed = Read(item); !fixed.empty())
            return fixed;
        const std::string keyword = ToUpper(Read(item + "Type"));
        if (keyword == "INTERFACE")
            return std::string(kIfIndexColumn) + std::to_string(m_slot.interface);
        if (keyword == "INTERFACE_ABS")
            return std::to_string(m_slot.interface);
        if (keyword == "INDEX")
            return std::to_string(m_slot.index);
        if (keyword == "OWNER")
            return std::string(kOwner);
        if (keyword == "PREREQ_INDEX")
            return PrerequisiteIndex();
        if (keyword == "USERDEFINED")
            return m_file.Text("GlobalPreference", Read(item + "String"));
        return {};
    }

    std::string PrerequisiteIndex() const {
        const LockedBlock instances = m_slot.instances.Lock();
        const auto* index = instances.As<Unaligned<DWORD>>();
        return index ? std::to_string(static_cast<SHORT>(LOWORD(*index))) : "";
    }

    const CINIEntry& m_file;
    const Slot& m_slot;
};

}  // namespace

std::optional<Refusal> CheckSet(const Request& request) {
    if (request.operation == Operation::Collect)
        return std::nullopt;
    if (request.operation > Operation::Delete)
        return kRefusedUnknownOperation;
    if (request.interface == 0 || (request.operation != Operation::Add && request.index == 0))
        return kRefusedBadArguments;
    return std::nullopt;
}

bool PrepareSet(const CINIEntry& file, Slot& slot) {
    slot.objects = ReadObjectList(file, slot.dataSet, kMaxDataSetNames).entries;
    slot.stepCount = file.Integer(slot.dataSet, KeysOf(slot.operation).count);
    return !slot.objects.empty() && slot.stepCount > 0;
}

std::vector<SetStep> ComposeSteps(const CINIEntry& file, const Slot& slot) {
    const StepComposer composer(file, slot);
    std::vector<SetStep> steps;
    for (int done = 0; done < slot.stepCount; ++done) {
        std::optional<SetStep> step = composer.Compose(done + 1);
        if (!step)
            return {};
        steps.push_back(std::move(*step));
    }
    return steps;
}

}  // namespace marquent::probewatch
