#pragma once

// The controls every settings section built around a list shares: the add row
// under a list, the empty and failed placeholders, and the searchable pick
// list in a panel. None of them knows about stores: callers give every text
// and action and keep their own list and busy state.

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;


namespace selvo::ui::store_settings {

class PickRowsModel;

// A full-width row under a list: a 44 px rounded badge with a plus, then the
// label, both in the primary colour. Without an action (a save is running) it
// looks the same and ignores taps.
class SettingsAddButton final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsAddButton(QString label, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }
    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void run();
    QString m_label;
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

// An empty list: a rounded, outlined box on the low surface colour with the
// icon in a 64 px circle, the centred message and, only when both the label
// and the action are given, a filled button with a plus icon (or `actionIcon`).
class SettingsEmptyState final : public QWidget {
    Q_OBJECT
public:
    SettingsEmptyState(const Glyph& icon, const QString& message, const QString& actionLabel = {},
                       std::function<void()> action = {}, QWidget* parent = nullptr,
                       std::optional<Glyph> actionIcon = std::nullopt);
    // Null when there is no button.
    [[nodiscard]] QPushButton* actionButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_button = nullptr;
};

// A failed load: a box on the error container colour with an error icon, the
// message and a filled "Retry" button (always shown); both read again on a
// language change.
class SettingsErrorState final : public QWidget {
    Q_OBJECT
public:
    SettingsErrorState(Wording message, std::function<void()> onRetry, QWidget* parent = nullptr);
    [[nodiscard]] QPushButton* retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPushButton* m_retry;
};

// How the pick list draws one candidate: a rounded badge (a code, a symbol or
// a flag), the title, the line below it and the filled "Add" mark at the end.
// The whole row picks the candidate.
struct SettingsPickRow {
    QString badge;
    bool flagBadge = false;  // the badge is a flag emoji
    QString title;
    QString subtitle;
};

// The positions in `texts` that the query keeps, in order: all of them for an
// empty query, else those whose text contains it, case ignored on both sides
// (a query of spaces is not empty).
[[nodiscard]] std::vector<int> filterSearchTexts(const std::vector<QString>& texts, const QString& query);

// The panel content of the pick list: the title, the search field ("Search")
// and the painted candidates, or "No results found" under a crossed-out search
// icon. Choosing a row closes the panel's route with the row's position in the
// candidates given. Its texts follow a language switch while it shows.
class SettingsSearchableListContent final : public QWidget {
    Q_OBJECT
public:
    SettingsSearchableListContent(Wording title, std::vector<QString> searchTexts, std::vector<SettingsPickRow> rows,
                                  QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* searchField() const { return m_search; }
    [[nodiscard]] QListView* list() const { return m_list; }
    // Positions of the candidates shown, in order.
    [[nodiscard]] const std::vector<int>& shown() const { return m_shown; }
    [[nodiscard]] bool showsNoResults() const;
    // Reads the title, the search hint and the no-results text again (once the
    // content sits under the root scope, and on every language change).
    void retranslate();
    // Picks the candidate shown at `row` of the list.
    void choose(int row);
    [[nodiscard]] QRect rowRect(int row) const;

signals:
    void chosen(int position);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refilter();
    Wording m_title;
    QLabel* m_heading;
    std::vector<QString> m_searchTexts;
    std::vector<SettingsPickRow> m_rows;
    std::vector<int> m_shown;
    QLineEdit* m_search;
    QStackedWidget* m_stack;
    QListView* m_list;
    PickRowsModel* m_model;
};

// Opens the pick list through showPanel (side panel from 500 px wide, else a
// bottom sheet); completes with the position chosen, or nothing when the panel
// was closed without a choice.
QCoro::Task<std::optional<int>> showSettingsSearchableListPanelAt(QWidget* context, Wording title,
                                                                 std::vector<QString> searchTexts,
                                                                 std::vector<SettingsPickRow> rows);

// The typed form: completes with the chosen item, or nothing.
template <typename T>
QCoro::Task<std::optional<T>> showSettingsSearchableListPanel(QWidget* context, Wording title, std::vector<T> items,
                                                             std::function<QString(const T&)> searchTextOf,
                                                             std::function<SettingsPickRow(const T&)> rowOf)
{
    std::vector<QString> texts;
    std::vector<SettingsPickRow> rows;
    texts.reserve(items.size());
    rows.reserve(items.size());
    for (const T& item : items) {
        texts.push_back(searchTextOf(item));
        rows.push_back(rowOf(item));
    }
    const std::optional<int> position =
        co_await showSettingsSearchableListPanelAt(context, std::move(title), std::move(texts), std::move(rows));
    if (!position || *position < 0 || std::size_t(*position) >= items.size())
        co_return std::nullopt;
    co_return items[std::size_t(*position)];
}

}  // namespace selvo::ui::store_settings
