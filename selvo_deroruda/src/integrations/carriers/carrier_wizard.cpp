#include "selvo_deroruda/src/integrations/carriers/carrier_wizard.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcCarrierSetup, "selvo.carriers")

namespace selvo::ui::integrations {

namespace {

constexpr milliseconds kStepChange(280);
constexpr Curve kEaseInCubic(0.32, 0, 0.67, 0);
const char* const kKeepProperty = "carrierWizardKeep";

}  // namespace

// Three equal segments: done and current in the primary colour, later ones in
// the outline at 20 %; the current one 5 high, the others 4. Moves over 280 ms.
class CarrierWizardFrame::Progress final : public QWidget {
public:
    explicit Progress(QWidget* parent) : QWidget(parent) { setFixedHeight(5); }

    void moveTo(int index, int count)
    {
        if (index == m_index && count == m_count)
            return;
        m_from = m_index;
        m_index = index;
        m_count = count;
        if (!m_animation && isVisible()) {
            m_animation = new Animation(RootScope::clockOf(this), kStepChange, Curve::easeInOut, this);
            connect(m_animation, &Animation::changed, this, qOverload<>(&QWidget::update));
        }
        if (m_animation && m_from >= 0) {
            m_animation->setRaw(0);
            m_animation->forward();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = m_animation && m_from >= 0 ? m_animation->value() : 1.0;
        const double gap = 6;
        const double width = (this->width() - gap * (m_count - 1)) / m_count;
        for (int i = 0; i < m_count; ++i) {
            const auto look = [&](int current) {
                const bool reached = i <= current;
                return std::pair{reached ? c.primary : withOpacity(c.outline, 0.2), i == current ? 5.0 : 4.0};
            };
            const auto [toColor, toHeight] = look(m_index);
            const auto [fromColor, fromHeight] = look(m_from < 0 ? m_index : m_from);
            const QColor color = lerp(fromColor, toColor, t);
            const double height = fromHeight + (toHeight - fromHeight) * t;
            const double x = isRightToLeft() ? this->width() - (i + 1) * width - i * gap : i * (width + gap);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(x, (5 - height) / 2, width, height), height / 2, height / 2);
        }
    }

private:
    int m_index = 0;
    int m_from = -1;
    int m_count = 3;
    Animation* m_animation = nullptr;
};

// Paints the step that was left sliding out one width and fading, and the new
// one sliding in from the other side; lets input through to the new body.
class CarrierWizardFrame::Slide final : public QWidget {
public:
    Slide(QPixmap leaving, QPixmap entering, int direction, Animation* animation, QWidget* parent)
        : QWidget(parent), m_leaving(std::move(leaving)), m_entering(std::move(entering)), m_direction(direction),
          m_animation(animation)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(animation, &Animation::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double raw = m_animation->raw();
        const double width = this->width();
        const double out = kEaseInCubic(raw);
        const double in = Curve::easeOutCubic(raw);
        QPainter p(this);
        p.fillRect(rect(), RootScope::themeOf(this).colors.surface);
        p.setOpacity(1.0 - out);
        p.drawPixmap(QPointF(-m_direction * width * out, 0), m_leaving);
        p.setOpacity(in);
        p.drawPixmap(QPointF(m_direction * width * (1.0 - in), 0), m_entering);
    }

private:
    QPixmap m_leaving;
    QPixmap m_entering;
    int m_direction;
    Animation* m_animation;
};

CarrierWizardFrame::CarrierWizardFrame(const QString& name, QWidget* parent) : QWidget(parent), m_name(name)
{
    setObjectName(name);
    const Theme& theme = RootScope::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    m_badge = new QWidget;
    m_badge->setFixedSize(48, 48);
    m_badge->setLayout(new QHBoxLayout);
    m_badge->layout()->setContentsMargins(11, 11, 11, 11);
    head->addWidget(m_badge, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel;
    m_title->setObjectName(name + QStringLiteral("Title"));
    m_title->setFont(theme.text.titleLarge.withWeight(700).font());
    m_title->setWordWrap(true);
    m_subtitle = new QLabel;
    m_subtitle->setObjectName(name + QStringLiteral("Subtitle"));
    m_subtitle->setFont(theme.text.bodyMedium.font());
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    head->addLayout(texts, 1);
    m_pill = new QLabel;
    m_pill->setObjectName(name + QStringLiteral("Step"));
    m_pill->setAlignment(Qt::AlignCenter);
    head->addWidget(m_pill, 0, Qt::AlignTop);
    column->addLayout(head);
    m_progress = new Progress(this);
    column->addWidget(m_progress);

    m_holder = new QWidget;
    m_holderLayout = new QVBoxLayout(m_holder);
    m_holderLayout->setContentsMargins(0, 4, 0, 4);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_holder);
    column->addWidget(m_scroll, 1);

    auto* footer = new SelvoCard({.radius = 100, .blur = 10.0});
    footer->setObjectName(name + QStringLiteral("Footer"));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 6, 10, 6);
    m_leading = new QPushButton;
    m_leading->setObjectName(name + QStringLiteral("Back"));
    m_leading->setProperty("variant", QStringLiteral("text"));
    m_main = new BusyButton(QString(), icons::rounded("arrow_forward"));
    m_main->setObjectName(name + QStringLiteral("Main"));
    m_main->setProperty("variant", QStringLiteral("filled"));
    m_main->setMinimumHeight(40);
    bar->addWidget(m_leading);
    bar->addStretch(1);
    bar->addWidget(m_main);
    footer->contentLayout()->addLayout(bar);
    column->addWidget(footer);
    connect(m_leading, &QPushButton::clicked, this, &CarrierWizardFrame::leadingPressed);
    connect(m_main, &QPushButton::clicked, this, &CarrierWizardFrame::mainPressed);
    m_slideAnimation = nullptr;
    m_edits = new TypedFieldEdits(this);
    askBeforeLeavingEdits(this, [this] { return hasEdits(); });
}

