#include "selvo_deroruda/src/catalogue/product_modifiers/ai_composer.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

Glyph attachmentGlyph(AttachmentKind kind)
{
    switch (kind) {
    case AttachmentKind::image: return icons::rounded("image");
    case AttachmentKind::store: return icons::rounded("storefront");
    case AttachmentKind::product: return icons::rounded("inventory_2");
    case AttachmentKind::url: return icons::rounded("link");
    case AttachmentKind::audio: return icons::rounded("mic");
    }
    return icons::rounded("attach_file");
}

QString attachmentName(const Attachment& attachment)
{
    if (attachment.label && !attachment.label->empty())
        return QString::fromStdString(*attachment.label);
    const QString value = QString::fromStdString(attachment.value);
    return value.section(u'/', -1).left(24);
}

}  // namespace

void paintBusyArc(QPainter& painter, const QRectF& rect, const QColor& color, int startDegrees)
{
    QPen pen(color, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(rect.adjusted(2, 2, -2, -2), -startDegrees * 16, 270 * 16);
}

AiComposer::AiComposer(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    const Theme& theme = RootScope::themeOf(parent ? parent : this);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("selvo--ui--AiComposer { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(theme.colors.surfaceContainerHighest.name(), theme.colors.outlineVariant.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("composerChips"));
    new FlowLayout(m_chips, 6, 6);
    column->addWidget(m_chips);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("composerText"));
    m_text->setMaximumHeight(140);
    m_text->setMinimumHeight(72);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setStyleSheet(QStringLiteral("background: transparent;"));
    connect(m_text, &QPlainTextEdit::textChanged, this, &AiComposer::textChanged);
    column->addWidget(m_text);
    auto* actions = m_actions = new QHBoxLayout;
    actions->setSpacing(6);
    m_leading = new QHBoxLayout;
    m_trailing = new QHBoxLayout;
    actions->addLayout(m_leading);
    actions->addStretch();
    actions->addLayout(m_trailing);
    actions->setAlignment(m_trailing, Qt::AlignTrailing);
    column->addLayout(actions);

    auto* recordButton = new QToolButton(this);
    m_record = recordButton;
    recordButton->setObjectName(QStringLiteral("composerRecord"));
    recordButton->setAutoRaise(true);
    recordButton->setIcon(glyphIcon(icons::rounded("mic"), theme.colors.primary, 20));
    connect(recordButton, &QToolButton::clicked, this, &AiComposer::record);
    m_leading->addWidget(recordButton);
    // The hint and the tips in the window's language, read again on a switch.
    showInLanguage(this, parent ? parent : this, [this](const i18n::Translations& t) {
        m_text->setPlaceholderText(m_options.hint.in(t));
        m_record->setToolTip(t.merchantStoreProductsCreateView().modifiers().holdToRecord());
        renderChips();
    });
}

// Texts are read again once the composer is in the window.
void AiComposer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const i18n::Translations& t = editorTexts(this);
    m_text->setPlaceholderText(m_options.hint.in(t));
    m_record->setToolTip(t.merchantStoreProductsCreateView().modifiers().holdToRecord());
    renderChips();
}

// The width `row` takes with its shown items side by side.
static int composerRowWidth(const QBoxLayout* row)
{
    int width = 0;
    int shown = 0;
    for (int i = 0; i < row->count(); ++i)
        if (QLayoutItem* item = row->itemAt(i); !item->isEmpty()) {
            width += item->sizeHint().width();
            ++shown;
        }
    return width + std::max(0, row->spacing()) * std::max(0, shown - 1);
}

// The actions in one row while they fit, else the trailing ones (Generate) under
// the leading ones, and those one under another when they do not fit side by side.
void AiComposer::arrangeActions()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const int trailing = composerRowWidth(m_trailing);
    const int wanted = composerRowWidth(m_leading) + std::max(0, m_actions->spacing()) + trailing;
    const QBoxLayout::Direction direction = wanted > room ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_actions->direction() != direction)
        m_actions->setDirection(direction);
    const QBoxLayout::Direction trailingDirection = trailing > room ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_trailing->direction() != trailingDirection)
        m_trailing->setDirection(trailingDirection);
}

// Arranged again when an action's size changes too (its text in another language).
bool AiComposer::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        arrangeActions();
    return handled;
}

void AiComposer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeActions();
}

QString AiComposer::text() const
{
    return m_text->toPlainText();
}

void AiComposer::setText(const QString& text)
{
    if (m_text->toPlainText() != text)
        m_text->setPlainText(text);
}

void AiComposer::setAttachments(std::vector<Attachment> attachments)
{
    m_attachments = std::move(attachments);
    renderChips();
}

void AiComposer::renderChips()
{
    // A chip may be the one whose click runs this: out of the layout now, deleted later.
    for (QWidget* chip : m_chips->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        m_chips->layout()->removeWidget(chip);
        chip->hide();
        chip->setObjectName(QString());
        chip->deleteLater();
    }
    const Theme& theme = RootScope::themeOf(this);
    const QString remove = editorTexts(this).merchantStoreProductsCreateView().modifiers().removeAttachment();
    for (std::size_t i = 0; i < m_attachments.size(); ++i) {
        auto* chip = new QPushButton(attachmentName(m_attachments[i]), m_chips);
        chip->setObjectName(QStringLiteral("attachmentChip"));
        chip->setProperty("variant", QStringLiteral("tonal"));
        chip->setIcon(glyphIcon(icons::rounded("close"), theme.colors.onSecondaryContainer, 14));
        chip->setToolTip(remove + u' ' + QString::fromStdString(m_attachments[i].value));
        chip->setFixedHeight(30);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            if (i >= m_attachments.size())
                return;
            m_attachments.erase(m_attachments.begin() + std::ptrdiff_t(i));
            renderChips();
            emit attachmentsChanged();
        });
        m_chips->layout()->addWidget(chip);
    }
    for (const Attachment& suggestion : m_options.suggestions) {
        if (std::find(m_attachments.begin(), m_attachments.end(), suggestion) != m_attachments.end())
            continue;
        auto* chip = new QPushButton(attachmentName(suggestion), m_chips);
        chip->setObjectName(QStringLiteral("attachmentSuggestion"));
        chip->setProperty("variant", QStringLiteral("outlined"));
        chip->setIcon(glyphIcon(attachmentGlyph(suggestion.kind), theme.colors.primary, 14));
        chip->setFixedHeight(30);
        connect(chip, &QPushButton::clicked, this, [this, suggestion] {
            m_attachments.push_back(suggestion);
            renderChips();
            emit attachmentsChanged();
        });
        m_chips->layout()->addWidget(chip);
    }
    m_chips->setVisible(!m_attachments.empty() || !m_options.suggestions.empty());
}

