#include "selvo_deroruda/src/storefront/store_templates/templates_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_templates.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/storefront/store_templates/template_grid.h"
#include "selvo_deroruda/src/storefront/store_templates/templates_rules.h"
#include "selvo_deroruda/src/storefront/store_templates/theme_panel.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"

#include "selvo/stores/store.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace selvo::ui::store_templates {

namespace ev = reraviri_stores_event;

namespace {

const i18n::TranslationsTemplatesAr& viewTexts(const QWidget* w) { return RootScope::translationsOf(w).templates(); }

QFrame* softCard(const char* name, QLabel*& title, QLabel*& text, const QColor& colour, const Glyph& icon, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new QFrame(parent);
    card->setObjectName(QLatin1String(name));
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 19px; }")
                            .arg(card->objectName(), theme.colors.surfaceContainerLow.name(),
                                 withOpacity(theme.colors.outline, 0.3).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    auto* mark = new QLabel(card);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(glyphIcon(icon, colour, 32).pixmap(32, 32));
    column->addWidget(mark);
    title = new QLabel(card);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme.text.titleMedium.withWeight(700).font());
    title->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    column->addWidget(title);
    text = new QLabel(card);
    text->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    return card;
}

std::optional<Store> knownStore(const ReraviriStoresBloc* stores, const QString& storeId)
{
    if (!stores)
        return std::nullopt;
    const ReraviriStoresState& state = stores->state();
    if (state.store && QString::fromStdString(state.store->id) == storeId)
        return *state.store;
    for (const Store& store : state.stores)
        if (QString::fromStdString(store.id) == storeId)
            return store;
    return std::nullopt;
}

}  // namespace

TemplatesView::TemplatesView(QString storeId, StoreTemplatesCallsRef calls, QWidget* parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("templatesView"));
}

bool TemplatesView::event(QEvent* event)
{
    if (event->type() == QEvent::Show && !m_started)
        start();
    if (event->type() == QEvent::Resize && m_started)
        render();
    return QWidget::event(event);
}

void TemplatesView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_started)
        render();
}

