// The collections' names at run time, which archives hold too.
#include "hubscan/collections/far_array.h"
#include "hubscan/collections/far_map.h"

namespace marquent::hubscan {
namespace {

constexpr WORD kSchema = 0;

template <class T>
CRuntimeClass Serial(const char* name) {
    return CRuntimeClass::Serial<T, CObject>(name, kSchema);
}

template <class T>
CRuntimeClass Dynamic(const char* name) {
    return CRuntimeClass::Dynamic<T, CObject>(name);
}

}  // namespace

template <>
const CRuntimeClass CFarByteArray::kClass = Serial<CFarByteArray>("CFarByteArray");
template <>
const CRuntimeClass CFarWordArray::kClass = Serial<CFarWordArray>("CFarWordArray");
template <>
const CRuntimeClass CFarDWordArray::kClass = Serial<CFarDWordArray>("CFarDWordArray");
template <>
const CRuntimeClass CFarObArray::kClass = Serial<CFarObArray>("CFarObArray");
template <>
const CRuntimeClass CFarStringArray::kClass = Serial<CFarStringArray>("CFarStringArray");
template <>
const CRuntimeClass CFarMapWordToOb::kClass = Serial<CFarMapWordToOb>("CFarMapWordToOb");
template <>
const CRuntimeClass CFarMapStringToOb::kClass = Serial<CFarMapStringToOb>("CFarMapStringToOb");
template <>
const CRuntimeClass CFarMapStringToString::kClass =
    Serial<CFarMapStringToString>("CFarMapStringToString");

template <>
const CRuntimeClass CFarUIntArray::kClass = Dynamic<CFarUIntArray>("CFarUIntArray");
template <>
const CRuntimeClass CFarPtrArray::kClass = Dynamic<CFarPtrArray>("CFarPtrArray");
template <>
const CRuntimeClass CFarMapNetaddressToPtr::kClass =
    Dynamic<CFarMapNetaddressToPtr>("CFarMapNetaddressToPtr");
template <>
const CRuntimeClass CFarMapWordToPtr::kClass = Dynamic<CFarMapWordToPtr>("CFarMapWordToPtr");
template <>
const CRuntimeClass CFarMapPtrToPtr::kClass = Dynamic<CFarMapPtrToPtr>("CFarMapPtrToPtr");
template <>
const CRuntimeClass CFarMapPtrToWord::kClass = Dynamic<CFarMapPtrToWord>("CFarMapPtrToWord");
template <>
const CRuntimeClass CFarMapStringToPtr::kClass = Dynamic<CFarMapStringToPtr>("CFarMapStringToPtr");

}  // namespace marquent::hubscan