void AiComposer::record()
{
    if (!m_options.seams || !m_options.seams->record) {
        showInfoSnackBar(this, [](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().editor().notAvailableYet();
        });
        return;
    }
    // The recording panel sits over the record button.
    recordInto(this, m_record, m_options.seams->record);
}

// A coroutine of its own: its arguments live in its frame (a lambda's captures
// would go with the lambda when record() returns).
QCoro::Task<> AiComposer::recordInto(QPointer<AiComposer> self, QPointer<QWidget> anchor,
                                     std::function<QCoro::Task<std::vector<Attachment>>(QWidget*)> recorder)
{
    auto recording = recorder(anchor ? anchor.data() : self.data());
    std::vector<Attachment> recorded = co_await std::move(recording);
    if (!self || recorded.empty())
        co_return;
    for (Attachment& entry : recorded)
        self->m_attachments.push_back(std::move(entry));
    self->renderChips();
    emit self->attachmentsChanged();
}

ModelChoice::ModelChoice(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("modelChoiceBox"));
    row->addWidget(m_box);
    connect(m_box, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_setting && index >= 0 && std::size_t(index) < m_ids.size())
            emit chosen(QString::fromStdString(m_ids[std::size_t(index)]));
    });
    hide();
}

void ModelChoice::setModels(const std::vector<AIModel>& models, const std::optional<QString>& selected)
{
    std::vector<std::string> ids;
    for (const AIModel& model : models)
        ids.push_back(model.id);
    m_setting = true;
    if (ids != m_ids) {
        m_ids = ids;
        m_box->clear();
        for (const AIModel& model : models)
            m_box->addItem(QString::fromStdString(model.name.empty() ? model.id : model.name));
    }
    int index = 0;
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (selected && QString::fromStdString(m_ids[i]) == *selected)
            index = int(i);
    if (!m_ids.empty())
        m_box->setCurrentIndex(index);
    m_setting = false;
    setVisible(!m_ids.empty());
}

PriceLabelButton::PriceLabelButton(QWidget* parent) : QPushButton(parent)
{
    setProperty("variant", QStringLiteral("filled"));
    setMinimumHeight(36);
}

void PriceLabelButton::setLabel(const QString& label, std::optional<double> priceDzd)
{
    m_label = label;
    m_badge = priceDzd && *priceDzd > 0 ? dinarsText(*priceDzd, RootScope::translationsOf(this))
                                        : QString();
    setText(m_label);
    updateGeometry();
    update();
}

void PriceLabelButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    update();
}

QSize PriceLabelButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 24 + 20 + 6 + metrics.horizontalAdvance(m_label);
    if (!m_badge.isEmpty() && !m_busy)
        width += 8 + metrics.horizontalAdvance(m_badge) + 14;
    return {width, 36};
}

void PriceLabelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = RootScope::themeOf(this);
    QColor fill = theme.colors.primary;
    if (!isEnabled())
        fill.setAlphaF(0.5);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    painter.fillPath(frame, fill);
    const QFontMetrics metrics(font());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 12;
    const auto place = [&](int w) {
        const QRect r(rtl ? width() - x - w : x, 0, w, height());
        x += w;
        return r;
    };
    const QRect icon = place(20);
    if (m_busy)
        paintBusyArc(painter, QRectF(icon.x(), (height() - 20) / 2.0, 20, 20), theme.colors.onPrimary);
    else
        paintGlyph(painter, QRectF(icon.x(), (height() - 20) / 2.0, 20, 20), icons::rounded("auto_awesome"),
                   theme.colors.onPrimary, 18);
    x += 6;
    painter.setPen(theme.colors.onPrimary);
    painter.drawText(place(metrics.horizontalAdvance(m_label)), Qt::AlignCenter, m_label);
    if (m_badge.isEmpty() || m_busy)
        return;
    x += 8;
    const QRect badge = place(metrics.horizontalAdvance(m_badge) + 14);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(badge).adjusted(0, 7, 0, -7), 8, 8);
    QColor badgeFill = theme.colors.onPrimary;
    badgeFill.setAlphaF(0.22);
    painter.fillPath(pill, badgeFill);
    painter.drawText(badge, Qt::AlignCenter, m_badge);
}

BusyIconButton::BusyIconButton(Glyph glyph, QWidget* parent) : QPushButton(parent), m_glyph(glyph)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(32, 32);
}

void BusyIconButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    update();
}

void BusyIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = RootScope::themeOf(this);
    const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
    if (m_busy) {
        paintBusyArc(painter, box, theme.colors.primary);
        return;
    }
    paintGlyph(painter, box, m_glyph, theme.colors.primary, 20);
}

}  // namespace selvo::ui
