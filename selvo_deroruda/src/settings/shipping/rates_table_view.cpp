#include "selvo_deroruda/src/settings/shipping/rates_table_view.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace selvo::ui {

namespace {

constexpr int kWideRowHeight = 66;
constexpr int kNarrowRowHeight = 62;
constexpr int kFieldHeight = 44;
constexpr int kPadding = 6;

// The box of a field cell and, inside it, where the typed text goes.
QRect fieldBox(const QRect& cell)
{
    return QRect(cell.left() + kPadding, cell.top() + kPadding, cell.width() - 2 * kPadding, kFieldHeight);
}

QRect textRect(const QRect& cell)
{
    const QRect box = fieldBox(cell);
    return QRect(box.left() + 10, box.top() + 18, box.width() - 20, box.height() - 20);
}

class RatesDelegate final : public QStyledItemDelegate {
public:
    explicit RatesDelegate(RatesTableView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Theme& theme = RootScope::themeOf(m_view);
        const auto& c = theme.colors;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setLayoutDirection(m_view->layoutDirection());
        const QRect cell = option.rect;
        if (index.data(RatesTableModel::ShadedRole).toBool())
            painter->fillRect(cell, c.surfaceContainerLow);
        const Qt::LayoutDirection direction = m_view->layoutDirection();
        const auto* model = static_cast<const RatesTableModel*>(index.model());
        if (!model->fieldOf(index)) {
            paintName(painter, theme, cell, index, direction);
            painter->restore();
            return;
        }
        const QRect box = fieldBox(cell);
        const bool editing = m_view->isEditing(index);
        const QString message = index.data(RatesTableModel::MessageRole).toString();
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.surfaceContainerHighest);
        painter->drawPath(roundedRect(box, 8));
        if (editing || !message.isEmpty()) {
            painter->setPen(QPen(message.isEmpty() ? c.primary : c.error, 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(roundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), 8));
        }
        QFont label = theme.text.labelSmall.font();
        painter->setFont(label);
        painter->setPen(message.isEmpty() ? c.onSurfaceVariant : c.error);
        const QRect labelRect(box.left() + 10, box.top() + 3, box.width() - 20, 14);
        painter->drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                          index.data(RatesTableModel::LabelRole).toString());
        if (!editing) {
            painter->setFont(theme.text.bodyLarge.font());
            painter->setPen(c.onSurface);
            const QRect text = textRect(cell);
            painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                              elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), index.data(Qt::DisplayRole).toString(), text.width()));
        }
        if (!message.isEmpty()) {
            painter->setFont(theme.text.bodySmall.font());
            painter->setPen(c.error);
            const QRect below(box.left() + 4, box.bottom() + 2, box.width() - 8, cell.bottom() - box.bottom() - 2);
            painter->drawText(below, Qt::AlignTop | Qt::AlignLeading | Qt::TextSingleLine,
                              elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), message, below.width()));
        }
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("rateEditor"));
        editor->setFrame(false);
        editor->setAttribute(Qt::WA_MacShowFocusRect, false);
        editor->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;padding:0;}"));
        editor->setFont(RootScope::themeOf(m_view).text.bodyLarge.font());
        // Every keystroke reaches the model, so a save reads what is typed.
        connect(editor, &QLineEdit::textEdited, this, [this, editor] {
            emit const_cast<RatesDelegate*>(this)->commitData(editor);
        });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text)
            line->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(textRect(option.rect));
    }

private:
    void paintName(QPainter* painter, const Theme& theme, const QRect& cell, const QModelIndex& index,
                   Qt::LayoutDirection direction) const
    {
        const auto& c = theme.colors;
        const QRectF outer(cell);
        const QRectF badge = mirrored(QRectF(cell.left() + 8, cell.center().y() - 15, 30, 30), outer, direction);
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.primaryContainer);
        painter->drawEllipse(badge);
        painter->setPen(c.onPrimaryContainer);
        painter->setFont(theme.text.labelMedium.withWeight(600).font());
        painter->drawText(badge, Qt::AlignCenter, index.data(RatesTableModel::CodeRole).toString());
        const QRectF nameRect = mirrored(QRectF(cell.left() + 46, cell.top(), cell.width() - 52, cell.height()), outer,
                                         direction);
        QFont font = theme.text.bodyMedium.withWeight(500).font();
        const QString name = index.data(Qt::DisplayRole).toString();
        // Shrunk to fit before eliding.
        for (int step = 0; step < 3 && QFontMetrics(font).horizontalAdvance(name) > nameRect.width(); ++step)
            font = withScaledSize(font, 0.9);
        painter->setFont(font);
        painter->setPen(c.onSurface);
        painter->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                          elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), name, int(nameRect.width())));
    }

    RatesTableView* m_view;
};

}  // namespace

RatesTableModel::RatesTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int RatesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_narrow ? 2 * kWilayaCount : kWilayaCount);
}

int RatesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_narrow ? 2 : 3);
}

std::optional<std::pair<int, int>> RatesTableModel::fieldOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() == 0)
        return std::nullopt;
    if (m_narrow)
        return std::pair{index.row() / 2, index.row() % 2};
    return std::pair{index.row(), index.column() - 1};
}

