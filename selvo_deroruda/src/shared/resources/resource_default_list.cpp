#include "selvo_deroruda/src/shared/resources/resource_default_list.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/built_from.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include <QFontMetricsF>
#include <QAbstractListModel>
#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

namespace selvo::ui {

namespace {

constexpr int kLoadingRole = Qt::UserRole + 1;
constexpr int kIdRole = Qt::UserRole + 2;

class ResourceRowsModel final : public QAbstractListModel {
public:
    ResourceRowsModel(ResourceControllerBase* controller, QObject* parent)
        : QAbstractListModel(parent), m_controller(controller)
    {
    }
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || !m_controller)
            return 0;
        const int items = static_cast<int>(m_controller->itemCount().value_or(0));
        return items + (m_controller->hasMore() ? 1 : 0);
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m_controller || !index.isValid())
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        const bool loading = row >= m_controller->itemCount().value_or(0);
        if (role == kLoadingRole)
            return loading;
        if (loading)
            return {};
        if (role == Qt::DisplayRole)
            return m_controller->itemTitle(row);
        if (role == kIdRole)
            return m_controller->itemId(row);
        return {};
    }

private:
    QPointer<ResourceControllerBase> m_controller;
};

class ResourceRowDelegate final : public QStyledItemDelegate {
public:
    ResourceRowDelegate(ResourceControllerBase* controller, QWidget* view,
                        std::shared_ptr<std::optional<ResourceSelectionController>> selection)
        : QStyledItemDelegate(view), m_controller(controller), m_view(view), m_selection(std::move(selection))
    {
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, 64}; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Theme& theme = RootScope::themeOf(m_view);
        const QRectF row = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (index.data(kLoadingRole).toBool()) {
            const QRectF box(row.center().x() - 12, row.center().y() - 12, 24, 24);
            SelvoLogo logo;
            logo.color = theme.colors.primary;
            paintSelvoLogo(*painter, box, logo);
            painter->restore();
            // Showing the last row asks for the next page (once: the controller is busy meanwhile).
            if (m_controller)
                m_controller->startLoadMoreSoon();
            return;
        }
        const Qt::LayoutDirection direction = option.direction;
        QRectF inner = row.adjusted(16, 8, -16, -8);
        if (*m_selection) {
            const QRectF box = mirrored(QRectF(inner.left(), inner.center().y() - 9, 18, 18), inner, direction);
            const bool ticked = (**m_selection).isSelected(index.data(kIdRole).toString());
            painter->setPen(QPen(ticked ? theme.colors.primary : theme.colors.onSurfaceVariant, 2));
            painter->setBrush(ticked ? theme.colors.primary : Qt::transparent);
            painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
            if (ticked)
                paintGlyph(*painter, box, icons::rounded("check"), theme.colors.onPrimary, 16);
            inner = mirrored(QRectF(inner.left() + 32, inner.top(), inner.width() - 32, inner.height()), inner, direction);
        }
        const QRectF chevron = mirrored(QRectF(inner.right() - 24, inner.top(), 24, inner.height()), inner, direction);
        const QRectF text = mirrored(QRectF(inner.left(), inner.top(), inner.width() - 32, inner.height()), inner, direction);
        const int align = startSide(direction) | Qt::AlignVCenter;
        painter->setFont(theme.text.bodyLarge.font());
        painter->setPen(theme.colors.onSurface);
        const QRectF title(text.left(), text.top(), text.width(), text.height() / 2);
        painter->drawText(title, align,
                          elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), index.data().toString(), int(title.width())));
        painter->setFont(theme.text.bodySmall.font());
        painter->setPen(theme.colors.onSurfaceVariant);
        painter->drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2), align,
                          RootScope::translationsOf(option.widget)
                              .g()
                              .labelled(QStringLiteral("ID"), index.data(kIdRole).toString()));
        paintGlyph(*painter, chevron, icons::rounded("chevron_right", true), theme.colors.onSurfaceVariant, 20,
                   direction == Qt::RightToLeft);
        painter->restore();
    }

private:
    QPointer<ResourceControllerBase> m_controller;
    QWidget* m_view;
    std::shared_ptr<std::optional<ResourceSelectionController>> m_selection;
};

}  // namespace

ResourceDefaultList::ResourceDefaultList(ResourceControllerBase* controller, QWidget* parent)
    : QListView(parent), m_selection(std::make_shared<std::optional<ResourceSelectionController>>())
{
    setObjectName(QStringLiteral("resourceDefaultList"));
    setModel(new ResourceRowsModel(controller, this));
    setItemDelegate(new ResourceRowDelegate(controller, this, m_selection));
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (!*m_selection || index.data(kLoadingRole).toBool())
            return;
        // The checkbox takes the click; the rest of the row does nothing.
        const QRect row = visualRect(index);
        const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const bool onBox = rtl ? at.x() > row.right() - 56 : at.x() < row.left() + 56;
        if (!onBox)
            return;
        const QString id = index.data(kIdRole).toString();
        (**m_selection).toggleSelection(id, !(**m_selection).isSelected(id));
        viewport()->update();
    });
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    viewport()->setAutoFillBackground(false);
}

void ResourceDefaultList::reload()
{
    // A reset would drop the current row and the scroll.
    const KeptPlace kept = KeptPlace::of(this);
    static_cast<ResourceRowsModel*>(model())->reload();
    kept.putBackOn(this);
}

void ResourceDefaultList::setSelection(ResourceSelectionController selection)
{
    *m_selection = std::move(selection);
    viewport()->update();
}

int ResourceDefaultList::rowCount() const
{
    return model()->rowCount();
}

}  // namespace selvo::ui
