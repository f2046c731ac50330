// The pictures on the popups' toolbar buttons, and the popups' window icons.
#pragma once

#include "platform/graphics/picture.h"

namespace marquent::pictures {

extern const Picture kZoom;
extern const Picture kOptions;
extern const Picture kSave;
extern const Picture kPrint;
extern const Picture kValidate;
extern const Picture kReset;
extern const Picture kApply;
extern const Picture kCancel;

extern const Picture kTrendIcon;
extern const Picture kTableIcon;
extern const Picture kValueIcon;

}  // namespace marquent::pictures
