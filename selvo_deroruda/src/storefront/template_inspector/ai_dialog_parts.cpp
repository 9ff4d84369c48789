#include "selvo_deroruda/src/storefront/template_inspector/ai_dialog_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace selvo::ui {

ModeTab::ModeTab(QString label, QString glyph, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_glyph(std::move(glyph)), m_selected(selected), m_onTap(std::move(onTap))
{
    setProperty("ownFocusMark", true);  // the focus mark is painted here
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(32);
}

void ModeTab::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QSize ModeTab::sizeHint() const
{
    QFont font = RootScope::themeOf(this).text.labelMedium.withWeight(600).font();
    return {QFontMetrics(font).horizontalAdvance(m_label) + 16 + 6 + 24, 32};
}

void ModeTab::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_selected)
        p.fillPath(roundedRect(QRectF(rect()), height() / 2.0), theme.colors.primary);
    if (showsFocusMark(this))
        p.strokePath(roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0), QPen(theme.colors.outline));
    const QColor ink = m_selected ? theme.colors.onPrimary : theme.colors.onSurfaceVariant;
    QFont font = theme.text.labelMedium.withWeight(600).font();
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_label);
    const int contentWidth = 16 + 6 + textWidth;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int start = (width() - contentWidth) / 2;
    const QRect icon(rtl ? start + contentWidth - 16 : start, (height() - 16) / 2, 16, 16);
    glyphIcon(icons::rounded(m_glyph.toLatin1().constData()), ink, 16).paint(&p, icon);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRect(rtl ? start : start + 22, 0, textWidth + 1, height()), Qt::AlignVCenter, m_label);
}

void ModeTab::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}

void ModeTab::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

AiModeSwitch::AiModeSwitch(const QString& name, const QString& tabName, AICodeGenerationMode mode,
                           std::function<void(AICodeGenerationMode)> onSelect, QWidget* parent)
    : QWidget(parent), m_mode(mode)
{
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    const auto& texts = RootScope::translationsOf(parent).templateEditor().aiCode();
    const struct {
        AICodeGenerationMode mode;
        QString label;
        const char* glyph;
        const char* suffix;
    } tabs[] = {{AICodeGenerationMode::create, texts.modeCreate(), "auto_awesome", "Create"},
                {AICodeGenerationMode::edit, texts.modeEdit(), "edit", "Edit"}};
    for (const auto& t : tabs) {
        // The choice may rebuild the dialog around the tab: it is reported after the tap.
        auto* tab = new ModeTab(t.label, QString::fromLatin1(t.glyph), t.mode == mode,
                                [this, onSelect, m = t.mode] {
                                    QMetaObject::invokeMethod(
                                        QCoreApplication::instance(),
                                        [guard = QPointer<AiModeSwitch>(this), onSelect, m] {
                                            if (guard && onSelect)
                                                onSelect(m);
                                        },
                                        Qt::QueuedConnection);
                                },
                                this);
        tab->setObjectName(tabName + QString::fromLatin1(t.suffix));
        row->addWidget(tab);
    }
}

void AiModeSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(QRectF(rect()), height() / 2.0), RootScope::themeOf(this).colors.surfaceContainerHighest);
}

void fitButtonToContents(QPushButton* button)
{
    QLayout* inside = button->layout();
    if (!inside)
        return;
    int width = inside->contentsMargins().left() + inside->contentsMargins().right();
    for (int i = 0; i < inside->count(); ++i) {
        QWidget* w = inside->itemAt(i)->widget();
        if (!w)
            continue;
        w->ensurePolished();
        // A widget of a fixed size (the icon) has no size hint of its own.
        int part = std::max(w->sizeHint().width(), w->minimumWidth());
        if (auto* priced = qobject_cast<AiGenerateLabelWithPrice*>(w)) {
            auto* text = priced->findChild<QLabel*>(QStringLiteral("aiGenerateLabelText"));
            text->ensurePolished();
            part = text->fontMetrics().horizontalAdvance(text->text()) + 2;
            if (auto* badge = priced->findChild<AiPriceBadge*>(); badge && !badge->isHidden())
                part += 8 + badge->sizeHint().width();
        } else if (auto* text = qobject_cast<QLabel*>(w)) {
            part = std::max(part, text->fontMetrics().horizontalAdvance(text->text()) + 2);
        }
        width += part + (i > 0 ? inside->spacing() : 0);
    }
    button->setFixedWidth(width + 12);
}

}  // namespace selvo::ui
