#pragma once

#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class AlertCard;
class BusyButton;
class FilterBuilder;

// A modal "Create Advanced Filter" dialog around a new FilterBuilder, with
// Cancel and Save; "Edit Filter" with Update over a filter built before.
// Save validates, and closes with what onSubmit makes of the result; a barrier
// tap, Escape or Cancel close it with nothing.
class FilterBuilderDialog final : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<std::any(const FilterBuilderResult&)>;

    // `editing`: the filter to change (its name and group), none for a new one.
    FilterBuilderDialog(FilterBuilderConfig config, Submit onSubmit, std::optional<FilterBuilderResult> editing = std::nullopt,
                        QWidget* parent = nullptr);

    // Opens the dialog over the root overlay of `context`; completes with
    // onSubmit(result) after Save, or nothing.
    template <typename T>
    static QCoro::Task<std::optional<T>> show(QWidget* context, FilterBuilderConfig config,
                                              std::function<T(const FilterBuilderResult&)> onSubmit,
                                              std::optional<FilterBuilderResult> editing = std::nullopt)
    {
        auto* dialog = new FilterBuilderDialog(
            std::move(config), [onSubmit = std::move(onSubmit)](const FilterBuilderResult& r) { return std::any(onSubmit(r)); },
            std::move(editing));
        auto completion = open(context, dialog)->template result<T>();
        co_return co_await completion;
    }
    using QWidget::show;

    static DialogRoute* open(QWidget* context, FilterBuilderDialog* dialog);

    void submit();
    [[nodiscard]] FilterBuilder* builder() const { return m_builder; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

    [[nodiscard]] QSize sizeHint() const override;
    // Its height is its size hint's at any width: the layout's own answer
    // would read the scroll area's size hint, which keeps the first rows' size.
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Which message the error box shows, so it follows the language.
    enum class ErrorKind { none, name, condition, thrown };
    void setError(ErrorKind kind, const QString& thrown = {});
    void setBusy(bool busy);
    void applyTexts();
    void relayoutSoon();

    Submit m_onSubmit;
    bool m_editing = false;
    QPointer<FilterBuilder> m_builder;
    ErrorKind m_errorKind = ErrorKind::none;
    std::optional<QString> m_error;
    bool m_busy = false;
    const i18n::Translations* m_texts = nullptr;
    QLabel* m_title = nullptr;
    QScrollArea* m_scroll = nullptr;
    AlertCard* m_errorBox = nullptr;
    QPushButton* m_cancel = nullptr;
    BusyButton* m_save = nullptr;
};

}  // namespace selvo::ui
