#include "selvo_deroruda/src/shell/dashboard/store_switcher.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_texts.h"
#include "selvo_deroruda/src/shell/dashboard/navigation_item.h"
#include "selvo_deroruda/src/shell/router/router.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

// Draws a name from the reading start of `box` (given left to right and
// mirrored within `outer`), cut to the box; returns where the drawn name ends,
// left to right, so a mark placed after it mirrors with it.
double paintNameFromStart(QPainter& p, const QRectF& box, const QRectF& outer, Qt::LayoutDirection direction,
                          const QString& name, Qt::Alignment vertical)
{
    const QFontMetricsF metrics(p.font(), p.device());
    const QString shown = elidedInOwnDirection(metrics, name, box.width());
    const QRectF drawn(box.x(), box.y(), std::min(box.width(), std::ceil(metrics.horizontalAdvance(shown))), box.height());
    p.drawText(mirrored(drawn, outer, direction), int(Qt::AlignHCenter | vertical), shown);
    return drawn.right();
}

QString pictureOf(const Store& store)
{
    const auto url = store.iconOrLogoONull();
    return url ? QString::fromStdString(*url) : QString();
}

// What the switcher shows of a store: a change of it repaints.
QString shownKey(const Store& store)
{
    return QString::fromStdString(store.id + "|" + store.name + "|" + store.slug + "|") + pictureOf(store)
           + (store.verifiedAt ? QStringLiteral("|v") : QString());
}

// What the menu lists: the stores, or none yet.
QString listKey(const ReraviriStoresState& state)
{
    QStringList keys;
    for (const Store& store : state.stores)
        keys << shownKey(store);
    return keys.join(QLatin1Char('\n'));
}

QString currentPattern(const QObject* context)
{
    if (auto* router = qobject_cast<Router*>(Navigation::of(context)))
        if (const RouterState* state = router->currentState())
            return state->fullPath;
    return {};
}

void openStoreUrl(QWidget* context, const Store& store)
{
    if (auto* launcher = UrlLauncher::of(context))
        launcher->launch(QUrl(QString::fromStdString(store.getPublicUrl())));
}

// A painted row of the menu: picture, name over address, a trailing open
// button; the row chooses the store.
class OtherStoreRow final : public QWidget {
public:
    OtherStoreRow(const Store& store, std::function<void()> onChoose, QWidget* parent)
        : QWidget(parent)
        , m_store(store)
        , m_onChoose(std::move(onChoose))
    {
        setObjectName(QStringLiteral("switcherStore-") + QString::fromStdString(store.id));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(52);
        setMinimumWidth(190 + 80);
        auto* open = new QToolButton(this);
        open->setObjectName(QStringLiteral("switcherOpenStore"));
        open->setAutoRaise(true);
        open->setIcon(glyphIcon(icons::rounded("open_in_new"), RootScope::themeOf(parent).colors.onSurfaceVariant, 18));
        connect(open, &QToolButton::clicked, this, [this] { openStoreUrl(this, m_store); });
        m_open = open;
        tapOnKeys(this, [this] { trigger(); });
        setProperty("focusRadius", 10);
    }
    void trigger() { if (m_onChoose) m_onChoose(); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRectF box = mirrored(QRectF(width() - 40, (height() - 32) / 2.0, 32, 32), QRectF(rect()), layoutDirection());
        m_open->setGeometry(box.toRect());
    }
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Qt::LayoutDirection direction = layoutDirection();
        const QRectF outer(rect());
        if (underMouse())
            p.fillPath(roundedRect(outer, 10), withOpacity(theme.colors.onSurface, 0.06));
        paintStorePicture(p, mirrored(QRectF(10, (height() - 30) / 2.0, 30, 30), outer, direction), pictureOf(m_store), 15, this);
        const QRectF text = mirrored(QRectF(50, 6, std::min(240.0, width() - 50.0 - 44), height() - 12), outer, direction);
        const int align = startSide(direction);
        p.setPen(theme.colors.onSurface);
        p.setFont(theme.text.bodyMedium.font());
        p.drawText(text.adjusted(0, 0, 0, -text.height() / 2), align | Qt::AlignBottom,
                   elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), QString::fromStdString(m_store.name), text.width()));
        p.setPen(theme.colors.onSurfaceVariant);
        p.setFont(theme.text.bodySmall.font());
        p.drawText(text.adjusted(0, text.height() / 2, 0, 0), align | Qt::AlignTop,
                   elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), storeLinkText(m_store), text.width()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            trigger();
    }