QModelIndex RatesTableModel::indexOf(int wilaya, int column) const
{
    return m_narrow ? index(2 * wilaya + column, 1) : index(wilaya, column + 1);
}

std::optional<QString> RatesTableModel::messageAt(int wilaya, int column) const
{
    const QString& text = m_texts[std::size_t(wilaya)][std::size_t(column)];
    if (m_touched[std::size_t(wilaya)][std::size_t(column)] && !isRateText(text))
        return m_numeric;
    return cellError(m_serverError, m_prefix, wilaya, column);
}

QVariant RatesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int wilaya = m_narrow ? index.row() / 2 : index.row();
    if (role == ShadedRole)
        return wilaya % 2 == 1;
    const auto field = fieldOf(index);
    if (!field) {
        if (role == Qt::DisplayRole)
            return m_names.value(wilaya);
        if (role == CodeRole)
            return QStringLiteral("%1").arg(wilaya + 1, 2, 10, QLatin1Char('0'));
        return {};
    }
    const auto [row, column] = *field;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_texts[std::size_t(row)][std::size_t(column)];
    case MessageRole:
        return messageAt(row, column).value_or(QString());
    case LabelRole:
        return column == kDeskColumn ? m_deskLabel : m_homeLabel;
    case Qt::AccessibleTextRole:
        return m_names.value(row) + u' ' + (column == kDeskColumn ? m_deskLabel : m_homeLabel);
    default:
        return {};
    }
}

bool RatesTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto field = fieldOf(index);
    if (role != Qt::EditRole || !field)
        return false;
    setText(field->first, field->second, value.toString());
    return true;
}

Qt::ItemFlags RatesTableModel::flags(const QModelIndex& index) const
{
    // Name cells take no focus, so Tab walks the fields only.
    if (!fieldOf(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void RatesTableModel::setText(int wilaya, int column, const QString& text)
{
    auto& cell = m_texts[std::size_t(wilaya)][std::size_t(column)];
    bool& touched = m_touched[std::size_t(wilaya)][std::size_t(column)];
    if (cell == text && touched)
        return;
    cell = text;
    touched = true;
    const QModelIndex at = indexOf(wilaya, column);
    emit dataChanged(at, at);
}

void RatesTableModel::takeStored(const RateTexts& loaded, const RateTexts& stored)
{
    const RateTexts merged = mergedRates(loaded, m_texts, stored);
    // Every keystroke is in the model already: a field being typed in differs from what was loaded.
    for (int wilaya = 0; wilaya < int(merged.size()); ++wilaya)
        for (int column = 0; column < 2; ++column) {
            const QString& text = merged[std::size_t(wilaya)][std::size_t(column)];
            if (text != m_texts[std::size_t(wilaya)][std::size_t(column)])
                setText(wilaya, column, text);
        }
}

void RatesTableModel::setTexts(RateTexts texts, bool touched)
{
    texts.resize(kWilayaCount);
    m_texts = std::move(texts);
    for (auto& row : m_touched)
        row = {touched, touched};
    refreshAll();
}

void RatesTableModel::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    beginResetModel();
    m_narrow = narrow;
    endResetModel();
}

void RatesTableModel::setServerError(std::optional<SelvoValidationException> error)
{
    m_serverError = std::move(error);
    refreshAll();
}

void RatesTableModel::setLabels(QStringList names, QString numericMessage, QString deskLabel, QString homeLabel)
{
    m_names = std::move(names);
    m_numeric = std::move(numericMessage);
    m_deskLabel = std::move(deskLabel);
    m_homeLabel = std::move(homeLabel);
    refreshAll();
}

void RatesTableModel::refreshAll()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

RatesTableView::RatesTableView(RatesTableModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setObjectName(QStringLiteral("ratesTable"));
    setModel(model);
    setItemDelegate(new RatesDelegate(this));
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    viewport()->setAutoFillBackground(false);
    connect(model, &QAbstractItemModel::modelReset, this, &RatesTableView::applyLayout);
    applyLayout();
}

void RatesTableView::applyLayout()
{
    clearSpans();
    const bool narrow = m_model->isNarrow();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(narrow ? kNarrowRowHeight : kWideRowHeight);
    if (narrow)
        for (int w = 0; w < kWilayaCount; ++w)
            setSpan(2 * w, 0, 2, 1);
    const int width = viewport()->width();
    if (narrow) {
        setColumnWidth(0, width * 45 / 100);
        setColumnWidth(1, width - width * 45 / 100);
    } else {
        setColumnWidth(0, width * 40 / 100);
        setColumnWidth(1, width * 30 / 100);
        setColumnWidth(2, width - width * 40 / 100 - width * 30 / 100);
    }
}

void RatesTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyLayout();
}

StickyHeaderDelegate::StickyHeaderDelegate(QWidget* child, int height, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stickyHeader"));
    setFixedHeight(height);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->addWidget(child);
}

void StickyHeaderDelegate::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    update();
}

void StickyHeaderDelegate::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.fillRect(rect(), theme.colors.surface);
    if (m_busy)
        painter.fillRect(QRect(0, height() - 2, width(), 2), theme.colors.primary);
    else
        painter.fillRect(QRect(0, height() - 1, width(), 1), theme.colors.outlineVariant);
}

}  // namespace selvo::ui
