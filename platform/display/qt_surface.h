#pragma once

#include <QWidget>

#include "platform/graphics/display.h"

namespace marquent::display {

std::unique_ptr<Surface> MakeSurface(const SurfaceSpec& spec, SurfaceListener& listener);

// Has the window manager keep `window` above `owner` (if any), without Qt owning it.
void KeepAbove(QWidget& window, Surface* owner);

}  // namespace marquent::display
