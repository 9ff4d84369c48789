#include "selvo_deroruda/src/kit/core/built_from.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>

namespace selvo::ui {

ViewLook viewLookOf(const QWidget* view)
{
    const Theme& theme = RootScope::themeOf(view);
    return {&RootScope::translationsOf(view), theme.seed.rgba(), theme.isDark(), theme.baseFamily};
}

namespace {

// A widget's place under `top`: the object names (or class, and rank among
// like siblings) from it up, so the one built anew in its place has the same.
QString placeUnder(const QWidget* w, const QWidget* top)
{
    QStringList parts;
    for (const QWidget* at = w; at && at != top; at = at->parentWidget()) {
        QString part = at->objectName();
        if (part.isEmpty()) {
            int rank = 0;
            if (const QObject* up = at->parent())
                for (const QObject* sibling : up->children()) {
                    if (sibling == at)
                        break;
                    if (sibling->metaObject() == at->metaObject())
                        ++rank;
                }
            part = QString::fromLatin1(at->metaObject()->className()) + QLatin1Char('#') + QString::number(rank);
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

template <typename T>
QList<T*> withSelf(const QWidget* built)
{
    QList<T*> all = built->findChildren<T*>();
    if (auto* self = dynamic_cast<T*>(const_cast<QWidget*>(built)))
        all.prepend(self);
    return all;
}

}  // namespace

KeptPlace KeptPlace::of(const QWidget* built)
{
    KeptPlace kept;
    if (!built)
        return kept;
    for (const QAbstractScrollArea* area : withSelf<QAbstractScrollArea>(built)) {
        const int x = area->horizontalScrollBar()->value();
        const int y = area->verticalScrollBar()->value();
        if (x != 0 || y != 0)
            kept.m_scrolls.push_back({placeUnder(area, built), x, y});
    }
    for (const QAbstractItemView* view : withSelf<QAbstractItemView>(built)) {
        Rows rows{placeUnder(view, built), view->currentIndex().row(), {}};
        if (const QItemSelectionModel* selection = view->selectionModel())
            for (const QModelIndex& index : selection->selectedRows())
                rows.selected.push_back(index.row());
        if (rows.current >= 0 || !rows.selected.empty())
            kept.m_rows.push_back(std::move(rows));
    }
    return kept;
}

void KeptPlace::apply(QWidget* built) const
{
    for (const Rows& rows : m_rows)
        for (QAbstractItemView* view : withSelf<QAbstractItemView>(built)) {
            if (placeUnder(view, built) != rows.place || !view->model())
                continue;
            QAbstractItemModel* model = view->model();
            QItemSelectionModel* selection = view->selectionModel();
            if (rows.current >= 0 && rows.current < model->rowCount() && view->currentIndex().row() != rows.current)
                selection->setCurrentIndex(model->index(rows.current, 0), QItemSelectionModel::NoUpdate);
            for (const int row : rows.selected)
                if (row < model->rowCount())
                    selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    for (const Scroll& scroll : m_scrolls)
        for (QAbstractScrollArea* area : withSelf<QAbstractScrollArea>(built))
            if (placeUnder(area, built) == scroll.place) {
                area->horizontalScrollBar()->setValue(scroll.x);
                area->verticalScrollBar()->setValue(scroll.y);
            }
}

void KeptPlace::putBackOn(QWidget* built) const
{
    if (!built || (m_scrolls.empty() && m_rows.empty()))
        return;
    apply(built);
    QPointer<QWidget> guard(built);
    QMetaObject::invokeMethod(built, [guard, kept = *this] {
        if (guard)
            kept.apply(guard);
    }, Qt::QueuedConnection);
}

}  // namespace selvo::ui
