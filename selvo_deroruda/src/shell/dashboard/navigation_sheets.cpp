#include "selvo_deroruda/src/shell/dashboard/navigation_sheets.h"

#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_texts.h"
#include "selvo_deroruda/src/shell/dashboard/navigation_item.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// The rounded, shadowed panel of both sheets, 12 from the sides and the bottom.
class SheetFrame final : public QWidget {
public:
    explicit SheetFrame(QWidget* content)
    {
        setObjectName(QStringLiteral("dashboardSheet"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(12, 0, 12, 12);
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("dashboardSheetPanel"));
        m_panel = panel;
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(12, 8, 12, 16);
        column->setSpacing(4);
        column->addWidget(new ButtomSheetHandler(panel), 0, Qt::AlignHCenter);
        column->addWidget(content);
        outer->addWidget(panel);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF panel = QRectF(m_panel->geometry());
        for (int i = 6; i > 0; --i)
            p.fillPath(roundedRect(panel.adjusted(-i, -i + 2, i, i + 2), 28 + i), QColor(0, 0, 0, 4));
        p.fillPath(roundedRect(panel, 28), theme.colors.surfaceContainerLow);
    }

private:
    QWidget* m_panel;
};

Route* openSheet(QWidget* context, QWidget* content)
{
    Route::Options options;
    options.barrierColor = QColor(0, 0, 0, 90);
    auto* route = new SheetRoute(options, new SheetFrame(content), 0.92);
    route->open(OverlayHost::rootOf(context));
    return route;
}

// One row of the create sheet: the icon in a tinted rounded square, the label
// and an arrow.
class CreateMenuItem final : public QWidget {
public:
    CreateMenuItem(Glyph icon, QString label, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_label(std::move(label))
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(72);
        tapOnKeys(this, [this] {
            if (m_onTap)
                m_onTap();
        });
        setProperty("focusRadius", 16);
    }
    [[nodiscard]] const QString& label() const { return m_label; }
    void setLabel(QString label)
    {
        m_label = std::move(label);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Qt::LayoutDirection direction = layoutDirection();
        const QRectF outer(rect());
        p.fillPath(roundedRect(outer, 16), withOpacity(theme.colors.surfaceContainerHighest, 0.5));
        const QRectF box = mirrored(QRectF(16, (height() - 40) / 2.0, 40, 40), outer, direction);
        p.fillPath(roundedRect(box, 12), theme.colors.primaryContainer);
        paintGlyph(p, box, m_icon, theme.colors.onPrimaryContainer, 20);
        const QRectF text = mirrored(QRectF(72, 0, width() - 72 - 48, height()), outer, direction);
        p.setPen(theme.colors.onSurface);
        p.setFont(theme.text.titleMedium.withWeight(600).font());
        p.drawText(text, Qt::AlignVCenter | startSide(direction), m_label);
        const QRectF arrow = mirrored(QRectF(width() - 40, (height() - 24) / 2.0, 24, 24), outer, direction);
        paintGlyph(p, arrow, icons::rounded("arrow_forward", true), theme.colors.onSurfaceVariant, 20,
                   direction == Qt::RightToLeft);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    Glyph m_icon;
    QString m_label;
    std::function<void()> m_onTap;
};

Glyph createMenuIcon(CreateMenuEntry entry)
{
    switch (entry) {
    case CreateMenuEntry::product:
        return icons::rounded("add_box");
    case CreateMenuEntry::order:
        return icons::rounded("add_shopping_cart");
    case CreateMenuEntry::category:
        return icons::rounded("category");
    case CreateMenuEntry::member:
        return icons::rounded("person_add");
    case CreateMenuEntry::image:
        break;
    }
    return icons::rounded("add_photo_alternate");
}

// Closes the sheet, then moves: the sheet is gone before the new page shows.
void closeThen(QWidget* row, Navigation* navigation, const QString& location, bool push)
{
    if (Route* route = Route::of(row))
        route->close(true);
    if (!navigation)
        return;
    QPointer<Navigation> target(navigation);
    QMetaObject::invokeMethod(
        navigation,
        [target, location, push] {
            if (!target)
                return;
            if (push)
                target->push(location);
            else
                target->go(location);
        },
        Qt::QueuedConnection);
}

}  // namespace

Route* openMoreSheet(QWidget* context, const QString& storeId, const QString& routePattern,
                     const DashboardAccess& access)
{
    QPointer<Navigation> navigation(Navigation::of(context));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("moreSheet"));
    QPointer<QWidget> sheet(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (DashboardSection section : moreSheetSections(access)) {
        const QString location = sectionPath(section, storeId);
        NavigationSidebarItem::Options o;
        o.icon = sectionIcon(section);
        o.title = sectionTitle(context, section);
        o.selected = isSectionMarked(section, routePattern);
        o.mode = NavigationSidebarItemMode::full;
        o.onTap = [sheet, navigation, location] {
            if (sheet)
                closeThen(sheet, navigation, location, false);
        };
        auto* item = new NavigationSidebarItem(std::move(o), content);
        onLanguageChange(item, [item, section] { item->setTitle(sectionTitle(item, section)); });
        item->setObjectName(QStringLiteral("moreEntry-") + sectionSuffix(section).mid(1));
        column->addWidget(item);
    }
    return openSheet(context, content);
}

Route* openCreateSheet(QWidget* context, const QString& storeId, const DashboardAccess& access)
{
    QPointer<Navigation> navigation(Navigation::of(context));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("createSheet"));
    QPointer<QWidget> sheet(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    static const char* const names[] = {"product", "order", "category", "member", "image"};
    for (CreateMenuEntry entry : createMenuEntries(access)) {
        const QString location = createMenuPath(entry, storeId);
        auto* item = new CreateMenuItem(createMenuIcon(entry), createMenuLabel(context, entry),
                                        [sheet, navigation, location] {
                                            if (sheet)
                                                closeThen(sheet, navigation, location, true);
                                        },
                                        content);
        onLanguageChange(item, [item, entry] { item->setLabel(createMenuLabel(item, entry)); });
        item->setObjectName(QStringLiteral("createEntry-") + QLatin1String(names[static_cast<int>(entry)]));
        column->addWidget(item);
    }
    return openSheet(context, content);
}

}  // namespace selvo::ui
