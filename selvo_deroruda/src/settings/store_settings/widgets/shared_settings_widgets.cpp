#include "selvo_deroruda/src/settings/store_settings/widgets/shared_settings_widgets.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QFontMetricsF>
#include <QAbstractListModel>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

constexpr int kBadgeSize = 44;
constexpr int kRowHeight = 68;
constexpr int kRowGap = 8;

const i18n::TranslationsAppGeneralAr& generalTexts(const QObject* object)
{
    return RootScope::translationsOf(object).app().general();
}

// The icon in a filled circle tinted with `color`.
class IconCircle final : public QWidget {
public:
    IconCircle(Glyph glyph, std::function<QColor(const Theme&)> color, int size, QWidget* parent)
        : QWidget(parent), m_glyph(std::move(glyph)), m_color(std::move(color))
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor color = m_color(RootScope::themeOf(this));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(color, 0.12));
        p.drawEllipse(rect());
        const double inset = width() / 4.0;
        paintGlyph(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_glyph, color, width() / 2.0);
    }

private:
    Glyph m_glyph;
    std::function<QColor(const Theme&)> m_color;
};

QLabel* centredMessage(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

}  // namespace

// ---- SettingsAddButton --------------------------------------------------

SettingsAddButton::SettingsAddButton(QString label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("settingsAddButton"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_label);
}

void SettingsAddButton::setLabel(const QString& label)
{
    m_label = label;
    setAccessibleName(label);
    update();
}

void SettingsAddButton::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
}

QSize SettingsAddButton::sizeHint() const
{
    return {240, kBadgeSize + 24};
}

void SettingsAddButton::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = rect();
    if (m_hovered || showsFocusMark(this))
        p.fillPath(roundedRect(outer.adjusted(2, 2, -2, -2), 12), withOpacity(theme.colors.primary, 0.06));
    const QRectF inner = outer.adjusted(16, 0, -16, 0);
    const QRectF badgeLtr(inner.left(), outer.center().y() - kBadgeSize / 2.0, kBadgeSize, kBadgeSize);
    const QRectF badge = mirrored(badgeLtr, inner, layoutDirection());
    p.fillPath(roundedRect(badge, 12), withOpacity(theme.colors.primary, 0.12));
    paintGlyph(p, badge.adjusted(10, 10, -10, -10), icons::rounded("add"), theme.colors.primary, 24);
    const QRectF textLtr(badgeLtr.right() + 16, outer.top(), inner.right() - badgeLtr.right() - 16, outer.height());
    const QRectF text = mirrored(textLtr, inner, layoutDirection());
    QFont font = theme.text.titleSmall.font();
    font.setWeight(QFont::Medium);
    p.setFont(font);
    p.setPen(theme.colors.primary);
    const int align = (isRtl(this) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    p.drawText(text, align, elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), m_label, int(text.width())));
}

void SettingsAddButton::run()
{
    if (m_onTap) {
        auto action = m_onTap;  // the action may replace this button
        action();
    }
}

void SettingsAddButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        run();
}

void SettingsAddButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        run();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SettingsAddButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void SettingsAddButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

// ---- SettingsEmptyState -------------------------------------------------

SettingsEmptyState::SettingsEmptyState(const Glyph& icon, const QString& message, const QString& actionLabel,
                                       std::function<void()> action, QWidget* parent,
                                       std::optional<Glyph> actionIcon)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsEmptyState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(16);
    column->addWidget(new IconCircle(icon, [](const Theme& t) { return t.colors.primary; }, 64, this), 0,
                      Qt::AlignHCenter);
    auto* text = centredMessage(message, this);
    text->setObjectName(QStringLiteral("settingsEmptyMessage"));
    setTextColor(text, RootScope::themeOf(this).colors.onSurfaceVariant);
    column->addWidget(text);
    if (!actionLabel.isEmpty() && action) {
        m_button = new QPushButton(actionLabel, this);
        m_button->setObjectName(QStringLiteral("settingsEmptyAction"));
        m_button->setProperty("variant", QStringLiteral("filled"));
        m_button->setIcon(
            glyphIcon(actionIcon.value_or(icons::rounded("add")), RootScope::themeOf(this).colors.onPrimary, 20));
        m_button->setMinimumHeight(40);
        connect(m_button, &QPushButton::clicked, this, std::move(action));
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
}

void SettingsEmptyState::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath box = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16);
    p.fillPath(box, theme.colors.surfaceContainerLow);
    p.setPen(QPen(theme.colors.outlineVariant, 1));
    p.drawPath(box);
}

// ---- SettingsErrorState -------------------------------------------------

