/*
 * Declares the factory that makes a Qt widget for a control kind.
 */
#pragma once

#include <QWidget>

#include "platform/graphics/display.h"

namespace marquent::display {

std::unique_ptr<Control> MakeControl(QWidget& parent, ControlKind kind, ControlListener& listener);

}  // namespace marquent::display
