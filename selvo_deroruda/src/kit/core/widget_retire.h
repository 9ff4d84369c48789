#pragma once

class QLayout;
class QWidget;

namespace selvo::ui {

// Takes a widget out of view and out of its layout now, and deletes it once
// the event loop is back. Whatever replaced it may have been started from
// inside it (a click on one of its buttons, a key, a coroutine resumed by an
// answer it asked for): Qt still runs code on that widget after the handler
// returns, so deleting it on the spot writes into freed memory.
void retireWidget(QWidget* widget);

// The same, except the deletion: the caller deletes the widget once the work
// it still runs (a save on its way) has ended.
void retireWidgetKeeping(QWidget* widget);

// Empties a layout: its widgets retired, its other items (spacers, nested
// layouts with their widgets) taken out and deleted.
void retireLayoutItems(QLayout* layout);

}  // namespace selvo::ui