bool TemplatesView::eventFilter(QObject* watched, QEvent* event)
{
    // Scrolling up past the top pulls to reload.
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (m_scroll->verticalScrollBar()->value() == 0 && wheel->angleDelta().y() > 0) {
            m_pull += wheel->angleDelta().y() / 2.0;
            if (m_pull > 240) {
                m_pull = 0;
                auto task = loadMarketplace();
                Q_UNUSED(task);
            }
        } else {
            m_pull = 0;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TemplatesView::start()
{
    m_started = true;
    m_stores = ReraviriStoresBloc::of(this);
    build();
    if (m_stores)
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
    followTemplateChanges();
    auto task = loadMarketplace();
    Q_UNUSED(task);
    QPointer<TemplatesView> guard(this);
    QTimer::singleShot(0, this, [this, guard] {
        if (!guard)
            return;
        if (m_stores && !routeStore())
            m_stores->add(ev::Find{m_storeId});
        showBetaDialog();
    });
    render();
}

void TemplatesView::build()
{
    const Theme& theme = RootScope::themeOf(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_waiting = new QLabel(QStringLiteral("…"), this);
    m_waiting->setObjectName(QStringLiteral("templatesWaiting"));
    static_cast<QLabel*>(m_waiting)->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_waiting);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("templatesScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    m_content = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(14);

    auto* top = new QHBoxLayout;
    m_back = new QToolButton(m_content);
    m_back->setObjectName(QStringLiteral("templatesBack"));
    m_back->setIcon(glyphIcon(icons::rounded("arrow_back"), theme.colors.onSurface, 20, isRtl(this)));
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (Navigation* navigation = Navigation::of(this))
            navigation->pop();
    });
    top->addWidget(m_back);
    m_title = new StartLabel({}, m_content);
    m_title->setFont(theme.text.headlineSmall.withWeight(700).font());
    top->addWidget(m_title, 1);
    m_reload = new QToolButton(m_content);
    m_reload->setObjectName(QStringLiteral("templatesReload"));
    connect(m_reload, &QToolButton::clicked, this, [this] {
        auto task = loadMarketplace();
        Q_UNUSED(task);
    });
    top->addWidget(m_reload);
    column->addLayout(top);

    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(m_content);
    m_search->setObjectName(QStringLiteral("templatesSearch"));
    setFieldKind(m_search, FieldKind::finder);
    m_search->setMinimumHeight(42);
    addLeadingIcon(m_search, glyphIcon(icons::rounded("search"), theme.colors.onSurfaceVariant, 18));
    connect(m_search, &QLineEdit::textChanged, this, [this] { render(); });
    searchRow->addWidget(m_search, 1);
    m_clear = new QToolButton(m_content);
    m_clear->setObjectName(QStringLiteral("templatesSearchClear"));
    m_clear->setIcon(glyphIcon(icons::rounded("close"), theme.colors.onSurfaceVariant, 18));
    connect(m_clear, &QToolButton::clicked, this, [this] { m_search->clear(); });
    searchRow->addWidget(m_clear);
    column->addLayout(searchRow);

    m_escapeCard = new QFrame(m_content);
    m_escapeCard->setObjectName(QStringLiteral("noTemplateLinkedCard"));
    m_escapeCard->setStyleSheet(QStringLiteral("QFrame#noTemplateLinkedCard { background: %1; border: 1px solid %2; border-radius: 19px; }")
                                    .arg(theme.colors.primaryContainer.name(), theme.colors.primary.name()));
    auto* escape = new QVBoxLayout(m_escapeCard);
    escape->setContentsMargins(18, 16, 18, 16);
    m_escapeTitle = new StartLabel({}, m_escapeCard);
    m_escapeTitle->setFont(theme.text.titleMedium.withWeight(700).font());
    escape->addWidget(m_escapeTitle);
    m_escapeText = new StartLabel({}, m_escapeCard);
    m_escapeText->setWordWrap(true);
    escape->addWidget(m_escapeText);
    m_escapeButton = new QPushButton(m_escapeCard);
    m_escapeButton->setObjectName(QStringLiteral("noTemplateCustomize"));
    m_escapeButton->setProperty("variant", QStringLiteral("filled"));
    connect(m_escapeButton, &QPushButton::clicked, this, [this] { goCustomize(); });
    escape->addWidget(m_escapeButton);
    column->addWidget(m_escapeCard);

    m_chips = new QWidget(m_content);
    m_chips->setObjectName(QStringLiteral("templatesChips"));
    new QHBoxLayout(m_chips);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chips);

    m_errorCard = softCard("templatesError", m_errorTitle, m_errorText, theme.colors.error, icons::rounded("error_outline"),
                           m_content);
    column->addWidget(m_errorCard);
    m_grid = new TemplateGrid({.openDetails = [this](const StoreTemplate& t) { openThemePanel(t); },
                               .install = [this](const StoreTemplate& t) {
                                   auto task = install(t);
                                   Q_UNUSED(task);
                               },
                               .customize = [this] { goCustomize(); }},
                              m_content);
    column->addWidget(m_grid);
    m_emptyCard = softCard("templatesEmpty", m_emptyTitle, m_emptyText, theme.colors.primary,
                           icons::rounded("dashboard_customize"), m_content);
    column->addWidget(m_emptyCard);
    column->addStretch(1);
    m_scroll->setWidget(m_content);
    // Scrolling up past the top reloads.
    m_scroll->viewport()->installEventFilter(this);
}

std::optional<Store> TemplatesView::routeStore() const
{
    return storeWithId(m_storeId);
}

std::optional<Store> TemplatesView::storeWithId(const QString& storeId) const
{
    return knownStore(m_stores, storeId);
}

std::vector<StoreTemplate> TemplatesView::shownTemplates() const
{
    const std::optional<Store> store = routeStore();
    return store_templates::shownTemplates(m_marketplace, m_own, m_category, m_search ? m_search->text() : QString(),
                                           store ? effectiveTemplateLinkId(*store) : std::nullopt);
}

std::optional<QString> TemplatesView::error() const
{
    return m_loadFailure ? std::optional(loadFailureText()) : std::nullopt;
}