bool CarrierWizardFrame::hasEdits() const
{
    return m_edits->any();
}

void CarrierWizardFrame::setHead(const WizardStepHead& head, int index, int count)
{
    delete m_badge->layout()->takeAt(0);
    qDeleteAll(m_badge->findChildren<GlyphView*>(Qt::FindDirectChildrenOnly));
    m_badge->layout()->addWidget(new GlyphView(head.icon, head.color, 26));
    const QColor strong = withOpacity(head.color, 0.15);
    const QColor light = withOpacity(head.color, 0.05);
    m_badge->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2);"
                                          " border-radius: 24px;")
                               .arg(strong.name(QColor::HexArgb), light.name(QColor::HexArgb)));
    const Theme& theme = RootScope::themeOf(this);
    m_title->setFont(theme.text.titleLarge.withWeight(700).font());
    m_subtitle->setFont(theme.text.bodyMedium.font());
    m_pill->setFont(theme.text.labelMedium.withWeight(600).font());
    m_pill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 2px 10px; }")
                              .arg(withOpacity(theme.colors.primary, 0.12).name(QColor::HexArgb), theme.colors.primary.name()));
    m_title->setText(head.title);
    m_subtitle->setText(head.subtitle);
    m_pill->setText(QStringLiteral("%1/%2").arg(index + 1).arg(count));
    m_progress->moveTo(index, count);
    if (index != m_index)
        m_newStep = true;
    m_index = index;
}

void CarrierWizardFrame::keep(QWidget* field)
{
    field->setProperty(kKeepProperty, true);
}

void CarrierWizardFrame::setBody(QWidget* body, int direction)
{
    QPixmap leaving;
    const bool slide = direction != 0 && m_body && isVisible();
    if (slide)
        leaving = m_scroll->viewport()->grab();
    if (m_body) {
        for (QWidget* kept : m_body->findChildren<QWidget*>()) {
            if (kept->property(kKeepProperty).toBool()) {
                kept->hide();
                kept->setParent(this);
            }
        }
        // Often replaced from inside itself (a tile's tap): retired, so its names go at once
        // and the focus goes to the new control of the same name.
        retireWidget(m_body);
    }
    const bool first = !m_body;
    m_body = body;
    m_holderLayout->addWidget(body);
    body->show();
    m_edits->watch(this);  // the kept fields too, from the first step on
    for (QWidget* kept : body->findChildren<QWidget*>())
        if (kept->property(kKeepProperty).toBool())
            kept->show();
    m_scroll->verticalScrollBar()->setValue(0);
    if (std::exchange(m_newStep, false)) {
        focusBody();
        // A route that finds no text field to focus as it opens keeps the focus itself.
        if (first)
            QMetaObject::invokeMethod(this, [this] { focusBody(); }, Qt::QueuedConnection);
    }
    if (!slide)
        return;
    m_holder->layout()->activate();
    const QPixmap entering = m_scroll->viewport()->grab();
    if (!m_slideAnimation)
        m_slideAnimation = new Animation(RootScope::clockOf(this), kStepChange, Curve::linear, this);
    delete m_slide.data();
    const int mirrored = isRightToLeft() ? -direction : direction;
    m_slide = new Slide(leaving, entering, mirrored, m_slideAnimation, this);
    m_slide->setGeometry(m_scroll->geometry());
    m_slide->show();
    m_slide->raise();
    QPointer<Slide> done(m_slide);
    connect(m_slideAnimation, &Animation::completed, m_slide, [done] { delete done.data(); });
    m_slideAnimation->setRaw(0);
    m_slideAnimation->forward();
}

