#pragma once

#include "selvo_deroruda/widgets/selvo_card.h"

#include <QCoroTask>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <optional>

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

// The message of a failure, for the cards' error texts.
[[nodiscard]] QString failureText(const std::exception_ptr& error);

// What a request of a card gave: its answer, or the text of its failure.
template <typename T>
struct Fetched {
    std::optional<T> answer;
    std::optional<QString> error;
};

// Awaits `request` for the request numbered `ticket`; none when `guard` went
// away or a newer request took over meanwhile. Build the task in a statement of
// its own before awaiting it (GCC 12 can destroy a co_await's temporaries twice).
template <typename T>
QCoro::Task<std::optional<Fetched<T>>> fetchCurrent(QPointer<QObject> guard, const Generation& generation,
                                                    std::uint64_t ticket, QCoro::Task<T> request)
{
    Fetched<T> fetched;
    std::exception_ptr failure;
    try {
        fetched.answer = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard || !generation.isCurrent(ticket))
        co_return std::nullopt;
    if (failure)
        fetched.error = failureText(failure);
    co_return fetched;
}

}  // namespace selvo::ui::analytics