// Worded when shown, so it follows the language: the server's messages for a
// refusal that gives them, else ours.
QString TemplatesView::loadFailureText() const
{
    return m_loadFailure ? saveFailureText(m_loadFailure, viewTexts(this).messages().loadFailed()) : QString();
}

QStringList TemplatesView::categories() const { return templateCategories(m_marketplace, m_own); }

void TemplatesView::selectCategory(std::optional<QString> category)
{
    m_category = std::move(category);
    render();
}

void TemplatesView::render()
{
    if (!m_started)
        return;
    const std::optional<Store> store = routeStore();
    m_waiting->setVisible(!store);
    m_scroll->setVisible(bool(store));
    if (!store)
        return;
    const auto& t = viewTexts(this);
    const auto& tr = RootScope::translationsOf(this);
    const Theme& theme = RootScope::themeOf(this);
    m_title->setText(t.storeTemplates());
    m_back->setToolTip(tr.app().general().back());
    m_reload->setToolTip(t.reloadThemes());
    m_reload->setEnabled(!m_loading);
    m_reload->setIcon(glyphIcon(icons::rounded(m_loading ? "hourglass_top" : "refresh"), theme.colors.onSurface, 20));
    m_search->setPlaceholderText(t.searchThemes());
    m_clear->setToolTip(tr.g().clear());
    m_clear->setVisible(!m_search->text().trimmed().isEmpty());

    const std::optional<std::string> link = effectiveTemplateLinkId(*store);
    m_escapeCard->setVisible(showCustomizeEscapeCard(link, m_loading, m_marketplace, m_own));
    m_escapeTitle->setText(t.messages().noThemeLinkedYet());
    m_escapeText->setText(t.messages().installThemeFromGalleryBelowOr());
    m_escapeButton->setText(t.actions().customize());

    const std::vector<StoreTemplate> shown = shownTemplates();
    const QStringList categories = this->categories();
    m_chips->setVisible(!categories.isEmpty());
    const std::optional<QString> badge = m_loading ? std::nullopt : std::optional(QString::number(shown.size()));
    // Built anew only when they read otherwise: a live update keeps the chip the keys are on.
    if (m_builtChips.changesTo(this, std::tuple(categories, m_category, badge)))
        renderChips(categories, badge);

    m_errorCard->setVisible(bool(m_loadFailure));
    m_errorTitle->setText(t.status().error());
    m_errorText->setText(loadFailureText());
    const int columns = crossAxisCount(window() ? window()->width() : width());
    m_grid->setContent(shown, link, m_installingId, m_loading, columns);
    m_grid->setVisible(m_loading || !shown.empty());
    m_emptyCard->setVisible(!m_loading && shown.empty());
    m_emptyTitle->setText(t.messages().noTemplatesFound());
    m_emptyText->setText(t.chooseTemplateForYourOnlineStore());
}

void TemplatesView::renderChips(const QStringList& categories, const std::optional<QString>& badge)
{
    const auto& t = viewTexts(this);
    for (QWidget* chip : m_chipViews)
        retireWidget(chip);  // a chip's own tap may be rebuilding them
    m_chipViews.clear();
    auto* row = static_cast<QHBoxLayout*>(m_chips->layout());
    while (row->count() > 0)
        delete row->takeAt(0);
    auto* all = new TabChip({.label = t.categories().allTemplates(),
                             .selected = !m_category,
                             .onTap = [this] { selectCategory(std::nullopt); },
                             .badge = badge},
                            m_chips);
    all->setObjectName(QStringLiteral("templatesChipAll"));
    m_chipViews.push_back(all);
    row->addWidget(all);
    for (const QString& category : categories) {
        auto* chip = new TabChip({.label = category,
                                  .selected = m_category == category,
                                  .onTap = [this, category] { selectCategory(category); }},
                                 m_chips);
        chip->setObjectName(QStringLiteral("templatesChip-") + category);
        m_chipViews.push_back(chip);
        row->addWidget(chip);
    }
    row->addStretch(1);
}

