#include "selvo_deroruda/src/settings/store_settings/identity/settings_index_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"
#include "selvo_deroruda/src/kit/widgets/text_badges.h"

#include <QFontMetricsF>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

// The store's logo, else its icon, 100 px high and cropped to cover; the
// round placeholder without either, and the placeholder icon while the image
// cannot be had.
class StoreImage final : public QWidget {
public:
    explicit StoreImage(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("storeSettingsImage"));
        setFixedHeight(100);
        withDarkModeFilter(this);
    }
    void setUrl(std::optional<QString> url)
    {
        m_url = std::move(url);
        setProperty("shownUrl", m_url ? QVariant(*m_url) : QVariant());
        setFixedWidth(m_url ? 300 : 100);
        if (m_url) {
            ImageCache* cache = ImageCache::of(this);
            if (!m_connected) {
                m_connected = true;
                connect(cache, &ImageCache::loaded, this, [this](const QString& loaded) {
                    if (m_url && loaded == *m_url)
                        update();
                });
            }
            cache->load(*m_url);
        }
        update();
    }
    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }
    // Whether the placeholder icon is drawn (no image, or none to be had).
    [[nodiscard]] bool showsPlaceholder() const { return !image(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        if (const std::optional<QImage> picture = image()) {
            const QSizeF scaled = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            p.setClipPath(roundedRect(box, 12));
            p.drawImage(QRectF(QPointF((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2), scaled),
                        *picture);
            return;
        }
        if (!m_url) {
            const QRectF circle((box.width() - 100) / 2, 0, 100, 100);
            p.setPen(Qt::NoPen);
            p.setBrush(theme.colors.surfaceContainerHighest);
            p.drawEllipse(circle);
            paintGlyph(p, circle.adjusted(25, 25, -25, -25), icons::rounded("storefront"), theme.colors.onSurfaceVariant, 50);
            return;
        }
        const QRectF icon(box.center().x() - 25, box.center().y() - 25, 50, 50);
        paintGlyph(p, icon, icons::rounded("storefront"), theme.colors.onSurfaceVariant, 50);
    }

private:
    [[nodiscard]] std::optional<QImage> image() const
    {
        if (!m_url)
            return std::nullopt;
        std::optional<QImage> picture = ImageCache::of(this)->image(*m_url);
        if (picture && picture->isNull())
            return std::nullopt;
        return picture;
    }
    std::optional<QString> m_url;
    bool m_connected = false;
};

namespace {

QToolButton* iconButton(const QString& name, const char* icon, const QString& tooltip, QWidget* parent,
                        std::function<void()> action)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setIcon(glyphIcon(icons::rounded(icon), RootScope::themeOf(parent).colors.primary, 20));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(36, 36);
    QObject::connect(button, &QToolButton::clicked, parent, std::move(action));
    return button;
}

// One row of the general card: icon, main line over the second line, the
// buttons at the end; a tap on the row runs `onTap` when given.
class GeneralRow final : public QWidget {
public:
    GeneralRow(const QString& name, const char* icon, const QString& second, QWidget* parent,
               std::function<void()> onTap = {})
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(name);
        if (m_onTap) {
            setCursor(Qt::PointingHandCursor);
            tapOnKeys(this, m_onTap);
        }
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 8, 10);
        row->setSpacing(16);
        auto* leading = new GlyphView(icons::rounded(icon), RootScope::themeOf(parent).colors.onSurfaceVariant, 22, this);
        row->addWidget(leading, 0, Qt::AlignVCenter);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        m_main = new QWidget(this);
        m_main->setObjectName(name + QStringLiteral("Value"));
        m_mainRow = new QHBoxLayout(m_main);
        m_mainRow->setContentsMargins(0, 0, 0, 0);
        m_mainRow->setSpacing(6);
        lines->addWidget(m_main);
        auto* subtitle = settingsLabel(second, 12, 400, this);
        subtitle->setObjectName(name + QStringLiteral("Subtitle"));
        subtitle->setForegroundRole(QPalette::PlaceholderText);
        subtitle->setWordWrap(true);
        lines->addWidget(subtitle);
        row->addLayout(lines, 1);
        m_trailing = new QHBoxLayout;
        m_trailing->setSpacing(0);
        row->addLayout(m_trailing);
    }
    [[nodiscard]] QWidget* main() const { return m_main; }
    [[nodiscard]] QHBoxLayout* mainRow() const { return m_mainRow; }
    void addButton(QWidget* button) { m_trailing->addWidget(button); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QWidget* m_main;
    QHBoxLayout* m_mainRow;
    QHBoxLayout* m_trailing;
};

