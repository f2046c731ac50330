// How the collections and their elements lie in an archive.
#pragma once

#include "hubscan/collections/far_string.h"

namespace marquent::hubscan {

// Whether a collection can be stored in an archive, and be created by its name.
enum class Archived { No, Yes };

// Stores the element or loads it, whichever the archive is for.
template <class T>
void SerializeElement(CArchive& archive, T& element) {
    if (archive.IsStoring())
        archive << element;
    else
        archive >> element;
}

inline void SerializeElement(CArchive& archive, CObject*& object) {
    if (archive.IsStoring())
        archive.WriteObject(object);
    else
        object = archive.ReadObject();
}

// The same for the word that leads a collection. Returns the count stored or loaded.
inline int SerializeCount(CArchive& archive, int count) {
    if (archive.IsStoring() && count > UINT16_MAX)
        archive.Fail();
    auto word = static_cast<WORD>(count);
    SerializeElement(archive, word);
    return word;
}

}  // namespace marquent::hubscan
