// The display interface's values as Qt's.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringDecoder>

#include "platform/graphics/display.h"

namespace marquent::display {

inline QRect ToQt(Box box) {
    return {box.x, box.y, box.width, box.height};
}

// Devices send whatever bytes they were given: what is not UTF-8 is shown as Latin-1.
inline QString ToQt(std::string_view text) {
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    return decoder.hasError() ? QString::fromLatin1(bytes) : decoded;
}

inline QFont ToQt(Font font) {
    QFont result(QStringLiteral("Liberation Sans"));
    result.setStyleHint(QFont::SansSerif, QFont::NoSubpixelAntialias);
    result.setPixelSize(font.pixels);
    result.setBold(font.bold);
    return result;
}

}  // namespace marquent::display