QCoro::Task<> TemplatesView::loadMarketplace()
{
    const ScopedRequest request = m_loads.start();
    m_loading = true;
    m_loadFailure = nullptr;
    render();
    const QString storeId = m_storeId;
    std::exception_ptr failure;
    ListResponse<StoreTemplate> market;
    ListResponse<StoreTemplate> own;
    try {
        auto marketTask = m_calls->listTemplates(std::nullopt, 100);
        auto ownTask = m_calls->listTemplates(storeId, 100);
        market = co_await std::move(marketTask);
        own = co_await std::move(ownTask);
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the newest load sets the lists: an older one (another store's) is dropped.
    if (!request)
        co_return;
    if (failure) {
        m_loadFailure = failure;
    } else {
        m_marketplace = std::move(market.data);
        m_own = std::move(own.data);
    }
    m_loading = false;
    render();
}

void TemplatesView::setStoreId(QString storeId)
{
    if (storeId == m_storeId)
        return;
    m_storeId = std::move(storeId);
    m_installingId.reset();  // an install on its way is the other store's
    m_marketplace.clear();
    m_own.clear();
    m_category.reset();
    if (m_started)
        followTemplateChanges();
    auto task = loadMarketplace();
    Q_UNUSED(task);
}

void TemplatesView::followTemplateChanges()
{
    m_changes.follow(ChangeFilter{.resource = QStringLiteral("store_templates"), .storeId = m_storeId},
                     [this](const std::vector<ChangeNotice>&) {
                         auto task = reloadQuietly();
                         Q_UNUSED(task);
                     });
}

QCoro::Task<> TemplatesView::reloadQuietly()
{
    // Nothing shown yet, or the last load failed: the usual load with its states.
    if (m_loading || m_loadFailure) {
        auto load = loadMarketplace();
        co_await std::move(load);
        co_return;
    }
    const ScopedRequest request = m_loads.start();
    const QString storeId = m_storeId;
    try {
        auto marketTask = m_calls->listTemplates(std::nullopt, 100);
        auto ownTask = m_calls->listTemplates(storeId, 100);
        ListResponse<StoreTemplate> market = co_await std::move(marketTask);
        ListResponse<StoreTemplate> own = co_await std::move(ownTask);
        if (!request)
            co_return;
        m_marketplace = std::move(market.data);
        m_own = std::move(own.data);
    } catch (...) {
        co_return;  // the lists shown stay; the next change or a reload reads again
    }
    render();
}

namespace {

// An install's end told while its store is no longer shown: the template and
// the store named, so it never reads as the store shown now's.
void tellInstallElsewhere(const OutcomePlace& place, const StoreTemplate& storeTemplate, const QString& store,
                          const std::exception_ptr& failure)
{
    const QString title = QString::fromStdString(storeTemplate.title);
    if (!failure) {
        place.showSuccess([title, store](const i18n::Translations& t) {
            return t.templates().messages().templateInstalledOnStore(title, store);
        });
        return;
    }
    place.showError([title, store, failure](const i18n::Translations& t) {
        const auto& m = t.templates().messages();
        return m.templateNotInstalledOnStore(title, store, saveFailureText(failure, m.installFailed()));
    });
}

}  // namespace

QCoro::Task<> TemplatesView::install(StoreTemplate storeTemplate)
{
    m_installingId = storeTemplate.id;
    render();
    QPointer<TemplatesView> guard(this);
    const QPointer<ReraviriStoresBloc> stores = m_stores;
    const OutcomePlace place(this);
    const QString storeId = m_storeId;
    std::exception_ptr failure;
    try {
        auto task = m_calls->installTemplate(QString::fromStdString(storeTemplate.id), storeId);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // An answer lost on its way (or the server's own failure) may hide an
    // install carried out: the store read again tells whether it links the template.
    if (failure && mayHaveLanded(failure) && stores) {
        try {
            auto refreshing = stores->run(ev::Refresh{storeId});
            co_await std::move(refreshing);
        } catch (...) {
            // not read again: the failure stands
        }
        const std::optional<Store> store = knownStore(stores, storeId);
        if (store && effectiveTemplateLinkId(*store) == std::optional(storeTemplate.id))
            failure = nullptr;
    } else if (!failure && stores) {
        stores->add(ev::Refresh{storeId});
    }
    // The screen left, or another store chosen meanwhile: told over the window, the store named.
    if (!guard || !guard->showsStore(storeId)) {
        const std::optional<Store> store = knownStore(stores, storeId);
        tellInstallElsewhere(place, storeTemplate, store ? QString::fromStdString(store->name) : storeId, failure);
        if (!guard)
            co_return;
        if (storeId == m_storeId) {
            m_installingId.reset();
            if (!failure) {
                auto reload = loadMarketplace();
                co_await std::move(reload);
                if (!guard)
                    co_return;
            }
        }
        render();
        co_return;
    }
    if (failure) {
        // The server's own messages for a refused install, else ours.
        showErrorSnackBar(this, saveFailureText(failure, viewTexts(this).messages().installFailed()));
    } else {
        auto reload = loadMarketplace();
        co_await std::move(reload);
        if (!guard)
            co_return;
        if (showsStore(storeId))
            showSnackBar(this, [](const i18n::Translations& t) {
                return t.templates().messages().templateInstalledSuccessfully();
            });
    }
    if (storeId == m_storeId)
        m_installingId.reset();
    render();
}

bool TemplatesView::showsStore(const QString& storeId) const
{
    // Another store chosen meanwhile: an outcome told now would read as that store's.
    if (storeId != m_storeId)
        return false;
    const std::optional<Store>& current = m_stores ? m_stores->state().store : std::nullopt;
    return !current || QString::fromStdString(current->id) == storeId;
}

void TemplatesView::goCustomize()
{
    if (Navigation* navigation = Navigation::of(this))
        navigation->go(QStringLiteral("/stores/") + m_storeId + QStringLiteral("/template"));
}

void TemplatesView::openThemePanel(const StoreTemplate& storeTemplate)
{
    const std::optional<Store> store = routeStore();
    const bool active = store && isCurrentStoreTemplate(storeTemplate, effectiveTemplateLinkId(*store));
    QPointer<TemplatesView> guard(this);
    auto task = showStoreTemplateThemePanel(
        this, active,
        {.install = [guard, storeTemplate]() -> QCoro::Task<> {
             if (guard) {
                 auto run = guard->install(storeTemplate);
                 co_await std::move(run);
             }
         },
         .customize = [guard] {
             if (guard)
                 guard->goCustomize();
         }},
        storeTemplate);
    Q_UNUSED(task);
}

void TemplatesView::showBetaDialog()
{
    OverlayHost* host = OverlayHost::rootOf(this);
    if (!host)
        return;
    const Theme& theme = RootScope::themeOf(this);
    auto* dialog = new QFrame(host->window());
    dialog->setObjectName(QStringLiteral("templatesBetaDialog"));
    dialog->setStyleSheet(QStringLiteral("QFrame#templatesBetaDialog { background: %1; border-radius: 24px; }")
                              .arg(theme.colors.surfaceContainerHigh.name()));
    dialog->setMaximumWidth(440);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 22, 24, 16);
    auto* title = new StartLabel(QString(), dialog);
    title->setFont(theme.text.titleLarge.withWeight(600).font());
    column->addWidget(title);
    auto* text = new StartLabel(QString(), dialog);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* close = new QPushButton(dialog);
    close->setObjectName(QStringLiteral("templatesBetaClose"));
    showInLanguage(dialog, this, [title, text, close](const i18n::Translations& texts) {
        title->setText(texts.templates().betaDialog().templatesBeta());
        text->setText(texts.templates().betaDialog().templatesFeatureIsStillInBeta());
        close->setText(texts.g().close());
    });
    close->setProperty("variant", QStringLiteral("text"));
    column->addWidget(close, 0, Qt::AlignRight);
    auto* route = new DialogRoute(Route::Options{}, dialog);
    connect(close, &QPushButton::clicked, route, [route] { route->dismiss(); });
    route->open(host);
}

}  // namespace selvo::ui::store_templates
