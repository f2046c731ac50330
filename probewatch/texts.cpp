/*
 * Gathers the daemon's wording in one table, from window names and message boxes to log lines,
 * each under the text id by which other code asks for it. Several entries are format strings, so
 * the table and the calls that fill them in have to change together.
 */
#include "probewatch/texts.h"

namespace marquent::probewatch {
namespace {

// Placeholders must agree with the caller's arguments in number, order and type: IDS_LOG_REPLY,
// for one, gets a tag, an address, two texts and two status bytes. Log lines end with a line break
// so that the next entry starts on its own line; titles and boxes have none. Leading tabs set the
// details of a response below its first line. The tests compare many of these texts character by
// character.
const StringTable kTexts{
    {IDS_TITLE, "RMON Daemon"},
    {IDS_XLTR_CLASS, "RMON DataCollectionServer-%d"},

    {IDS_NO_WINDOW, "(PWATCH-009) Unable To Create Window"},
    {IDS_NO_REQUEST, "(PWATCH-010) Unable To Create RMON Request"},
    {IDS_NO_DATABASES, "(PWATCH-008) Unable To Open Databases"},
    {IDS_NO_NETWORK, "(PWATCH-001) Unable To Initialize Network Stack"},
    {IDS_NO_TIMER, "(PWATCH-012) Unable To Initialize Timer"},

    {IDS_LOG_NO_OBJECT, "Action Failed. No Internal Object\n"},
    {IDS_LOG_NO_WINDOW, "Unable To Create Window\n"},
    {IDS_LOG_NO_MEMORY, "Unable To Allocate Memory\n"},
    {IDS_LOG_NO_SLOT, "No Slots Available. Add Failed\n"},
    {IDS_LOG_NO_ARGUMENTS, "No Arguments Passed\n"},
    {IDS_LOG_DATABASES, "Error Dealing With Databases\n"},
    {IDS_LOG_INTERNAL, "Internal Error\n"},
    {IDS_LOG_UNKNOWN_REPLY, "Unknown Response From Xltr\n"},
    {IDS_LOG_RESPONSE, "ResponseToApp. ID=%d, Status=%d, ErrorCode=%d\n"},
    {IDS_LOG_RESPONSE_OBJECTS, "\tTotalItems=%d, %s\n"},
    {IDS_LOG_RESPONSE_ROW, "\t\tRow=%d, %s\n"},

    {IDS_LOG_NO_ENGINE, "Unable To Create Xltr Requests\n"},
    {IDS_LOG_INCOMPLETE, "No argumnets passed. Add Failed\n"},
    {IDS_LOG_NO_OBJECTS, "No Mib Objects. %s, %s\n"},
    {IDS_LOG_BAD_ADDRESS, "Invalid Address\n"},
    {IDS_LOG_GET_FAILED, "Get MIB Failed for %s, %s, %s\n"},
    {IDS_LOG_REPLY, "XltrResp (TransID=%d) %s, Comm=%s,%s Status=%d,%d\n"},
    {IDS_LOG_GET_SENT, "XltrSend (TransID=%d) %s, Comm=%s, %s, %s\n"},
    {IDS_LOG_REPLY_SIZE, "\t\t Xltr Resp Details. Rows=%d, Objects=%d\n"},
    {IDS_LOG_REPLY_ROW, "\t\t Row=%d, %s\n"},
    {IDS_LOG_SET_INCOMPLETE, "No Arguments for Set\n"},
    {IDS_LOG_NO_SET_OBJECTS, "No MIB Objects for Set. %s, %s\n"},
    {IDS_LOG_SET_SENT, "Set Xltr Send. for %s, Comm=%s, %s, %s\n"},
    {IDS_LOG_SET_FAILED, "Set MIB Failed for %s, %s, %s\n"},
    {IDS_LOG_NOT_DELIVERED, "Unable To Pass Response Back\n"},
    {IDS_LOG_RANGE_SENT, "XltrSend (TransID=%d) %s, Comm=%s, %s, %s. Inst=%ld,%ld\n"},
    {IDS_LOG_NO_IDS, "No AID Info. For %s\n"},
};

}  // namespace
}  // namespace marquent::probewatch
