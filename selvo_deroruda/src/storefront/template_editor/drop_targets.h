#pragma once

// What the canvas's drop places draw and decide: the zig-zag of a full
// slot's end, the bar that shows where a drop lands, and the one check every
// place makes before it takes a drop.

#include "selvo_deroruda/src/storefront/template_doc/drag_payload.h"

#include <QPainterPath>

#include <optional>

class QColor;
class QMimeData;
class QObject;
class QPainter;

namespace selvo::ui {

// The flat zig-zag of a full slot's end: from (0, h/2) teeth `step` wide,
// alternately `amplitude` above and below the middle, x cut at the width.
// Empty for an empty size.
[[nodiscard]] QPainterPath zigZagPath(const QSizeF& size, double amplitude = 2, double step = 5);

// The bar that shows where a drop lands: primary, radius 2, a soft shadow.
void paintDropIndicator(QPainter& painter, const QRectF& rect, const QColor& primary);

// The payload of a drag this process started and still holds, when the
// validator lets it into `info`; none for another program's drag or a stale one.
[[nodiscard]] std::optional<template_doc::DragPayload> acceptedPayload(const QMimeData* data,
                                                                       const template_doc::DropTargetInfo& info);
// One controller call; a place outside every editor scope does nothing.
void applyDrop(const QObject* where, const template_doc::DragPayload& payload, const template_doc::DropTargetInfo& info);

}  // namespace selvo::ui