// A navigation tile: a card holding icon, title over subtitle and a chevron,
// all of it tappable; destructive tiles draw in the error colour.
class SettingsTile final : public QWidget {
public:
    SettingsTile(const QString& name, const char* icon, QString title, QString subtitle, bool destructive,
                 std::function<void()> action, QWidget* parent)
        : QWidget(parent), m_icon(icons::rounded(icon)), m_title(std::move(title)), m_subtitle(std::move(subtitle)),
          m_destructive(destructive), m_action(std::move(action))
    {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(m_title);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setProperty("foreground", foreground());
    }
    [[nodiscard]] const QString& title() const { return m_title; }
    // The colour of the icon, title and chevron.
    [[nodiscard]] QColor foreground() const
    {
        const Theme& theme = RootScope::themeOf(this);
        return m_destructive ? theme.colors.error : theme.colors.onSurface;
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const Theme& theme = RootScope::themeOf(this);
        const int textWidth = std::max(80, width - 16 - 24 - 16 - 16 - 20 - 16);
        const QFontMetrics sub(theme.text.bodySmall.font());
        const int lines = sub.boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap, m_subtitle).height();
        return std::max(64, 12 + QFontMetrics(titleFont()).height() + 2 + lines + 12);
    }
    [[nodiscard]] QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath frame = roundedRect(card, 16);
        p.fillPath(frame, m_hovered || showsFocusMark(this) ? theme.colors.surfaceContainerHigh : theme.cardColor);
        p.setPen(QPen(withAlpha(theme.colors.outline, 50), 1));
        p.drawPath(frame);
        const QColor color = foreground();
        const Qt::LayoutDirection direction = layoutDirection();
        const QRectF inner = card.adjusted(16, 0, -16, 0);
        const QRectF iconLtr(inner.left(), card.center().y() - 12, 24, 24);
        paintGlyph(p, mirrored(iconLtr, inner, direction), m_icon, color, 24);
        const QRectF chevronLtr(inner.right() - 20, card.center().y() - 10, 20, 20);
        paintGlyph(p, mirrored(chevronLtr, inner, direction), icons::rounded("chevron_right", true), color, 20);
        const QRectF textLtr(iconLtr.right() + 16, card.top() + 12, chevronLtr.left() - 16 - iconLtr.right() - 16,
                             card.height() - 24);
        const QRectF text = mirrored(textLtr, inner, direction);
        const int align = (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        p.setFont(titleFont());
        p.setPen(color);
        const int titleHeight = p.fontMetrics().height();
        p.drawText(QRectF(text.left(), text.top(), text.width(), titleHeight), align | Qt::AlignVCenter,
                   elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), m_title, int(text.width())));
        p.setFont(theme.text.bodySmall.font());
        p.setPen(theme.colors.onSurfaceVariant);
        p.drawText(QRectF(text.left(), text.top() + titleHeight + 2, text.width(), text.height() - titleHeight - 2),
                   align | Qt::AlignTop | Qt::TextWordWrap, m_subtitle);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_action();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            m_action();
        else
            QWidget::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hovered = false;
        update();
    }

private:
    [[nodiscard]] QFont titleFont() const
    {
        QFont font = RootScope::themeOf(this).text.titleSmall.font();
        font.setWeight(QFont::DemiBold);
        return font;
    }
    Glyph m_icon;
    QString m_title;
    QString m_subtitle;
    bool m_destructive;
    std::function<void()> m_action;
    bool m_hovered = false;
};

struct TileDef {
    const char* name;
    const char* icon;
    QString title;
    QString subtitle;
    std::function<void()> action;
    bool destructive = false;
};

