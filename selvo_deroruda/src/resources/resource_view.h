#pragma once

#include "selvo_deroruda/widgets/filters/filter_builder_config.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace selvo::ui {

class ResourceControllerBase;
class ResourceDefaultList;

// The generic list body over a resource controller: a search row (when filter
// fields are given), and a list area that shows the loading, error and empty
// states itself and the items through the screen's builder or a default list
// that pages on its own. Its texts are fixed English. The filter bar, the
// selection bar and the saved filters join this view with the landing pages.
class ResourceView final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<std::vector<FilterFieldConfig>> filterFields;  // given: the search row shows
        QString searchHint = QStringLiteral("Search...");
        bool selectable = false;
        std::function<QWidget*()> emptyWidget;
        // Builds the list area from the controller's loaded items (called on every change).
        std::function<QWidget*(QWidget* context)> itemBuilder;
        bool expand = false;
        std::function<QWidget*()> loadingBuilder;
    };

    ResourceView(ResourceControllerBase* controller, Options options, QWidget* parent = nullptr);

    // Which state the list area shows.
    enum class Shown { none, error, loading, empty, items };
    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QWidget* listContent() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSearchRow();
    void layoutSearchRow();
    void setSearchExpanded(bool expanded);
    void onSearchChanged(const QString& text);
    void render();
    void replaceContent(QWidget* content, Shown shown);

    QPointer<ResourceControllerBase> m_controller;
    Options m_options;
    bool m_started = false;
    bool m_compact = false;
    bool m_searchExpanded = false;
    Shown m_shown = Shown::none;
    QWidget* m_searchRow = nullptr;
    QLineEdit* m_searchField = nullptr;
    QToolButton* m_searchButton = nullptr;
    QToolButton* m_closeSearch = nullptr;
    QToolButton* m_menuButton = nullptr;
    QWidget* m_filterSpace = nullptr;
    QVBoxLayout* m_area = nullptr;
    QWidget* m_content = nullptr;
    ResourceDefaultList* m_defaultList = nullptr;
};

}  // namespace selvo::ui
