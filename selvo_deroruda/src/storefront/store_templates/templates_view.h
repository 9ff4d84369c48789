#pragma once

// The store templates marketplace of one store (/stores/:storeId/templates):
// the marketplace and the store's own templates merged, filtered by a
// category chip and a search, as a grid of tiles with the active template
// first; install, the theme panel, and the way to the template editor.

#include "selvo/store_templates/store_template.h"
#include "selvo_deroruda/src/kit/core/built_from.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/storefront/store_templates/store_templates_calls.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace selvo {
struct Store;
}

namespace selvo::ui {
class ReraviriStoresBloc;
class TabChip;
struct ReraviriStoresState;
}

namespace selvo::ui::store_templates {

class TemplateGrid;

class TemplatesView final : public QWidget {
    Q_OBJECT
public:
    TemplatesView(QString storeId, StoreTemplatesCallsRef calls, QWidget* parent = nullptr);

    // Another store for the same screen: empties the lists and the category, then loads.
    void setStoreId(QString storeId);
    QCoro::Task<> loadMarketplace();
    QCoro::Task<> install(StoreTemplate storeTemplate);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    // The load failure's text as the error card shows it.
    [[nodiscard]] std::optional<QString> error() const;
    [[nodiscard]] const std::optional<std::string>& installingId() const { return m_installingId; }
    [[nodiscard]] TemplateGrid* grid() const { return m_grid; }
    [[nodiscard]] std::vector<StoreTemplate> shownTemplates() const;
    [[nodiscard]] QStringList categories() const;
    void selectCategory(std::optional<QString> category);
    void openThemePanel(const StoreTemplate& storeTemplate);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void build();
    void render();
    void renderChips(const QStringList& categories, const std::optional<QString>& badge);
    [[nodiscard]] std::optional<Store> routeStore() const;
    [[nodiscard]] std::optional<Store> storeWithId(const QString& storeId) const;
    // Whether the screen still shows `storeId`: the one it was made for, and the current store.
    [[nodiscard]] bool showsStore(const QString& storeId) const;
    [[nodiscard]] QString loadFailureText() const;
    void goCustomize();
    void showBetaDialog();
    // The store's templates written elsewhere (the template editor, another
    // screen) read again, the lists kept on screen while they come.
    void followTemplateChanges();
    QCoro::Task<> reloadQuietly();

    QString m_storeId;
    StoreTemplatesCallsRef m_calls;  // never null
    std::vector<StoreTemplate> m_marketplace;
    std::vector<StoreTemplate> m_own;
    bool m_loading = true;
    std::exception_ptr m_loadFailure;  // of the latest load
    std::optional<std::string> m_installingId;
    std::optional<QString> m_category;
    RequestScope m_loads;
    bool m_started = false;
    QPointer<ReraviriStoresBloc> m_stores;
    double m_pull = 0;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_waiting = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_reload = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QWidget* m_escapeCard = nullptr;
    QLabel* m_escapeTitle = nullptr;
    QLabel* m_escapeText = nullptr;
    QPushButton* m_escapeButton = nullptr;
    QWidget* m_chips = nullptr;
    std::vector<TabChip*> m_chipViews;
    BuiltFrom<std::tuple<QStringList, std::optional<QString>, std::optional<QString>>> m_builtChips;
    QWidget* m_errorCard = nullptr;
    QLabel* m_errorTitle = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_emptyCard = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyText = nullptr;
    TemplateGrid* m_grid = nullptr;
    ChangeFollow m_changes;  // last: its handler reads the members above
};

}  // namespace selvo::ui::store_templates