private:
    Store m_store;
    std::function<void()> m_onChoose;
    QToolButton* m_open;
};

// The current store's block at the top of the menu.
class CurrentStoreBlock final : public QWidget {
public:
    CurrentStoreBlock(const Store& store, QWidget* parent) : QWidget(parent), m_store(store)
    {
        setObjectName(QStringLiteral("switcherCurrentStore"));
        setFixedHeight(56);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Qt::LayoutDirection direction = layoutDirection();
        const QRectF outer(rect());
        paintStorePicture(p, mirrored(QRectF(4, 8, 40, 40), outer, direction), pictureOf(m_store), 8, this);
        const int align = startSide(direction);
        const QRectF text = mirrored(QRectF(54, 8, width() - 58, 40), outer, direction);
        p.setFont(theme.text.titleSmall.withWeight(700).font());
        const bool verified = m_store.verifiedAt.has_value();
        p.setPen(theme.colors.onSurface);
        const double nameEnd = paintNameFromStart(p, QRectF(54, 8, width() - 58 - (verified ? 20 : 0), 20), outer,
                                                  direction, QString::fromStdString(m_store.name), Qt::AlignVCenter);
        if (verified) {
            const QRectF mark = mirrored(QRectF(nameEnd + 4, 10, 16, 16), outer, direction);
            paintGlyph(p, mark, icons::verified(), QColor(0x21, 0x96, 0xF3), 16);
        }
        p.setPen(theme.colors.onSurfaceVariant);
        p.setFont(theme.text.bodySmall.font());
        p.drawText(text.adjusted(0, 20, 0, 0), align | Qt::AlignVCenter,
                   elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), storeLinkText(m_store), text.width()));
    }

private:
    Store m_store;
};

// The menu's panel: rounded, shadowed, rebuilt on each opening.
class SwitcherPanel final : public QWidget {
public:
    explicit SwitcherPanel(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("storeSwitcherMenu"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.fillPath(roundedRect(box.adjusted(-1, -1, 1, 2), 17), QColor(0, 0, 0, 24));
        p.fillPath(roundedRect(box, 16), theme.colors.surfaceContainer);
    }
};

}  // namespace

void paintStorePicture(QPainter& p, const QRectF& box, const QString& url, double radius, QWidget* owner)
{
    const Theme& theme = RootScope::themeOf(owner);
    const auto image = url.isEmpty() ? std::nullopt : NetworkImageCache::instance().image(url);
    if (!image && !url.isEmpty() && !NetworkImageCache::instance().hasFailed(url)) {
        QPointer<QWidget> target(owner);
        NetworkImageCache::instance().load(url, owner, [target] {
            if (target)
                target->update();
        });
    }
    if (image && !image->isNull()) {
        p.save();
        p.setClipPath(roundedRect(box, radius));
        QImage picture = image->scaled(box.size().toSize() * owner->devicePixelRatioF(), Qt::KeepAspectRatioByExpanding,
                                       Qt::SmoothTransformation);
        if (theme.isDark())
            picture = darkModeFiltered(picture);
        p.drawImage(box, picture);
        p.restore();
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(theme.colors.primary, 0.12));
    p.drawEllipse(box);
    paintGlyph(p, box, icons::rounded("storefront"), theme.colors.primary, box.width() * 0.55);
}

