#pragma once

// The colours and the fixed-Arabic text helper of the webhooks screen.

#include <QColor>
#include <QString>

namespace selvo::ui::webhooks::style {

inline QColor purple() { return {0x7E, 0x57, 0xC2}; }
inline QColor green() { return {0x43, 0xA0, 0x47}; }
inline QColor grey() { return {0x9E, 0x9E, 0x9E}; }
inline QColor red() { return {0xD3, 0x2F, 0x2F}; }
inline QColor orange() { return {0xFB, 0x8C, 0x00}; }

// The screen's texts are fixed Arabic, the same in every language.
inline QString ar(const char* text) { return QString::fromUtf8(text); }

}  // namespace selvo::ui::webhooks::style
