#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/built_from.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/store_settings/category_panel.h"
#include "selvo_deroruda/src/settings/store_settings/category_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"


#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace selvo::ui::store_settings {

namespace {

// The 44 px picture of a row: the cached image, a spinner mark while it
// loads, a broken-image mark when it failed, a folder without a picture.
class Thumbnail final : public QWidget {
public:
    Thumbnail(std::optional<std::string> url, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("categoryThumbnail"));
        setFixedSize(44, 44);
        if (isCategoryPictureUrl(url))
            m_url = QString::fromStdString(*url);
    }
    [[nodiscard]] bool showsPicture() const { return !m_url.isEmpty(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_url.isEmpty() || m_cache)
            return;
        m_cache = ImageCache::of(this);
        connect(m_cache, &ImageCache::loaded, this, [this](const QString& url) {
            if (url == m_url)
                update();
        });
        m_cache->load(m_url);
    }
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = roundedRect(QRectF(rect()), 10);
        p.fillPath(shape, theme.colors.surfaceContainerHighest);
        if (m_url.isEmpty()) {
            paintGlyph(p, QRectF(rect()), icons::rounded("folder"), theme.colors.primary, 22);
            return;
        }
        if (m_cache) {
            if (auto image = m_cache->image(m_url, size() * devicePixelRatioF())) {
                p.setClipPath(shape);
                const QSizeF cover = QSizeF(image->size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
                p.drawImage(QRectF(QPointF((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), *image);
                return;
            }
            if (m_cache->hasFailed(m_url)) {
                paintGlyph(p, QRectF(rect()), icons::rounded("broken_image"), theme.colors.onSurfaceVariant, 20);
                return;
            }
        }
        p.setPen(QPen(theme.colors.primary, 2));
        p.drawArc(QRectF(13, 13, 18, 18), 90 * 16, 270 * 16);
    }

private:
    QString m_url;
    QPointer<ImageCache> m_cache;
};

class CategoryRow final : public QWidget {
public:
    std::function<void()> onTap;

    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
};

class CategoriesView final : public SettingsPage {
public:
    CategoriesView(QString storeId, StoreSettingsCallsRef calls, QWidget* parent)
        : SettingsPage(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("categoriesSettingsView"));
    }

private:
    void retranslate() override { render(); }

    void build() override
    {
        m_stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
        m_add = addAction(QStringLiteral("categoryAdd"), icons::rounded("add"));
        connect(m_add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
        m_card = new SelvoCard(SelvoCard::Options{.clip = true}, this);
        m_card->setObjectName(QStringLiteral("categoryList"));
        m_card->contentLayout()->setContentsMargins(0, 4, 0, 4);
        content()->addWidget(m_card);
        if (m_stores)
            connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { showStore(); });
        showStore();
        load();  // the route's store id is known: no need to wait for the holder
        // A category written by another screen (the product editor's category
        // card, a page pushed over this one) is listed when the list is shown
        // again. A load running skips it only when it was sent after the write's
        // answer (a save here reloads the list itself); one sent before may
        // bring the list from before the write.
        m_changes.follow(ChangeFilter{.resource = QStringLiteral("categories"), .storeId = m_storeId},
                         [this](const std::vector<ChangeNotice>& notices) {
                             if (!m_loading || !readCovers(m_loadMarks, notices))
                                 load(true);
                         });
    }

    void showStore() { setLoading(!m_stores || !routeStore(m_stores->state(), m_storeId)); }

    void openEditor(std::optional<Category> category)
    {
        QPointer<CategoriesView> guard(this);
        openCategoryEditor(this, m_calls, m_storeId, std::move(category), [guard]() -> QCoro::Task<> {
            if (guard) {
                auto task = guard->load();
                co_await std::move(task);
            }
        });
    }

    // Of overlapping loads the latest decides; a quiet one keeps the rows shown while it reads.
    QCoro::Task<> load(bool quiet = false)
    {
        // One that overtakes a shown load stands for it: its failure is told.
        quiet = quiet && !m_loading;
        const ScopedRequest request = m_loads.start();
        m_loadMarks = changeNotices().marks();
        if (!quiet) {
            m_loading = true;
            render();
        }
        std::exception_ptr failure;
        try {
            auto task = m_calls->listCategories(m_storeId);
            auto answer = co_await std::move(task);
            if (!request)
                co_return;
            m_categories = std::vector<Category>(answer.data.begin(), answer.data.end());
        } catch (...) {
            failure = std::current_exception();
        }
        if (!request)
            co_return;
        m_loading = false;
        if (failure && !quiet)
            showErrorSnackBar(this, [why = failureWording(failure)](const i18n::Translations& t) {
                return t.settingsView().categories().failedToLoadCategories(why.in(t));
            });
        render();
    }

    void confirmDelete(const Category& category)
    {
        QPointer<CategoriesView> guard(this);
        const QString id = QString::fromStdString(category.id);
        showConfirmDialog(
            this, [](const i18n::Translations& t) { return t.settingsView().categories().confirmDeleteThisCategory(); },
            [guard, calls = m_calls, id] {
                [](QPointer<CategoriesView> view, StoreSettingsCallsRef calls, QString id) -> QCoro::Task<> {
                    std::exception_ptr failure;
                    try {
                        auto task = calls->removeCategory(id);
                        co_await std::move(task);
                    } catch (...) {
                        failure = std::current_exception();
                    }
                    if (!view)
                        co_return;
                    if (failure) {
                        showErrorSnackBar(
                            view, [why = failureWording(failure)](const i18n::Translations& t) {
                                return t.settingsView().categories().failedToDeleteCategory(why.in(t));
                            });
                        co_return;
                    }
                    auto reload = view->load();
                    co_await std::move(reload);
                }(guard, calls, id);
            },
            kitWording(&KitTexts::deleteLabel));
    }

    void render()
    {
        const auto& texts = RootScope::translationsOf(this);
        const auto& t = texts.settingsView().categories();
        setTitle(t.categories());
        m_add->setText(texts.app().general().add());
        auto* layout = m_card->contentLayout();
        // A read again that brought the same list leaves the rows and the focus on them standing.
        if (!m_built.changesTo(this, std::pair(m_loading, m_categories)))
            return;
        retireLayoutItems(layout);
        if (m_loading) {
            auto* spinner = new CircularProgress(m_card);
            spinner->setObjectName(QStringLiteral("categoriesLoading"));
            layout->addWidget(spinner, 0, Qt::AlignCenter);
            return;
        }
        if (!m_categories || m_categories->empty()) {
            auto* empty = new SettingsEmptyState(icons::rounded("folder"), t.noCategoriesAddedYet(), t.addCategory(),
                                                 [this] { openEditor(std::nullopt); }, m_card);
            layout->addWidget(empty);
            return;
        }
        const Theme& theme = RootScope::themeOf(this);
        for (std::size_t i = 0; i < m_categories->size(); ++i) {
            if (i > 0)
                layout->addWidget(settingsDivider(0, m_card));
            layout->addWidget(makeRow((*m_categories)[i], theme));
        }
    }

    QWidget* makeRow(const Category& category, const Theme& theme)
    {
        const auto& texts = RootScope::translationsOf(this);
        auto* row = new CategoryRow(m_card);
        row->setObjectName(QStringLiteral("categoryRow-") + QString::fromStdString(category.id));
        row->setCursor(Qt::PointingHandCursor);
        row->onTap = [this, category] { openEditor(category); };
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 10, 8, 10);
        line->setSpacing(12);
        line->addWidget(new Thumbnail(category.photoUrl, row));
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        auto* name = settingsLabel(QString::fromStdString(category.name), 14, 600, row);
        name->setObjectName(QStringLiteral("categoryName"));
        name->setWordWrap(true);
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2);
        words->addWidget(name);
        auto* subtitle = settingsLabel(category.description ? QString::fromStdString(*category.description)
                                                            : texts.settingsView().categories().storeCategory(),
                                       12, 400, row);
        subtitle->setObjectName(QStringLiteral("categorySubtitle"));
        subtitle->setWordWrap(true);
        subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * 2);
        QPalette muted = subtitle->palette();
        muted.setColor(QPalette::WindowText, theme.colors.onSurfaceVariant);
        subtitle->setPalette(muted);
        words->addWidget(subtitle);
        line->addLayout(words, 1);
        auto* more = new QToolButton(row);
        more->setObjectName(QStringLiteral("categoryMore"));
        more->setAutoRaise(true);
        more->setToolTip(texts.app().general().more());
        more->setIcon(glyphIcon(icons::rounded("more_vert"), theme.colors.onSurfaceVariant, 20));
        auto* menu = new QMenu(more);
        menu->setObjectName(QStringLiteral("categoryMenu"));
        opensMenuUnder(more, menu, [this, menu, category] {
            const auto& general = RootScope::translationsOf(this).app().general();
            const Theme& th = RootScope::themeOf(this);
            menu->clear();
            QAction* edit = menu->addAction(glyphIcon(icons::rounded("edit"), th.colors.onSurface, 18), general.edit());
            edit->setObjectName(QStringLiteral("categoryMenuEdit"));
            connect(edit, &QAction::triggered, this, [this, category] { openEditor(category); });
            QAction* remove = menu->addAction(glyphIcon(icons::rounded("delete"), th.colors.error, 18), general.deleteLabel());
            remove->setObjectName(QStringLiteral("categoryMenuDelete"));
            connect(remove, &QAction::triggered, this, [this, category] { confirmDelete(category); });
        });
        line->addWidget(more);
        return row;
    }

    QString m_storeId;
    StoreSettingsCallsRef m_calls;
    QPointer<ReraviriStoresBloc> m_stores;
    bool m_loading = false;
    RequestScope m_loads;
    std::uint64_t m_loadMarks = 0;  // the notices' marks when the latest load was sent
    std::optional<std::vector<Category>> m_categories;
    BuiltFrom<std::pair<bool, std::optional<std::vector<Category>>>> m_built;  // the rows
    QPushButton* m_add = nullptr;
    SelvoCard* m_card = nullptr;
    ChangeFollow m_changes;  // last: its handler reads the members above
};

}  // namespace

QWidget* createCategoriesSettingsView(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent)
{
    return new CategoriesView(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::store_settings
