#pragma once

#include "selvo_deroruda/widgets/selvo_card.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace selvo::ui {
class RenderAlgeriaMap;
}

namespace selvo::ui::analytics {

// An outlined card with a header row (a glyph in the primary colour and a bold
// title) above its body.
class HeaderCard : public SelvoCard {
    Q_OBJECT
public:
    HeaderCard(const char* glyph, QString title, QWidget* parent = nullptr);
    [[nodiscard]] QVBoxLayout* body() const { return m_body; }
    [[nodiscard]] QLabel* title() const { return m_title; }
    // The header row, for widgets at its end.
    [[nodiscard]] QWidget* header() const { return m_header; }

private:
    QWidget* m_header;
    QLabel* m_title;
    QVBoxLayout* m_body;
};

// A label with a pixel size, weight and colour (invalid: the palette's).
[[nodiscard]] QLabel* makeLabel(const QString& text, int pixels, int weight = 400, const QColor& color = {},
                                QWidget* parent = nullptr);
// A centred column of a large glyph above a text.
[[nodiscard]] QWidget* makeMessage(const char* glyph, const QColor& glyphColor, const QString& text,
                                   const QColor& textColor = {}, QWidget* parent = nullptr);
// A box that keeps one child at a fixed height.
[[nodiscard]] QWidget* fixedHeight(QWidget* child, int height, QWidget* parent = nullptr);

// Takes a widget off the screen at once and deletes it later (it may be the
// sender of the signal being handled).
void discard(QWidget* widget);

// The last answer of a request that may be overtaken: begin() numbers a
// request; only the newest may write its answer.
class Generation final {
public:
    [[nodiscard]] std::uint64_t begin() { return ++m_current; }
    [[nodiscard]] bool isCurrent(std::uint64_t ticket) const { return ticket == m_current; }

private:
    std::uint64_t m_current = 0;
};

}  // namespace selvo::ui::analytics
