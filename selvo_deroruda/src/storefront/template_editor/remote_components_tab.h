#pragma once

// One API tab of the component library panel ("My library" or the
// marketplace): the loaded library entries as painted cards, paged 24 at a
// time as the list nears its end or "Load more" is pressed, pulled down to
// start over, with its error and empty views. It keeps its items while the
// panel shows another tab. From the keys the list is one Tab stop: Up, Down,
// Home and End walk its rows, Return or Space runs the current one as a click
// does once it shows as current (focused by a click or the code, or its row
// gone or scrolled away, the first key shows the current row).

#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls_ref.h"

#include "selvo/core/cancel_token.h"
#include "selvo/template_components/template_component.h"

#include <QCoroTask>
#include <QSet>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QPushButton;
class QStackedLayout;

namespace selvo::ui {

class RemoteComponentsModel;

class RemoteComponentsTab final : public QWidget {
    Q_OBJECT
public:
    using Entry = std::shared_ptr<const selvo::TemplateComponent>;
    struct Options {
        std::optional<QString> listStoreId;  // none: the marketplace
        QString currentStoreId;
        std::function<void(const selvo::TemplateComponent&)> onInsert;
        // The marketplace only; not offered on the store's own entries.
        std::function<QCoro::Task<>(const selvo::TemplateComponent&)> onFork;
        template_doc::TemplateEditorCallsRef calls;
    };
    explicit RemoteComponentsTab(Options options, QWidget* parent = nullptr);
    ~RemoteComponentsTab() override;

    // The panel's debounced query; a new one starts the list over.
    void setQuery(const QString& query);
    // Loads the next page, or the first after a reset or a new query.
    QCoro::Task<> refresh(bool reset);
    void loadFirstPage();

    [[nodiscard]] const std::vector<Entry>& items() const { return m_items; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] std::int64_t page() const { return m_page; }
    [[nodiscard]] bool hasError() const { return bool(m_error); }
    [[nodiscard]] QListView* list() const { return m_list; }
    [[nodiscard]] bool isForking(const std::string& id) const { return m_forking.contains(QString::fromStdString(id)); }
    // Presses a card's fork or insert button (what a click on it does).
    void pressFork(int row);
    void pressInsert(int row);
    void pressLoadMore();

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QString currentQueryKey() const;
    void render();
    void onScroll();
    [[nodiscard]] int firstRowInView() const;  // -1: no rows
    void makeCurrent(int row);
    QCoro::Task<> fork(Entry entry);

    Options m_options;
    QString m_query;
    std::vector<Entry> m_items;
    bool m_loading = false;
    bool m_hasMore = true;
    std::int64_t m_page = 0;
    std::optional<QString> m_error;
    QString m_lastQueryKey;
    std::optional<CancelToken> m_cancel;
    QSet<QString> m_forking;
    bool m_started = false;

    QStackedLayout* m_stack;
    QWidget* m_errorView;
    QLabel* m_errorTitle;
    QLabel* m_errorText;
    QPushButton* m_retry;
    QListView* m_list;
    RemoteComponentsModel* m_model;
    QLabel* m_empty;
    double m_pull = 0;
    std::optional<double> m_pressY;
};

}  // namespace selvo::ui