QWidget* section(const QString& name, const char* icon, const QString& title, std::vector<TileDef> tiles, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* glyph = new GlyphView(icons::rounded(icon), theme.colors.primary, 20, box);
    header->addWidget(glyph);
    QLabel* heading = settingsLabel(title, theme.text.titleMedium.size, 600, box);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, theme.colors.primary);
    heading->setPalette(palette);
    header->addWidget(heading, 1);
    column->addLayout(header);
    for (TileDef& tile : tiles)
        column->addWidget(new SettingsTile(QStringLiteral("settingsTile_") + QLatin1String(tile.name), tile.icon,
                                           std::move(tile.title), std::move(tile.subtitle), tile.destructive,
                                           std::move(tile.action), box));
    return box;
}

void replaceValue(QWidget* holder, QWidget* value)
{
    auto* row = static_cast<QHBoxLayout*>(holder->layout());
    retireLayoutItems(row);
    row->addWidget(value, 1);
}

std::optional<QString> optionalText(const std::optional<std::string>& value)
{
    return value ? std::optional(QString::fromStdString(*value)) : std::nullopt;
}

}  // namespace

IndexParts buildIndexParts(QVBoxLayout* column, QWidget* parent, const IndexActions& a)
{
    const auto& texts = RootScope::translationsOf(parent);
    const auto& svt = texts.settingsView();
    const auto& g = svt.general();
    const Theme& theme = RootScope::themeOf(parent);
    IndexParts parts;

    parts.image = new StoreImage(parent);
    column->addWidget(parts.image, 0, Qt::AlignHCenter);
    auto* change = new QPushButton(svt.images().changeImages(), parent);
    change->setObjectName(QStringLiteral("changeImagesButton"));
    change->setProperty("variant", QStringLiteral("tonal"));
    change->setMinimumHeight(40);
    QObject::connect(change, &QPushButton::clicked, parent, a.changeImages);
    column->addWidget(change, 0, Qt::AlignHCenter);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    nameRow->addStretch(1);
    parts.name = settingsLabel(QString(), 20, 700, parent);
    parts.name->setObjectName(QStringLiteral("settingsStoreName"));
    parts.name->setAlignment(Qt::AlignCenter);
    nameRow->addWidget(parts.name);
    auto* verified = new GlyphView(icons::rounded("verified"), theme.colors.primary, 20, parent);
    verified->setObjectName(QStringLiteral("settingsStoreVerified"));
    verified->setToolTip(svt.security().verifiedAccount());
    parts.verified = verified;
    nameRow->addWidget(verified);
    nameRow->addStretch(1);
    column->addLayout(nameRow);

    auto* security = new SelvoCard({.color = theme.colors.primary, .side = QColor(Qt::transparent)}, parent);
    security->setObjectName(QStringLiteral("settingsSecurityCard"));
    security->contentLayout()->setContentsMargins(16, 14, 16, 14);
    auto* securityRow = new QHBoxLayout;
    securityRow->setSpacing(14);
    auto* shield = new GlyphView(icons::rounded("security"), theme.colors.onPrimary, 28, security);
    securityRow->addWidget(shield, 0, Qt::AlignVCenter);
    auto* securityLines = new QVBoxLayout;
    for (auto [text, size, weight] : {std::tuple{svt.security().securityAndData(), 15, 700},
                                      std::tuple{svt.security().weCommitToPrivacyAndSecurity(), 12, 400}}) {
        QLabel* label = settingsLabel(text, size, weight, security);
        label->setWordWrap(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, theme.colors.onPrimary);
        label->setPalette(palette);
        securityLines->addWidget(label);
    }
    securityRow->addLayout(securityLines, 1);
    security->contentLayout()->addLayout(securityRow);
    column->addWidget(security);

    QLabel* heading = settingsLabel(g.generalInformation(), 14, 500, parent);
    heading->setObjectName(QStringLiteral("settingsGeneralHeading"));
    heading->setForegroundRole(QPalette::PlaceholderText);
    heading->setContentsMargins(16, 8, 16, 0);
    column->addWidget(heading);

    auto* card = new SelvoCard(parent);
    card->setObjectName(QStringLiteral("settingsGeneralCard"));
    card->contentLayout()->setContentsMargins(0, 4, 0, 4);
    card->contentLayout()->setSpacing(0);
    const auto edit = [&](const QString& name, std::function<void()> action) {
        return iconButton(name, "edit", texts.app().general().edit(), card, std::move(action));
    };
    auto addRow = [&](GeneralRow* row, bool first = false) {
        if (!first)
            card->contentLayout()->addWidget(settingsDivider(48, card));
        card->contentLayout()->addWidget(row);
        return row;
    };
    auto* name = addRow(new GeneralRow(QStringLiteral("settingsRowName"), "storefront", g.name(), card), true);
    name->addButton(iconButton(QStringLiteral("settingsQrCode"), "qr_code", g.showQrCode(), card, a.showQrCode));
    name->addButton(edit(QStringLiteral("settingsEditName"), [a] { a.editText(StoreTextField::name); }));
    auto* title = addRow(new GeneralRow(QStringLiteral("settingsRowTitle"), "title", g.storeTitleUsedForSearchAnd(), card));
    title->addButton(edit(QStringLiteral("settingsEditTitle"), [a] { a.editText(StoreTextField::title); }));
    auto* description = addRow(new GeneralRow(QStringLiteral("settingsRowDescription"), "notes",
                                              g.storeDescriptionUsedForSearchAnd(), card));
    description->addButton(edit(QStringLiteral("settingsEditDescription"), [a] { a.editText(StoreTextField::description); }));
    auto* tagline = addRow(new GeneralRow(QStringLiteral("settingsRowTagline"), "campaign", g.taglineAppearsAtTopOfSite(), card));
    tagline->addButton(edit(QStringLiteral("settingsEditTagline"), a.editTagline));
    auto* location = addRow(new GeneralRow(QStringLiteral("settingsRowLocation"), "location_on", QString(), card));
    location->mainRow()->addWidget(settingsLabel(g.locationAndAddress(), 16, 400, location), 1);
    location->addButton(edit(QStringLiteral("settingsEditLocation"), a.editLocation));
    parts.location = location->findChild<QLabel*>(QStringLiteral("settingsRowLocationSubtitle"));
    auto* domain = addRow(
        new GeneralRow(QStringLiteral("settingsRowDomain"), "language", svt.domain().yourWebsiteDomain(), card, a.openDomain));
    parts.domainDelete = iconButton(QStringLiteral("settingsDeleteDomain"), "delete", texts.app().general().deleteLabel(),
                                    card, a.removeDomain);
    parts.domainDelete->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 20));
    domain->addButton(parts.domainDelete);
    domain->addButton(edit(QStringLiteral("settingsEditDomain"), [a] { a.push(QStringLiteral("domain")); }));
    for (int i = 0; i < 5; ++i)
        parts.values[i] = std::array<GeneralRow*, 5>{name, title, description, tagline, domain}[std::size_t(i)]->main();
    column->addWidget(card);
    column->addSpacing(12);

    const auto& st = svt.sectionSubtitles();
    const auto push = [a](const char* path) { return [a, path] { a.push(QLatin1String(path)); }; };
    const auto locale = [a](LocaleEditor editor) { return [a, editor] { a.localeEditor(editor); }; };
    const std::vector<QWidget*> sections = {
        section(QStringLiteral("settingsSectionAdditional"), "tune", svt.sections().additionalSettings(),
                {{"images", "image", svt.images().updateImages(), st.manageStoreImagesAndIcons(), push("images")},
                 {"subdomain", "link", svt.subdomain().subdomain(), st.manageStoreSubdomain(), push("subdomain")},
                 {"restartSetup", "restart_alt", svt.onboarding().restartStoreSetup(),
                  svt.onboarding().restartStoreSetupGuide(), a.restartSetup}},
                parent),
        section(QStringLiteral("settingsSectionDesign"), "palette", svt.sections().designColors(),
                {{"colors", "format_paint", svt.colors().primaryColor(), st.customizeStoreColors(), push("colors")}}, parent),
        section(QStringLiteral("settingsSectionBusiness"), "business_center", svt.sections().business(),
                {{"branches", "store", svt.branches().addressesAndBranches(), st.manageBranchesAndAddresses(), push("branches")},
                 {"contacts", "contact_phone", svt.contacts().contactMethods(), st.manageContactMethods(), push("contacts")},
                 {"shipping", "local_shipping", svt.shipping().shippingDelivery(), st.manageShippingMethods(), push("shipping")},
                 {"currencies", "payments", svt.currencies().currencies(), svt.currencies().chooseWhichCurrenciesYourStoreAccepts(),
                  locale(LocaleEditor::currencies)},
                 {"countries", "public", svt.titles().countries(), st.manageCountriesStoreOperatesIn(),
                  locale(LocaleEditor::countries)},
                 {"languages", "translate", svt.languages().languages(), svt.languages().manageSupportedLanguagesInStore(),
                  locale(LocaleEditor::languages)}},
                parent),
        section(QStringLiteral("settingsSectionOrders"), "receipt_long", svt.sections().orders(),
                {{"customLabels", "label", svt.customLabels().customOrderLabels(), st.manageCustomOrderLabels(),
                  push("custom-labels")},
                 {"customStatuses", "checklist", svt.customOrderStatuses().customOrderStatuses(),
                  st.manageCustomOrderStatuses(), push("custom-statuses")},
                 {"abandonedCarts", "remove_shopping_cart", svt.orders().disableAbandonedCarts(),
                  svt.orders().abandonedCartsWillNotBeSaved(), push("abandoned-carts")}},
                parent),
        section(QStringLiteral("settingsSectionProducts"), "inventory_2", svt.sections().products(),
                {{"categories", "category", svt.categories().categories(), st.manageStoreCategories(), push("categories")}},
                parent),
        section(QStringLiteral("settingsSectionTeam"), "groups", svt.sections().team(),
                {{"members", "manage_accounts", svt.members().membersRoles(), st.manageTeamMembers(), push("members")}},
                parent),
        section(QStringLiteral("settingsSectionDevelopment"), "code", svt.sections().development(),
                {{"apiKeys", "key", svt.titles().apiKeys(), st.accessKeysForDevelopmentAndIntegration(), push("api-keys")}},
                parent),
        section(QStringLiteral("settingsSectionDanger"), "warning", svt.sections().dangerZone(),
                {{"delete", "delete_forever", svt.titles().deleteStore(), st.permanentlyDeleteStore(), push("delete"), true}},
                parent),
    };
    for (std::size_t i = 0; i < sections.size(); ++i) {
        column->addWidget(sections[i]);
        column->addSpacing(i + 1 < sections.size() ? 12 : 20);  // 24 apart with the column's gap, 32 after the last
    }
    return parts;
}