SettingsErrorState::SettingsErrorState(Wording message, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsErrorState"));
    const Theme& theme = RootScope::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(16);
    column->addWidget(new IconCircle(icons::errorOutline(), [](const Theme& t) { return t.colors.error; }, 64, this),
                      0, Qt::AlignHCenter);
    auto* text = centredMessage(QString(), this);
    text->setObjectName(QStringLiteral("settingsErrorMessage"));
    showWording(text, std::move(message), this);
    setTextColor(text, theme.colors.onErrorContainer);
    column->addWidget(text);
    m_retry = new QPushButton(generalTexts(this).retry(), this);
    m_retry->setObjectName(QStringLiteral("settingsRetry"));
    m_retry->setProperty("variant", QStringLiteral("filled"));
    m_retry->setIcon(glyphIcon(icons::rounded("refresh"), theme.colors.onPrimary, 20));
    m_retry->setMinimumHeight(40);
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
}

void SettingsErrorState::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(rect(), 16), RootScope::themeOf(this).colors.errorContainer);
}

void SettingsErrorState::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_retry->setText(generalTexts(this).retry());
}

// ---- Pick list ----------------------------------------------------------

std::vector<int> filterSearchTexts(const std::vector<QString>& texts, const QString& query)
{
    std::vector<int> kept;
    kept.reserve(texts.size());
    const QString needle = query.toLower();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (needle.isEmpty() || texts[i].toLower().contains(needle))
            kept.push_back(int(i));
    return kept;
}

class PickRowsModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void reset(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    [[nodiscard]] QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_rows = 0;
};

namespace {

// One candidate as a card: badge, title over subtitle, and the "Add" pill.
class PickRowDelegate final : public QStyledItemDelegate {
public:
    PickRowDelegate(const std::vector<SettingsPickRow>* rows, const std::vector<int>* shown, QWidget* view)
        : QStyledItemDelegate(view), m_rows(rows), m_shown(shown), m_view(view)
    {
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {240, kRowHeight + kRowGap};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const SettingsPickRow& row = (*m_rows)[std::size_t((*m_shown)[std::size_t(index.row())])];
        const Theme& theme = RootScope::themeOf(m_view);
        const Qt::LayoutDirection direction = option.direction;
        const int align =
            (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(0, 0, 0, -kRowGap);
        const QPainterPath frame = roundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 14);
        painter->fillPath(frame, (option.state & QStyle::State_MouseOver) ? theme.colors.surfaceContainerHigh
                                                                          : theme.colors.surfaceContainerLow);
        painter->setPen(QPen(theme.colors.outlineVariant, 1));
        painter->drawPath(frame);
        const QRectF inner = card.adjusted(12, 0, -12, 0);

        const QRectF badgeLtr(inner.left(), card.center().y() - kBadgeSize / 2.0, kBadgeSize, kBadgeSize);
        const QRectF badge = mirrored(badgeLtr, inner, direction);
        painter->fillPath(roundedRect(badge, 12), theme.colors.primaryContainer);
        QFont badgeFont = row.flagBadge ? flagFont(22) : theme.text.labelLarge.font();
        if (!row.flagBadge) {
            badgeFont.setWeight(QFont::Bold);
            badgeFont.setPixelSize(row.badge.size() > 3 ? 11 : 14);
        }
        painter->setFont(badgeFont);
        painter->setPen(theme.colors.onPrimaryContainer);
        painter->drawText(badge, Qt::AlignCenter,
                          elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), row.badge, int(badge.width()) - 4));

        const QString add = RootScope::translationsOf(m_view).app().general().add();
        QFont addFont = theme.text.labelLarge.font();
        const double addWidth = QFontMetricsF(addFont).horizontalAdvance(add) + 18 + 6 + 24;
        const QRectF pillLtr(inner.right() - addWidth, card.center().y() - 16, addWidth, 32);
        const QRectF pill = mirrored(pillLtr, inner, direction);
        painter->fillPath(roundedRect(pill, 16), theme.colors.primary);
        const QRectF plusLtr(pillLtr.left() + 12, pillLtr.center().y() - 9, 18, 18);
        paintGlyph(*painter, mirrored(plusLtr, inner, direction), icons::rounded("add"), theme.colors.onPrimary, 18);
        const QRectF addTextLtr(plusLtr.right() + 6, pillLtr.top(), pillLtr.right() - 12 - plusLtr.right() - 6,
                                pillLtr.height());
        painter->setFont(addFont);
        painter->setPen(theme.colors.onPrimary);
        painter->drawText(mirrored(addTextLtr, inner, direction), Qt::AlignCenter, add);

        const QRectF textLtr(badgeLtr.right() + 12, card.top() + 10, pillLtr.left() - 12 - badgeLtr.right() - 12,
                             card.height() - 20);
        const QRectF text = mirrored(textLtr, inner, direction);
        QFont title = theme.text.titleSmall.font();
        title.setWeight(QFont::DemiBold);
        const QRectF titleBox(text.left(), text.top(), text.width(), text.height() / 2);
        const QRectF subtitleBox(text.left(), text.center().y(), text.width(), text.height() / 2);
        painter->setFont(title);
        painter->setPen(theme.colors.onSurface);
        painter->drawText(titleBox, align, elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), row.title, int(text.width())));
        painter->setFont(theme.text.bodySmall.font());
        painter->setPen(theme.colors.onSurfaceVariant);
        painter->drawText(subtitleBox, align,
                          elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), row.subtitle, int(text.width())));
        painter->restore();
    }