void CarrierWizardFrame::focusBody()
{
    if (!m_body || !isVisible())
        return;
    // Only where the user is in the wizard: its body, its buttons, its panel.
    QWidget* focus = QApplication::focusWidget();
    const Route* route = Route::of(this);
    if (focus && !isAncestorOf(focus) && !(route && (focus == route || route->isAncestorOf(focus))))
        return;
    m_holder->layout()->activate();
    const QList<QWidget*> controls = controlsInReadingOrder(m_body);
    const auto field = std::find_if(controls.begin(), controls.end(), [](QWidget* w) { return isTextField(w); });
    QWidget* first = field != controls.end() ? *field : controls.value(0);
    if (first && first != focus)
        first->setFocus(Qt::OtherFocusReason);
}

void CarrierWizardFrame::setLeading(const WizardButton& button)
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    m_leading->setText(button.label);
    m_leading->setIcon(glyphIcon(button.icon, c.primary, 18, isRightToLeft()));
    m_leading->setVisible(button.visible);
    m_leading->setEnabled(button.enabled);
}

void CarrierWizardFrame::setMain(const WizardButton& button)
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    m_main->setText(button.label);
    m_main->setIcon(glyphIcon(button.icon, c.onPrimary, 18, isRightToLeft()));
    m_main->setVisible(button.visible);
    m_main->setBusy(button.busy);
    m_main->setEnabled(button.enabled && !button.busy);
}

void CarrierWizardFrame::moveOnEnter(QWidget* field)
{
    field->setProperty("carrierWizardEnterMovesOn", true);
}

void CarrierWizardFrame::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() &&
        focusWidget()->property("carrierWizardEnterMovesOn").toBool()) {
        focusNextChild();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_main->isVisible() &&
        m_main->isEnabled()) {
        m_main->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CarrierWizardFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_slide)
        m_slide->setGeometry(m_scroll->geometry());
}

QWidget* carrierChoiceTile(const QString& name, const Glyph& icon, const QColor& accent, const QString& title,
                           const QString& subtitle, bool selected, std::function<void()> onTap)
{
    auto* box = new QWidget;
    box->setFixedSize(44, 44);
    box->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(withOpacity(accent, 0.12).name(QColor::HexArgb)));
    auto* inner = new QHBoxLayout(box);
    inner->setContentsMargins(11, 11, 11, 11);
    inner->addWidget(new GlyphView(icon, accent, 22));
    auto* tile = new WizardChoiceCard(
        {.title = title, .description = subtitle, .selected = selected, .onTap = std::move(onTap), .leading = box});
    tile->setObjectName(name);
    return tile;
}

void openCarrierWizard(QWidget* context, QWidget* content, const QString& name)
{
    auto* panel = new StandardPanelContent(content, {.mode = PanelMode::automatic, .width = 520});
    panel->setObjectName(name);
    openPanel(context, panel);
}

Wording signInFailureWording(const std::exception_ptr& failure, Wording refused)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpException& e) {
        if (e.kind() == HttpException::Kind::BadResponse)
            if (QString words = serverMessage(e); !words.isEmpty())
                return words;
        return refused;
    } catch (...) {
    }
    return failureWording(failure);
}

std::function<std::int64_t()>& carrierConnectionClock()
{
    static std::function<std::int64_t()> clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return clock;
}

void CarrierConnectionPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    render(0);
}

void CarrierConnectionPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_started)
        render(0);
}

}  // namespace selvo::ui::integrations
