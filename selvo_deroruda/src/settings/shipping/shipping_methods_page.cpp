#include "selvo_deroruda/src/settings/shipping/shipping_methods_page.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/theme_recolour.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/shipping/shipping_method_form.h"
#include "selvo_deroruda/src/settings/shipping/shipping_methods_state.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/shared_settings_widgets.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#ifndef SELVO_SUPPORT_EMAIL
#define SELVO_SUPPORT_EMAIL "support@selvo.dz"
#endif

namespace selvo::ui {

namespace {

QLabel* iconLabel(QWidget* parent, const char* icon, const QColor& color, int size)
{
    auto* label = new QLabel(parent);
    label->setPixmap(glyphIcon(icons::rounded(icon), color, size).pixmap(size, size));
    label->setFixedSize(size + 8, size + 8);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A list tile: icon, title and optional subtitle; `dimmed` draws it disabled.
QWidget* tile(QWidget* parent, const char* icon, const QString& title, const QString& subtitle, const QColor& color,
              bool dimmed, QWidget* trailing = nullptr)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    const QColor tint = dimmed ? QColor(color.red(), color.green(), color.blue(), 150) : color;
    layout->addWidget(iconLabel(row, icon, tint, 24), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title, row);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, tint);
    titleLabel->setPalette(palette);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* sub = new QLabel(subtitle, row);
        sub->setTextFormat(Qt::PlainText);
        sub->setWordWrap(true);
        sub->setPalette(palette);
        texts->addWidget(sub);
    }
    layout->addLayout(texts, 1);
    if (trailing)
        layout->addWidget(trailing);
    return row;
}

SelvoCard* outlinedCard(QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new SelvoCard({.color = theme.colors.surface, .radius = 18, .side = theme.dividerColor}, parent);
    return card;
}

QToolButton* iconButton(QWidget* parent, const char* icon, const QColor& color, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(icons::rounded(icon), color, 22));
    button->setIconSize(QSize(22, 22));
    return button;
}

}  // namespace

