// The request-block library: makes request blocks from object data, and decodes their answers.
//
// Its blocks have the 128-byte header, their whole value area, and a template of their own whose
// handle stands in both templateHandle and templateReference. The last four bytes of the prefix
// are the row count. Whoever disposes of such a block must use vFreeMIBSvcHandle.
//
// Object data, templates and instances are plain blocks, which OwnedBlock can hold. Results are
// MibResult values. Most readers want MibReply (reply.h) rather than the steps at the end.
#pragma once

#include <utility>

#include "host/objgate/objgate.h"
#include "host/objhelp/mib_template.h"
#include "host/objhelp/mib_value.h"
#include "host/xltr/xltr_request.h"

namespace marquent {

// Whom a request goes to, and how it is known when it comes back.
struct MibAddressing {
    NETADDRESS target;
    std::string_view community;  // at most 79 characters
    WORD timeOut = 0;            // seconds
    HWND requester{};
    WORD tag = 0;
    WORD userWord1 = 0;
    WORD userWord2 = 0;
};

// `kind` is Get, Set, Walk or RangeWalk. The objects of a walk must share an index; the rows that
// it gives are those of the first. The object data stays the caller's.
HGLOBAL hFormatMIBServiceTemplate(int& error, HGLOBAL objectData, RequestKind kind);

// A block that is ready to be submitted. `instance` is the row of a Get or Set, or the first row of
// a walk; 0 stands for an all-zero descriptor. It stays the caller's. On success the block has
// taken over the template, and the object data has been freed; on failure both stay the caller's.
HGLOBAL hFormatMIBSvcHandle(int& error, HGLOBAL objectData, HGLOBAL serviceTemplate,
                            HGLOBAL instance, const MibAddressing& addressing);

// Both bounds belong to the range, and either may be 0 for none. A block of another kind than
// RangeWalk takes `lower` as its instance and has no use for `upper`.
int iSetMIBSvcRange(HGLOBAL block, HGLOBAL upper, HGLOBAL lower);

// Gives object `number` of a Set its value; docs/catalogue.md has the form for each type. An object
// that gets none is left out of the request.
int iSetMIBSvcValue(HGLOBAL block, size_t number, std::string_view text);

// Frees any request block and its data block, and the template of one that was made here. Does
// nothing for 0.
void vFreeMIBSvcHandle(HGLOBAL block);

// A copy of a block that was made here, with a copy of its template; 0 on failure. A walk changes
// both, so whoever repeats one submits a fresh copy each time.
HGLOBAL hCopyMIBSvcHandle(HGLOBAL block);

// Holds a request block for a scope.
class OwnedRequest {
public:
    OwnedRequest() = default;
    explicit OwnedRequest(HGLOBAL block) : m_block(block) {}
    OwnedRequest(OwnedRequest&& other) noexcept : m_block(other.Release()) {}
    OwnedRequest& operator=(OwnedRequest&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~OwnedRequest() { Reset(); }

    explicit operator bool() const { return m_block != 0; }
    HGLOBAL Handle() const { return m_block; }
    [[nodiscard]] HGLOBAL Release() { return std::exchange(m_block, {}); }
    void Reset(HGLOBAL block = {}) { vFreeMIBSvcHandle(std::exchange(m_block, block)); }

private:
    HGLOBAL m_block{};
};

// Each makes an instance handle, or sets it to 0 and fails. The Ex form is for a Get or Set: it
// also checks that the descriptor names one row for every object.
int iFormatMIBInstHandle(HGLOBAL objectData, const MibInstance& descriptor, HGLOBAL& instance);
int iFormatMIBInstHandleEx(HGLOBAL objectData, const MibInstance& descriptor, HGLOBAL& instance);
int iFormatMIBIndexHandle(HGLOBAL objectData, WORD index, HGLOBAL& instance);

// The field of an instance descriptor that a column's value belongs in.
enum class MibIndexRole { None = 0, Index = 1, Slot = 2, Port = 3, Mac = 4 };
MibIndexRole iGetMIBObjectSyntax(std::string_view name);

// The bytes in a row of a walk, or in all the values of another request.
size_t iGetTemplateRowSize(const MibTemplate& serviceTemplate);

// `number` counts from 0.
int iGetMIBReplyObject(const MibTemplate& serviceTemplate, size_t number, MibObjectRecord*& object);

// The next field of a Get or Set block. `number` starts at 0, and comes back as the number, from 1,
// of the object whose field was given.
int iGetNextMIBReplyValue(ConstBytes block, const MibTemplate& serviceTemplate, size_t& number,
                          ConstBytes& field);

// Takes the field of the next object off the front of `row`.
int iNextMIBRowValue(ConstBytes& row, const MibObjectRecord& object, ConstBytes& field);

// Null if the field cannot be read. The value outlives the block, until vFreeMIBValue.
MibValue* lpConvertMIBValue(const MibObjectRecord& object, ConstBytes field);
std::string vMIBValueToText(const MibValue& value);
void vFreeMIBValue(MibValue* value);

}  // namespace marquent
