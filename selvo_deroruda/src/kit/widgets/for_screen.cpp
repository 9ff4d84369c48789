#include "selvo_deroruda/src/kit/widgets/for_screen.h"

#include "selvo_deroruda/src/kit/core/window_resize_watch.h"

#include <QEvent>
#include <QResizeEvent>

namespace selvo::ui {

WidthClass widthClassOf(double width)
{
    if (width < 500)
        return WidthClass::sm;
    if (width < 960)
        return WidthClass::md;
    if (width < 1280)
        return WidthClass::lg;
    if (width < 1920)
        return WidthClass::xl;
    return WidthClass::xxl;
}

ForScreen::ForScreen(QWidget* sm, QWidget* md, QWidget* lg, ForScreenWidthOf widthOf, QWidget* parent)
    : QWidget(parent), m_views{sm, md, lg}, m_widthOf(widthOf)
{
    for (auto& v : m_views)
        if (v) {
            v->setParent(this);
            v->hide();
        }
    if (m_widthOf == ForScreenWidthOf::mediaQuery)
        new WindowResizeWatch(this, [this] { choose(); });
}

void ForScreen::choose()
{
    const double width = m_widthOf == ForScreenWidthOf::mediaQuery ? window()->width() : this->width();
    ScreenValues<int> values;
    if (m_views[0])
        values.sm = 0;
    if (m_views[1])
        values.md = 1;
    if (m_views[2])
        values.lg = 2;
    const auto pick = forScreen(width, values);
    QWidget* next = pick ? m_views[std::size_t(*pick)].data() : nullptr;
    if (next != m_current) {
        if (m_current)
            m_current->hide();
        m_current = next;
        if (m_current)
            m_current->show();
    }
    if (m_current)
        m_current->setGeometry(rect());
}

void ForScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    choose();
}

void ForScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_widthOf == ForScreenWidthOf::layoutBuilder)
        choose();
}

QSize ForScreen::sizeHint() const
{
    return m_current ? m_current->sizeHint() : QSize();
}

}  // namespace selvo::ui