void renderIndexParts(IndexParts& parts, const Store& store, QWidget* view)
{
    const auto& svt = RootScope::translationsOf(view).settingsView();
    const auto& g = svt.general();
    parts.image->setUrl(store.logoUrl ? optionalText(store.logoUrl) : optionalText(store.iconUrl));
    parts.name->setText(QString::fromStdString(store.name));
    parts.verified->setVisible(store.verifiedAt.has_value());
    const std::optional<QString> values[5] = {
        QString::fromStdString(store.name), optionalText(store.title), optionalText(store.description),
        store.banner ? std::optional(QString::fromStdString(store.banner->title)) : std::nullopt,
        store.domain ? std::optional(QString::fromStdString(store.domain->name)) : std::nullopt};
    const QString placeholders[5] = {g.nameNotAdded(), g.noTitle(), g.noDescription(), g.noTitle(),
                                     svt.domain().domainName()};
    for (int i = 0; i < 5; ++i)
        replaceValue(parts.values[i], new TextOrFlag(values[i], placeholders[i], parts.values[i]));
    if (store.domain && store.domain->verifiedAt) {
        auto* mark = new GlyphView(icons::rounded("verified"), RootScope::themeOf(view).colors.primary, 18, parts.values[4]);
        mark->setObjectName(QStringLiteral("settingsDomainVerified"));
        mark->setToolTip(svt.domain().verified());
        static_cast<QHBoxLayout*>(parts.values[4]->layout())->insertWidget(1, mark);
        static_cast<QHBoxLayout*>(parts.values[4]->layout())->setStretch(0, 0);
        static_cast<QHBoxLayout*>(parts.values[4]->layout())->addStretch(1);
    }
    parts.domainDelete->setVisible(store.domain.has_value());
    parts.location->setText(settingsCountryName(store, g.algeria()));
}

}  // namespace selvo::ui::store_settings
