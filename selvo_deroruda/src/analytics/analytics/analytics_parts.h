#pragma once

#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QCoroTask>
#include <QColor>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace selvo::ui {
class RenderAlgeriaMap;
}
namespace selvo::i18n {
class Translations;
class TranslationsAppDashboardSectionsStatisticsAnalyticsAr;
}

namespace selvo::ui::analytics {

// The texts of the analytics screens; `analyticsOf` gives them to `sectionText`.
using AnalyticsTexts = i18n::TranslationsAppDashboardSectionsStatisticsAnalyticsAr;
[[nodiscard]] const AnalyticsTexts& analyticsTexts(const i18n::Translations& texts);
[[nodiscard]] const AnalyticsTexts& analyticsTexts(const QObject* view);
inline const auto analyticsOf = [](const i18n::Translations& texts) -> const AnalyticsTexts& { return analyticsTexts(texts); };

// An outlined card with a header row (a glyph in the primary colour and a bold
// title) above its body.
class HeaderCard : public SelvoCard {
    Q_OBJECT
public:
    HeaderCard(const char* glyph, Wording title, QWidget* parent = nullptr);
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
// Its text follows a language switch.
[[nodiscard]] QWidget* makeMessage(const char* glyph, const QColor& glyphColor, Wording text,
                                   const QColor& textColor = {}, QWidget* parent = nullptr);
// A box that keeps one child at a fixed height.
[[nodiscard]] QWidget* fixedHeight(QWidget* child, int height, QWidget* parent = nullptr);

// Takes a widget off the screen at once and deletes it later (it may be the
// sender of the signal being handled).
void discard(QWidget* widget);

// What a request of a card gave: its answer, or its failure as the merchant reads it.
template <typename T>
struct Fetched {
    std::optional<T> answer;
    std::optional<Wording> error;
};

// Awaits `task` for `request`; none when a newer request took over or the
// owner went meanwhile. Build the task in a statement of its own before
// awaiting it (GCC 12 can destroy a co_await's temporaries twice).
template <typename T>
QCoro::Task<std::optional<Fetched<T>>> fetchCurrent(ScopedRequest request, QCoro::Task<T> task)
{
    Fetched<T> fetched;
    std::exception_ptr failure;
    try {
        fetched.answer = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!request)
        co_return std::nullopt;
    if (failure)
        fetched.error = failureWording(failure);
    co_return fetched;
}

}  // namespace selvo::ui::analytics
