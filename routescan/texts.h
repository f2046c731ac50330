// The numbers of routescan's texts.
#pragma once

#include "platform/system/string_table.h"
#include "platform/system/text.h"

namespace marquent::routescan {

enum TextId : WORD {
    IDS_TITLE = 500,
    IDS_ERROR_CAPTION = 501,
    IDS_ENGINE_TITLE = 502,
    IDS_XLTR_CLASS = 503,
    IDS_WALK_TITLE = 523,

    IDS_NO_WINDOW = 505,
    IDS_NO_TIMER = 506,
    IDS_NO_XLTR = 507,
    IDS_NO_ENGINE = 508,
    IDS_USAGE = 509,
    IDS_API_FAILED = 510,
    IDS_NO_MEMORY = 511,
    IDS_NAME_TOO_LONG = 512,
    IDS_NO_ENTRIES = 513,
    IDS_NO_INPUT_FILE = 514,
    IDS_BAD_ADDRESS = 515,
    IDS_NO_ROUTERS = 517,

    IDS_RETRIEVING = 524,
    IDS_REQUEST_FAILED = 525,
    IDS_RESPONSE = 526,
    IDS_ROUTING_TABLE = 527,
    IDS_INTERFACE_TABLE = 528,
    IDS_TYPE_TABLE = 529,
    IDS_IP_ARP_TABLE = 530,
    IDS_AT_TABLE = 531,
    IDS_RESPONSE_CUT = 532,
    IDS_ROUTERS_FULL = 533,
    IDS_SUBNETS_FULL = 534,
    IDS_COLUMN_NOT_GIVEN = 535,

    IDS_DUMP_ROUTER = 518,
    IDS_DUMP_INTERFACE = 519,
    IDS_DUMP_WHOLE_TABLE = 520,
    IDS_DUMP_SUBNET_TABLE = 521,
    IDS_DUMP_DEVICE = 522,

    IDS_LOG_ROUTES = 600,
    IDS_LOG_NO_ENTRIES = 602,
    IDS_LOG_INTERFACES = 603,
    IDS_LOG_INTERFACE = 604,
    IDS_LOG_NEW_SUBNET = 605,
    IDS_LOG_NEW_ROUTER = 606,
    IDS_LOG_NEXT_HOP = 607,
    IDS_LOG_NEW_SUB_RECORD = 608,
    IDS_LOG_TOPOLOGY = 609,
    IDS_LOG_TOPOLOGY_SUBNET = 610,
    IDS_LOG_TOPOLOGY_SUBNET_ROUTER = 611,
    IDS_LOG_TOPOLOGY_ROUTER = 612,
    IDS_LOG_TOPOLOGY_INTERFACE = 613,
    IDS_LOG_TYPES = 614,
    IDS_LOG_XLTR_ERROR = 615,
    IDS_LOG_SEND = 616,
    IDS_LOG_RESPONSE = 617,
    IDS_LOG_SOFT_TIMEOUT = 618,
    IDS_LOG_START = 619,
    IDS_LOG_END = 620,
    IDS_LOG_AGENT_RESPONSE = 621,
    IDS_LOG_NO_CALLBACK = 622,
    IDS_LOG_INPUT = 623,
    IDS_LOG_INPUT_END = 624,
    IDS_LOG_DEFAULT_ROUTER = 625,
    IDS_LOG_ARP_ROUTERS = 626,
    IDS_LOG_ARP_ROUTER = 627,
    IDS_LOG_SUBNETS = 628,
    IDS_LOG_SUBNET = 629,
    IDS_LOG_TOPOLOGY_FLAG = 630,
    IDS_LOG_NOTHING_TO_DO = 631,
    IDS_LOG_DUPLICATE = 632,
    IDS_LOG_NO_AGENT = 633,
    IDS_LOG_CUT = 634,
    IDS_LOG_ROUTERS_FULL = 635,
    IDS_LOG_SUBNETS_FULL = 636,

    IDS_SETTINGS_FILE = 2000,
    IDS_PACING_SECTION = 2001,
    IDS_LOG_SECTION = 2003,
    IDS_INPUT_SECTION = 2019,
    IDS_KEY_TIMER_CYCLE = 2030,
    IDS_KEY_PDUS_PER_CYCLE = 2031,
    IDS_KEY_MAX_OUTSTANDING = 2032,
    IDS_KEY_SOFT_TIMEOUT = 2033,
    IDS_KEY_MAC_PREFIXES = 2037,
    IDS_KEY_LOG_FILE = 2048,
    IDS_KEY_TOPOLOGY = 2049,
    IDS_KEY_HOP_COUNT = 2058,
    IDS_KEY_ALWAYS_WALK = 2059,
    IDS_KEY_PASS_FORCED = 2071,
};

// Numbers go into a text as %d and everything else as %s.
inline int TextArgument(std::integral auto number) {
    return static_cast<int>(number);
}
inline const char* TextArgument(const std::string& text) {
    return text.c_str();
}

template <class... Arguments>
std::string Text(TextId id, const Arguments&... arguments) {
    if constexpr (sizeof...(arguments) == 0)
        return LoadString(id);
    else
        return Format(LoadString(id), TextArgument(arguments)...);
}

}  // namespace marquent::routescan