ShippingMethodsListView::ShippingMethodsListView(QString storeId, ShippingMethodsListCubit* cubit, QString supportEmail,
                                                 QWidget* parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_cubit(cubit), m_supportEmail(std::move(supportEmail))
{
    setObjectName(QStringLiteral("shippingMethodsList"));
    cubit->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("shippingMethodsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 0, 16, 0);
    m_content = new QWidget(holder);
    m_content->setMaximumWidth(600);
    new QVBoxLayout(m_content);
    centre->addWidget(m_content, 1, Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(holder);
    column->addWidget(scroll);
    connect(cubit, &ShippingMethodsListCubit::stateChanged, this, &ShippingMethodsListView::render);
    // A method written or deleted here or elsewhere, also from a sheet closed
    // while it saved: the list reads again.
    m_changes.follow(ChangeFilter{.resource = QStringLiteral("shipping_methods"), .storeId = m_storeId},
                     [this](const std::vector<ChangeNotice>&) { m_cubit->load(); });
    render();
    cubit->load();
}

void ShippingMethodsListView::render()
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    followStores();
    const ShippingMethodsListState& state = m_cubit->state();
    const auto* failed = std::get_if<ShippingMethodsListErrorState>(&state);
    const std::vector<ShippingMethod> methods = allMethods(state);
    const QString symbol = m_symbol = currencySymbol();
    // A read again (a write here or elsewhere) that changed nothing shown
    // leaves the page standing, with the focus where the merchant has it.
    const ShownMethods shown{methods, pagesOf(state) != nullptr, failed ? std::optional(failed->error) : std::nullopt,
                             symbol};
    if (!m_built.changesTo(this, shown))
        return;
    retireLayoutItems(column);
    const auto& m = i18n::translationsOf(this).settingsView().shippingMethods();
    const Theme& theme = RootScope::themeOf(this);
    const auto& c = theme.colors;
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(16);

    auto* title = new QLabel(m.shippingMethods(), m_content);
    title->setFont(theme.text.titleLarge.withWeight(600).font());
    column->addWidget(title);

    auto* intro = new SelvoCard({.color = c.primary, .side = QColor(Qt::transparent)}, m_content);
    intro->contentLayout()->addWidget(
        tile(intro, "local_shipping", m.addShippingMethodsYouUse(), m.youCanAlsoCopyPricesFrom(), c.onPrimary, false));
    column->addWidget(intro);

    auto* add = new QPushButton(glyphIcon(icons::rounded("add"), c.primary, 18), m.addShippingMethod(), m_content);
    add->setObjectName(QStringLiteral("addShippingMethod"));
    add->setProperty("variant", QStringLiteral("text"));
    // Off until the list is in: a method added blind may be one the store has.
    add->setEnabled(pagesOf(m_cubit->state()) != nullptr);
    connect(add, &QPushButton::clicked, this, [this] { openSheet(std::nullopt); });
    column->addWidget(tile(m_content, "local_shipping", m.shippingDelivery(), {}, c.onSurface, true, add));

    if (failed && !methods.empty())
        column->addWidget(new RefreshFailedLine(failed->shown, [this] { m_cubit->load(); }, m_content));
    for (const ShippingMethod& method : methods) {
        auto* card = outlinedCard(m_content);
        card->setObjectName(QStringLiteral("methodCard"));
        setFocusKey(card, QString::fromStdString(method.id));  // its buttons' focus stays with its method
        card->contentLayout()->setContentsMargins(24, 24, 24, 24);
        auto* row = new QHBoxLayout;
        row->addWidget(iconLabel(card, "local_shipping", QColor(0x21, 0x96, 0xF3), 56));
        row->addStretch();
        auto* edit = iconButton(card, "edit", c.primary, QStringLiteral("methodCardEdit"));
        auto* remove = iconButton(card, "delete", c.error, QStringLiteral("methodCardDelete"));
        row->addWidget(edit);
        row->addWidget(remove);
        card->contentLayout()->addLayout(row);
        card->contentLayout()->addSpacing(16);
        auto* name = new QLabel(m.maystro(), card);
        name->setFont(theme.text.titleMedium.withWeight(600).font());
        card->contentLayout()->addWidget(name);
        auto* text = new QLabel(m.connectYourStoreToMaystroFast(), card);
        text->setWordWrap(true);
        card->contentLayout()->addWidget(text);
        connect(edit, &QToolButton::clicked, this, [this, method] { openSheet(method); });
        connect(remove, &QToolButton::clicked, this, [this, method] { showDeleteShippingMethodDialog(this, m_cubit->calls(), method); });
        column->addWidget(card);
    }

    auto* rows = outlinedCard(m_content);
    rows->setObjectName(QStringLiteral("methodRows"));
    rows->contentLayout()->setContentsMargins(8, 8, 8, 16);
    if (methods.empty() && !pagesOf(state) && !failed) {
        // Not loaded yet: no "none added" before the list is in.
        auto* loading = new SelvoAnimatedLogo(rows);
        loading->setObjectName(QStringLiteral("shippingMethodsLoading"));
        rows->contentLayout()->addWidget(loading, 0, Qt::AlignCenter);
    } else if (failed && methods.empty()) {
        auto* error = new store_settings::SettingsErrorState(failed->shown, [this] { m_cubit->load(); }, rows);
        error->setObjectName(QStringLiteral("shippingMethodsFailed"));
        rows->contentLayout()->addWidget(error);
    } else if (methods.empty()) {
        auto* empty = new QWidget(rows);
        empty->setObjectName(QStringLiteral("noShippingMethods"));
        auto* block = new QVBoxLayout(empty);
        block->addSpacing(16);
        block->addWidget(iconLabel(empty, "local_shipping", c.onSurfaceVariant, 40), 0, Qt::AlignHCenter);
        block->addSpacing(16);
        auto* label = new QLabel(m.noShippingMethodsAddedYet(), empty);
        label->setAlignment(Qt::AlignCenter);
        block->addWidget(label);
        block->addSpacing(16);
        rows->contentLayout()->addWidget(empty);
    }
    for (const ShippingMethod& method : methods) {
        QWidget* line = tile(rows, "local_shipping", QString::fromStdString(method.name),
                             i18n::translationsOf(this).g().labelled(m.delivery(), QString::fromStdString(method.forks.toString()) + symbol),
                             c.onSurface, false);
        line->setObjectName(QStringLiteral("methodRow"));
        rows->contentLayout()->addWidget(line);
    }
    column->addWidget(rows);

    column->addWidget(tile(m_content, "shield", m.dangerZone(), {}, c.onSurface, true));
    auto* deleteStore = new QPushButton(glyphIcon(icons::rounded("delete"), c.error, 16), m.deleteStore(), m_content);
    deleteStore->setObjectName(QStringLiteral("deleteStoreMail"));
    deleteStore->setProperty("variant", QStringLiteral("outlined"));
    deleteStore->setStyleSheet(QStringLiteral("QPushButton{color:%1;} QPushButton:hover{background:rgba(%2,%3,%4,26);}")
                                   .arg(c.error.name())
                                   .arg(c.error.red())
                                   .arg(c.error.green())
                                   .arg(c.error.blue()));
    connect(deleteStore, &QPushButton::clicked, this, [this] {
        const auto& texts = i18n::translationsOf(this).settingsView().shippingMethods();
        openLinkOrTell(this, deleteStoreMailto(m_supportEmail, texts.deleteMyStore(), texts.deleteMyStore2()));
    });
    column->addWidget(deleteStore);
    auto* note = new QLabel(m.forAnyInquiryOrIssueYou(), m_content);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setFont(theme.text.bodySmall.font());
    note->setContentsMargins(8, 8, 8, 8);
    QPalette palette = note->palette();
    QColor dim = c.onSurface;
    dim.setAlphaF(0.6);
    palette.setColor(QPalette::WindowText, dim);
    note->setPalette(palette);
    column->addWidget(note);
    column->addStretch();
}

QString ShippingMethodsListView::currencySymbol() const
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    const std::optional<Store>& store = stores ? stores->state().store : std::nullopt;
    return store && QString::fromStdString(store->id) == m_storeId
               ? storeCurrencySymbol(store->configs, RootScope::translationsOf(this))
               : QString();
}

void ShippingMethodsListView::followStores()
{
    // Its rows and icons are painted in the theme's colours (white text in
    // dark): built anew from the theme a brightness switch brings.
    if (RootScope* scope = RootScope::of(this); scope && !m_followsTheme) {
        m_followsTheme = true;
        connect(scope, &RootScope::themeChanged, this, &ShippingMethodsListView::render);
    }
    if (m_followsStores)
        return;
    if (ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this)) {
        m_followsStores = true;
        // The rows show the store's currency: opened before the store was
        // loaded, they follow it once it is.
        connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] {
            if (currencySymbol() != m_symbol)
                render();
        });
    }
}

