#include "swmgmt/settings.h"

#include <bit>

namespace marquent::swmgmt {
namespace {

bool IsNumber(const Setting& setting) {
    return setting.column.type == Tag::Integer;
}

std::span<uint8_t> BytesIn(RecordBytes record, const Setting::Field& field) {
    return record.subspan(field.offset, field.size);
}

uint32_t LoadBits(RecordBytes record, const Setting::Field& field) {
    uint32_t bits = 0;
    std::memcpy(&bits, BytesIn(record, field).data(), field.size);
    return bits;
}

uint32_t LoadNumber(RecordBytes record, const Setting::Field& field) {
    return (LoadBits(record, field) & field.mask) >> std::countr_zero(field.mask);
}

void StoreNumber(RecordBytes record, const Setting::Field& field, uint32_t number) {
    const uint32_t bits = (LoadBits(record, field) & ~field.mask) |
                          (number << std::countr_zero(field.mask) & field.mask);
    std::memcpy(BytesIn(record, field).data(), &bits, field.size);
}

bool Differs(const Setting& setting, RecordBytes a, RecordBytes b) {
    if (IsNumber(setting))
        return LoadNumber(a, setting.field) != LoadNumber(b, setting.field);
    return !std::ranges::equal(BytesIn(a, setting.field), BytesIn(b, setting.field));
}

void PutSetting(Request& request, const Setting& setting, RecordBytes record) {
    if (IsNumber(setting)) {
        const uint32_t number = LoadNumber(record, setting.field);
        const auto convert = setting.conversion.toAgent;
        request.Put(setting.column, static_cast<int32_t>(convert ? convert(number) : number));
        return;
    }
    std::span<const uint8_t> bytes = BytesIn(record, setting.field);
    if (setting.traits & Setting::kText)
        bytes = {bytes.begin(), std::ranges::find(bytes, 0)};
    request.Put(setting.column, bytes);
}

void CopySetting(const Setting& setting, RecordBytes from, RecordBytes to) {
    if (IsNumber(setting))
        StoreNumber(to, setting.field, LoadNumber(from, setting.field));
    else
        std::ranges::copy(BytesIn(from, setting.field), BytesIn(to, setting.field).begin());
}

}  // namespace

Columns ColumnsOf(std::span<const Setting> settings) {
    Columns columns;
    for (const Setting& setting : settings)
        columns.push_back(setting.column);
    return columns;
}

void StoreSetting(const Setting& setting, const Reply& reply, RecordBytes record) {
    if (IsNumber(setting)) {
        const uint32_t value = reply[setting.column];
        const auto convert = setting.conversion.toField;
        StoreNumber(record, setting.field, convert ? convert(value) : value);
        return;
    }
    const std::span<uint8_t> bytes = BytesIn(record, setting.field);
    reply.CopyTo(setting.column, bytes);
    if (setting.traits & Setting::kText)
        bytes.back() = 0;
}

void ReadSettings(Request request, std::span<const Setting> settings, RecordBytes record) {
    const Reply reply = request.Get(ColumnsOf(settings));
    for (const Setting& setting : settings)
        StoreSetting(setting, reply, record);
}

Change WriteSettings(Request request, std::span<const Setting> settings, RecordBytes wanted,
                     RecordBytes cached) {
    Change change = Change::None;
    for (const Setting& setting : settings) {
        if ((setting.traits & Setting::kReadOnly) || !Differs(setting, wanted, cached))
            continue;
        PutSetting(request, setting, wanted);
        change = std::max(change, setting.traits & Setting::kMajor ? Change::Major : Change::Minor);
    }
    if (change == Change::None)
        return change;
    request.Set();
    for (const Setting& setting : settings)
        CopySetting(setting, wanted, cached);
    return change;
}

}  // namespace marquent::swmgmt
