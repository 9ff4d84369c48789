#include "selvo_deroruda/src/orders/state/orders_filter_button.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include <QPainter>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// The menu's panel: a raised surface holding the entries in a column.
class FilterButtonPanel final : public QWidget {
public:
    explicit FilterButtonPanel(const QList<QWidget*>& entries)
    {
        setObjectName(QStringLiteral("ordersFilterButtonMenu"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 6, 4, 6);
        column->setSpacing(0);
        for (QWidget* entry : entries)
            column->addWidget(entry);
        // One entry that fits itself into less room (the date range) keeps that
        // here too, so a low window's pop-up keeps its buttons in sight.
        if (entries.size() == 1)
            setSizePolicy(sizePolicy().horizontalPolicy(), entries.front()->sizePolicy().verticalPolicy());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        p.fillPath(shape, theme.colors.surfaceContainer);
        p.setPen(QPen(theme.colors.outlineVariant, 1));
        p.drawPath(shape);
    }
};

}  // namespace

OrdersViewFilterButton::OrdersViewFilterButton(Options options, QWidget* parent)
    : QWidget(parent), m_controller(new MenuController(this))
{
    setObjectName(QStringLiteral("ordersViewFilterButton"));
    m_content = new FilterButtonPanel(options.menuEntries);
    if (options.active && options.activeBuilder) {
        m_trigger = options.activeBuilder(m_controller);
    } else {
        m_iconButton = new FilterIconButton(options.icon, [](const ColorScheme& c) { return c.onSurfaceVariant; }, 20, 36);
        m_iconButton->setObjectName(QStringLiteral("filterIconButton"));
        m_iconButton->setToolTip(options.tooltip);
        connect(m_iconButton, &QAbstractButton::clicked, m_controller, &MenuController::toggle);
        m_trigger = m_iconButton;
    }
    m_menu = new Menu(m_trigger, m_content, m_controller, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_menu);
}

OrdersViewFilterButton::~OrdersViewFilterButton()
{
    // The menu hands its panel back while this widget is still whole.
    delete m_menu;
}

QSize OrdersViewFilterButton::sizeHint() const
{
    return m_menu->sizeHint();
}

}  // namespace selvo::ui
