#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

#include <optional>

namespace selvo::ui {

DisabledBox::DisabledBox(QWidget* child, bool enabled, QWidget* parent)
    : QWidget(parent), m_child(child), m_childFocus(child->focusPolicy())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_enabled = !enabled;
    setBoxEnabled(enabled);
}

void DisabledBox::setBoxEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        m_child->setGraphicsEffect(nullptr);
    } else {
        auto* effect = new QGraphicsOpacityEffect(m_child);
        effect->setOpacity(0.2);
        m_child->setGraphicsEffect(effect);
    }
    // Input is ignored, not refused: the widgets look as usual under the veil.
    m_child->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    for (QWidget* w : m_child->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    // No focus while veiled; enabled, its own policy again (a container, such as a form's steps, takes none).
    m_child->setFocusPolicy(enabled ? m_childFocus : Qt::NoFocus);
}

CircularProgress::CircularProgress(QWidget* parent)
    : QWidget(parent), m_frames(this, [this] { update(); }, SeenFrames::Options{})
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frames.start();
}

void CircularProgress::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 4;
    const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
    p.setPen(QPen(RootScope::themeOf(this).colors.primary, 2, Qt::SolidLine, Qt::RoundCap));
    const double angle = std::fmod(double(m_frames.elapsed().count()) * 6 / 16, 360);  // 6° a frame
    p.drawArc(r, int(-angle * 16), 270 * 16);
}

LoadingBox::LoadingBox(QWidget* child, bool loading, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box = new DisabledBox(child, true);
    layout->addWidget(m_box);
    m_spinner = new CircularProgress(this);
    m_spinner->setObjectName(QStringLiteral("loadingBoxIndicator"));
    m_spinner->hide();
    setLoading(loading);
}

void LoadingBox::setLoading(bool loading)
{
    m_loading = loading;
    m_box->setBoxEnabled(!loading);
    m_spinner->setVisible(loading);
    m_spinner->raise();
}

void LoadingBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_spinner->setGeometry(QRect(width() / 2 - 12, height() / 2 - 12, 24, 24));
}

TextPlaceholder::TextPlaceholder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("textPlaceholder"));
    rebuild();
}

void TextPlaceholder::rebuild()
{
    if (!m_animation) {
        m_animation = new Animation(RootScope::clockOf(this), milliseconds(200), Curve::linear, this);
        connect(m_animation, &Animation::changed, this, qOverload<>(&QWidget::update));
        m_to = std::uniform_real_distribution<double>(45, 90)(m_random);
        m_from = m_to;
        m_animation->setRaw(1);
        return;
    }
    m_from = barWidth();
    m_to = std::uniform_real_distribution<double>(45, 90)(m_random);
    m_animation->setRaw(0);
    m_animation->forward();
}

double TextPlaceholder::barWidth() const
{
    return m_from + (m_to - m_from) * (m_animation ? m_animation->value() : 1);
}

void TextPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, (height() - 14) / 2.0, barWidth(), 14);
    p.fillPath(roundedRect(mirrored(bar, rect(), layoutDirection()), 8), QColor(158, 158, 158, 51));
}

StartLabel::StartLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    align();
}

void StartLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        align();
}

void StartLabel::align()
{
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(side | Qt::AlignAbsolute | (alignment() & Qt::AlignVertical_Mask));
}

namespace {

class LeadingIconPlacer final : public QObject {
public:
    LeadingIconPlacer(QLineEdit* edit, QAction* action) : QObject(edit), m_edit(edit), m_action(action) { place(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && (event->type() == QEvent::Show || event->type() == QEvent::LanguageChange
                                  || event->type() == QEvent::ParentChange || event->type() == QEvent::LayoutDirectionChange))
            place();
        return QObject::eventFilter(watched, event);
    }

    void place()
    {
        const QWidget* around = m_edit->parentWidget();
        const bool viewRtl = around ? around->isRightToLeft() : QApplication::isRightToLeft();
        const auto position = viewRtl == m_edit->isRightToLeft() ? QLineEdit::LeadingPosition : QLineEdit::TrailingPosition;
        if (m_placed && *m_placed == position)
            return;
        if (m_placed)
            m_edit->removeAction(m_action);
        m_edit->addAction(m_action, position);
        m_placed = position;
    }

private:
    QLineEdit* m_edit;
    QAction* m_action;
    std::optional<QLineEdit::ActionPosition> m_placed;
};

}  // namespace

QAction* addLeadingIcon(QLineEdit* edit, const QIcon& icon)
{
    auto* action = new QAction(icon, QString(), edit);
    edit->installEventFilter(new LeadingIconPlacer(edit, action));
    return action;
}

}  // namespace selvo::ui