private:
    const std::vector<SettingsPickRow>* m_rows;
    const std::vector<int>* m_shown;
    QWidget* m_view;
};

}  // namespace

SettingsSearchableListContent::SettingsSearchableListContent(Wording title, std::vector<QString> searchTexts,
                                                             std::vector<SettingsPickRow> rows, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_searchTexts(std::move(searchTexts)), m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("settingsSearchableList"));
    m_searchTexts.resize(m_rows.size());
    const Theme& theme = RootScope::themeOf(this);
    const auto& general = generalTexts(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_heading = new QLabel(m_title.in(RootScope::translationsOf(this)), this);
    m_heading->setObjectName(QStringLiteral("settingsSearchableTitle"));
    m_heading->setTextFormat(Qt::PlainText);
    QFont headingFont = theme.text.titleLarge.font();
    headingFont.setWeight(QFont::Bold);
    m_heading->setFont(headingFont);
    column->addWidget(m_heading);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("settingsSearchField"));
    setFieldKind(m_search, FieldKind::finder);
    m_search->setPlaceholderText(general.search());
    m_search->setFixedHeight(44);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 22px; padding: 0 12px;"
                                           " background: %1; }")
                                .arg(theme.colors.surfaceContainerHighest.name()));
    m_search->addAction(glyphIcon(icons::rounded("search"), theme.colors.onSurfaceVariant, 20),
                        QLineEdit::LeadingPosition);
    column->addWidget(m_search);

    m_stack = new QStackedWidget(this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("settingsSearchableRows"));
    m_model = new PickRowsModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PickRowDelegate(&m_rows, &m_shown, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    m_list->setCursor(Qt::PointingHandCursor);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    m_stack->addWidget(m_list);

    auto* none = new QWidget(m_stack);
    auto* noneColumn = new QVBoxLayout(none);
    noneColumn->addStretch(1);
    noneColumn->addWidget(
        new IconCircle(icons::rounded("search_off"), [](const Theme& t) { return t.colors.onSurfaceVariant; }, 64, none),
        0, Qt::AlignHCenter);
    auto* noneText = centredMessage(general.noResultsFound(), none);
    noneText->setObjectName(QStringLiteral("settingsNoResults"));
    setTextColor(noneText, theme.colors.onSurfaceVariant);
    noneColumn->addWidget(noneText);
    noneColumn->addStretch(2);
    m_stack->addWidget(none);
    column->addWidget(m_stack, 1);

    connect(m_search, &QLineEdit::textChanged, this, &SettingsSearchableListContent::refilter);
    // Enter picks the first candidate left.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_shown.empty())
            choose(0);
    });
    setFocusProxy(m_search);
    refilter();
}

void SettingsSearchableListContent::refilter()
{
    m_shown = filterSearchTexts(m_searchTexts, m_search->text());
    m_model->reset(int(m_shown.size()));
    m_stack->setCurrentIndex(m_shown.empty() ? 1 : 0);
}

void SettingsSearchableListContent::retranslate()
{
    const auto& general = generalTexts(this);
    m_heading->setText(m_title.in(RootScope::translationsOf(this)));
    m_search->setPlaceholderText(general.search());
    if (auto* none = findChild<QLabel*>(QStringLiteral("settingsNoResults")))
        none->setText(general.noResultsFound());
}

void SettingsSearchableListContent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

bool SettingsSearchableListContent::showsNoResults() const
{
    return m_stack->currentIndex() == 1;
}

void SettingsSearchableListContent::choose(int row)
{
    if (row < 0 || std::size_t(row) >= m_shown.size())
        return;
    const int position = m_shown[std::size_t(row)];
    emit chosen(position);
    if (Route* route = Route::of(this))
        route->close(position);
}

QRect SettingsSearchableListContent::rowRect(int row) const
{
    return m_list->visualRect(m_model->index(row, 0));
}

QCoro::Task<std::optional<int>> showSettingsSearchableListPanelAt(QWidget* context, Wording title,
                                                                 std::vector<QString> searchTexts,
                                                                 std::vector<SettingsPickRow> rows)
{
    auto* content = new SettingsSearchableListContent(std::move(title), std::move(searchTexts), std::move(rows));
    content->setMinimumHeight(420);
    auto* panel = new StandardPanelContent(content, {.mode = PanelMode::automatic, .showCloseButton = true});
    Route* route = openPanel(context, panel, {.mode = PanelMode::automatic});
    content->retranslate();
    content->setFocus();
    co_return co_await route->result<int>();
}

}  // namespace selvo::ui::store_settings