StoreSwitcher::StoreSwitcher(NavigationSidebarItemMode mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_controller(new MenuController(this))
{
    setObjectName(QStringLiteral("storeSwitcher"));
    // The switcher owns its panel, hidden, until a menu takes it (and gives it
    // back): a switcher never shown still deletes it.
    m_panel = new SwitcherPanel(this);
    m_panel->hide();
    connect(m_controller, &MenuController::changed, this, [this] {
        if (m_controller->isOpen())
            rebuildMenu();
    });
    // An open panel's texts follow a language switch.
    onLanguageChange(m_panel, [this] {
        if (m_controller->isOpen())
            rebuildMenu();
    });
}

QSize StoreSwitcher::sizeHint() const
{
    return {m_mode == NavigationSidebarItemMode::full ? 230 : 60, m_mode == NavigationSidebarItemMode::full ? 56 : 58};
}

void StoreSwitcher::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_connected) {
        if (auto* stores = ReraviriStoresBloc::of(this)) {
            m_connected = true;
            connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        }
    }
    render();
}

void StoreSwitcher::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_menu)
        m_menu->setGeometry(rect());
}

void StoreSwitcher::render()
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    const Store* store = stores && stores->state().store ? &*stores->state().store : nullptr;
    QString key = QStringLiteral("none");
    if (store && !store->id.empty())
        key = shownKey(*store);
    if (key == m_shownKey && m_menu) {
        // The other stores changed under the open menu (one joined or left, a
        // list loaded): it lists them as they are now.
        if (m_controller->isOpen() && stores && listKey(stores->state()) != m_listedKey)
            rebuildMenu();
        return;
    }
    m_shownKey = key;
    const bool wasOpen = m_controller->isOpen();
    m_controller->close();
    if (m_menu) {
        // The panel lives on, hidden, for the next menu; the old one may still
        // be showing it (closing after a choice).
        if (QWidget* panel = m_menu->takeContent())
            panel->setParent(this);
        delete m_menu;
        m_menu = nullptr;
    }
    QWidget* anchor = nullptr;
    if (!store || store->id.empty()) {
        anchor = new SelvoAnimatedLogo;
    } else {
        const Store current = *store;
        NavigationSidebarItem::Options o;
        o.mode = m_mode;
        o.height = sizeHint().height();
        o.title = QString::fromStdString(current.name);
        const QString picture = pictureOf(current);
        const double side = m_mode == NavigationSidebarItemMode::square ? 30 : 40;
        QPointer<StoreSwitcher> self(this);
        o.paintIcon = [self, picture, side](QPainter& p, const QRectF& box, const QColor&) {
            if (self)
                paintStorePicture(p, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
                                  picture, 8, self);
        };
        if (m_mode == NavigationSidebarItemMode::full) {
            const bool verified = current.verifiedAt.has_value();
            const QString name = o.title;
            const QString link = storeLinkText(current);
            o.paintTitle = [self, name, link, verified](QPainter& p, const QRectF& box, const QColor&) {
                if (!self)
                    return;
                const Theme& theme = RootScope::themeOf(self);
                const Qt::LayoutDirection direction = self->layoutDirection();
                const int align = startSide(direction);
                p.setFont(theme.text.bodyLarge.withWeight(900).font());
                const QRectF top(box.x(), box.y() + 6, box.width() - (verified ? 18 : 0), box.height() / 2 - 4);
                p.setPen(theme.colors.onSurface);
                const double nameEnd = paintNameFromStart(p, top, box, direction, name, Qt::AlignBottom);
                if (verified) {
                    const QRectF mark = mirrored(QRectF(nameEnd + 4, top.bottom() - 16, 14, 14), box, direction);
                    paintGlyph(p, mark, icons::verified(), QColor(0x21, 0x96, 0xF3), 14);
                }
                p.setPen(theme.colors.onSurfaceVariant);
                p.setFont(theme.text.bodySmall.font());
                p.drawText(QRectF(box.x(), box.y() + box.height() / 2 + 2, box.width(), box.height() / 2 - 8),
                           align | Qt::AlignTop, elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), link, box.width()));
            };
            auto* chevron = new QLabel;
            chevron->setPixmap(glyphIcon(icons::rounded("unfold_more"), RootScope::themeOf(this).colors.onSurfaceVariant, 16)
                                   .pixmap(16, 16));
            o.trailing = chevron;
        }
        o.onTap = [self] {
            if (self)
                self->m_controller->toggle();
        };
        auto* item = new NavigationSidebarItem(std::move(o));
        item->setObjectName(QStringLiteral("storeSwitcherAnchor"));
        // A click takes the focus too, so the panel's close gives it back here.
        item->setFocusPolicy(Qt::StrongFocus);
        anchor = item;
    }
    m_menu = new Menu(anchor, m_panel, m_controller, this);
    m_menu->setAlignment(m_mode == NavigationSidebarItemMode::full || !isVisible() || window()->width() >= 500
                             ? MenuAlignment::topLeft
                             : MenuAlignment::bottomLeft);
    m_menu->setGeometry(rect());
    m_menu->show();
    if (wasOpen && store)
        m_controller->open();
}