void ShippingMethodsListView::openSheet(std::optional<ShippingMethod> method)
{
    // What it saves reaches the list through the change notices.
    auto task = showShippingMethodSheet(this, m_cubit->calls(), m_storeId, std::move(method));
    (void)task;
}

void ShippingMethodsListView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

QWidget* createShippingMethodsListPage(const QString& storeId, ShippingCallsRef calls, QWidget* parent,
                                       QString supportEmail)
{
    if (supportEmail.isEmpty())
        supportEmail = QStringLiteral(SELVO_SUPPORT_EMAIL);
    return new ShippingMethodsListView(storeId, new ShippingMethodsListCubit(storeId, std::move(calls)), supportEmail, parent);
}

QWidget* createShippingMethodsFindPage(const QString&, const std::optional<QString>&, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("shippingMethodsFind"));
    const Theme& theme = RootScope::themeOf(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel(page);
    showWording(title, [](const i18n::Translations& t) { return t.settingsView().shippingMethods().shippingMethods(); }, page);
    title->setFont(theme.text.titleLarge.withWeight(600).font());
    column->addWidget(title);
    column->addSpacing(16);
    auto* line = new QLabel(page);
    showWording(line, [](const i18n::Translations& t) { return t.settingsView().shippingMethods().forAnyInquiryOrIssueYou(); }, page);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setMaximumWidth(600);
    line->setFont(theme.text.bodySmall.font());
    setRoleColour(line, QPalette::WindowText, &ColorScheme::onSurface, 0.6);
    // Centred by the spacers, not by an item alignment: an aligned wrapped label
    // was measured at the column's width (one line) and drawn at its own
    // narrower hint (two lines), so its last word fell below its height.
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(line, 1000);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch();
    return page;
}

}  // namespace selvo::ui
