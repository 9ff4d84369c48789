#include "selvo_deroruda/src/orders/orders_list/toolbar/status_tabs.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>

namespace selvo::ui {

using namespace orders_toolbar;

namespace {

TabChip::Options chipOptions(const StatusTab& tab)
{
    TabChip::Options o;
    o.icon = tab.icon;
    o.label = tab.label;
    o.color = tab.color;
    o.selected = tab.selected;
    if (tab.count)
        o.badge = QString::number(*tab.count);
    return o;
}

// What a tab stands for in every language: a rebuilt strip hands the focus
// to the tab of the same key, not to the first one.
QString focusKeyOf(const StatusTab& tab)
{
    switch (tab.kind) {
    case StatusTab::Kind::all: return QStringLiteral("all");
    case StatusTab::Kind::status: return QStringLiteral("status:%1").arg(tab.status ? int(*tab.status) : -1);
    case StatusTab::Kind::custom: return QStringLiteral("custom:") + QString::fromStdString(tab.customName);
    }
    return {};
}

}  // namespace

OrdersStatusTabs::OrdersStatusTabs(Hooks hooks, QWidget* parent) : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ordersStatusTabs"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 2);
    outer->setSpacing(4);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("ordersBack"));
    m_back->setAutoRaise(true);
    m_back->setFixedSize(36, 36);
    m_back->setIconSize(QSize(20, 20));
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_hooks.back)
            m_hooks.back();
    });
    outer->addWidget(m_back, 0, Qt::AlignTop);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("statusTabsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(44);
    scroll->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget(scroll);
    m_row = new QHBoxLayout(strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    m_row->addStretch(1);
    scroll->setWidget(strip);
    outer->addWidget(scroll, 1);
    changeEvent(nullptr);
}

void OrdersStatusTabs::sync(const StatusTabsInput& input)
{
    m_filters = *input.filters;
    std::vector<StatusTab> tabs = statusTabs(input, ordersTexts(this));
    // The same tabs are kept (hover and underline live on); another set is rebuilt.
    bool same = tabs.size() == m_tabs.size();
    for (std::size_t i = 0; same && i < tabs.size(); ++i)
        same = m_tabs[i].kind == tabs[i].kind && m_tabs[i].label == tabs[i].label;
    m_tabs = std::move(tabs);
    QPointer<OrdersStatusTabs> self(this);
    const auto options = [&](std::size_t i) {
        TabChip::Options o = chipOptions(m_tabs[i]);
        o.onTap = [self, i] {
            // Applied after the tap: the strip may be rebuilt by it.
            QMetaObject::invokeMethod(
                self.data(), [self, i] {
                    if (self)
                        self->tap(i);
                },
                Qt::QueuedConnection);
        };
        return o;
    };
    if (!same) {
        for (TabChip* chip : m_chips)
            delete chip;
        m_chips.clear();
        for (std::size_t i = 0; i < m_tabs.size(); ++i) {
            auto* chip = new TabChip(options(i), m_row->parentWidget());
            chip->setObjectName(QStringLiteral("statusTab"));
            setFocusKey(chip, focusKeyOf(m_tabs[i]));
            m_row->insertWidget(int(i), chip);
            m_chips.push_back(chip);
        }
        return;
    }
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        m_chips[i]->setOptions(options(i));
}

void OrdersStatusTabs::tap(std::size_t index)
{
    if (index < m_tabs.size() && m_hooks.updateFilters)
        m_hooks.updateFilters(filtersAfterTap(m_tabs[index], m_filters));
}

void OrdersStatusTabs::changeEvent(QEvent* event)
{
    if (event)
        QWidget::changeEvent(event);
    if (!event || event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        const ColorScheme& cs = RootScope::themeOf(this).colors;
        m_back->setToolTip(ordersTexts(this).app().general().back());
        m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), cs.onSurface, 20,
                                  layoutDirection() == Qt::RightToLeft));
    }
}

}  // namespace selvo::ui