void StoreSwitcher::rebuildMenu()
{
    auto* column = static_cast<QVBoxLayout*>(m_panel->layout());
    retireLayoutItems(column);
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    if (!stores || !stores->state().store)
        return;
    const auto& state = stores->state();
    m_listedKey = listKey(state);
    m_panel->setMinimumWidth(300);
    if (state.stores.empty()) {
        auto* loading = new QLabel(dashboardText(this, DashboardText::loading), m_panel);
        loading->setObjectName(QStringLiteral("switcherLoading"));
        column->addWidget(loading);
        return;
    }
    const Store current = *state.store;
    column->addWidget(new CurrentStoreBlock(current, m_panel));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const Theme& theme = RootScope::themeOf(this);
    auto* open = new QPushButton(glyphIcon(icons::rounded("storefront"), theme.colors.onSecondaryContainer, 18),
                                 dashboardText(this, DashboardText::openStore), m_panel);
    open->setObjectName(QStringLiteral("switcherOpenCurrent"));
    open->setProperty("variant", QStringLiteral("tonal"));
    auto* copy = new QPushButton(glyphIcon(icons::copy(), theme.colors.primary, 18),
                                 dashboardText(this, DashboardText::copyLink), m_panel);
    copy->setObjectName(QStringLiteral("switcherCopyLink"));
    copy->setProperty("variant", QStringLiteral("outlined"));
    buttons->addWidget(open, 1);
    buttons->addWidget(copy, 1);
    column->addLayout(buttons);
    QPointer<StoreSwitcher> self(this);
    connect(open, &QPushButton::clicked, this, [self, current] {
        if (self)
            openStoreUrl(self, current);
    });
    connect(copy, &QPushButton::clicked, this, [self, current] {
        if (!self)
            return;
        if (auto* launcher = UrlLauncher::of(self))
            launcher->copyText(QString::fromStdString(current.getPublicUrl()));
        if (self)
            showPlainSuccessSnackBar(self, dashboardText(self, DashboardText::storeLinkCopied));
    });
    for (const Store& other : state.stores) {
        if (other.id == current.id)
            continue;
        const QString id = QString::fromStdString(other.id);
        column->addWidget(new OtherStoreRow(other, [self, id] {
            if (!self)
                return;
            self->m_controller->close();
            const QString pattern = currentPattern(self);
            if (auto* navigation = Navigation::of(self); navigation && !pattern.isEmpty())
                navigation->go(switchStorePath(pattern, id));
        }, m_panel));
    }
}

}  // namespace selvo::ui
