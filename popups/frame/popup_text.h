// The texts that all popups make in the same way.
#pragma once

#include <ctime>
#include <string>

#include "host/popbroker/popup_descriptor.h"

namespace marquent {

// Cut, not rounded, to 1 or 3 decimals, which are left out if they are all 0: "2", "-0.5", "2.050".
std::string vFormatValue(double value, int decimals);

// Always with three decimals: "12.500", "-0.250".
std::string FixedNumberText(double value);

// Local time: "12/26/26", with the month first, and "17:05:09".
std::string DateText(std::time_t time);
std::string ClockText(std::time_t time);

// "Time out", "MIB server error (55)"; empty for a word that is no error or has no text.
std::string PollStatusText(WORD status);

// "first - second", as in window captions.
std::string JoinTitles(std::string_view first, std::string_view second);

// A device's text with blanks for its control characters, so that it stays in one cell.
std::string CellText(std::string_view text);

// What the object library calls the descriptor's vendor and device.
struct DeviceNames {
    static DeviceNames Of(const AGENTDESC& description);

    std::string vendor;
    std::string device;
};

// The line above the content: szHeader, or else what the instance is.
std::string vGetInstanceCaption(const POPBROKER& descriptor, const DeviceNames& names);

}  // namespace marquent
