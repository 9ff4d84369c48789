#include "selvo_deroruda/src/integrations/webhooks/webhook_card_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/integrations/webhooks/webhook_style.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui::webhooks {

namespace {


class Dot final : public QWidget {
public:
    Dot(QColor color, QWidget* parent) : QWidget(parent), m_color(color) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

QLabel* badge(const QString& text, const QColor& color, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 8px; padding: 1px 8px; font-size: 11px; }")
                             .arg(color.name()));
    return label;
}

QWidget* notice(const Glyph& icon, const QString& text, const QColor& color, const QString& name)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: rgba(%2,%3,%4,0.10); border: 1px solid rgba(%2,%3,%4,0.45); border-radius: 8px; }")
                           .arg(name)
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(new GlyphView(icon, color, 18));
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.darker(130).name()));
    row->addWidget(label, 1);
    return box;
}

// A head that toggles the card when pressed anywhere but its own buttons, or
// from the keys.
class CardHead final : public QWidget {
public:
    CardHead(std::function<void()> onPress, QWidget* parent) : QWidget(parent), m_onPress(std::move(onPress))
    {
        setCursor(Qt::PointingHandCursor);
        tapOnKeys(this, m_onPress);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QWidget::mouseReleaseEvent(event);
        if (m_onPress)
            m_onPress();
    }

private:
    std::function<void()> m_onPress;
};

}  // namespace

QWidget* buildWebhookCard(QWidget* parent, const WebhookCardState& state, WebhookCardActions actions)
{
    const Theme& theme = RootScope::themeOf(parent);
    const WebhookConfig& webhook = state.webhook;
    const QString id = QString::fromStdString(webhook.id);
    const i18n::Translations& all = state.texts ? *state.texts : RootScope::translationsOf(parent);
    const style::Texts& t = style::textsOf(all);
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 12, .side = theme.colors.outlineVariant}, parent);
    card->setObjectName(QStringLiteral("webhookCard-") + id);
    auto* column = card->contentLayout();
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto* head = new CardHead(actions.toggleExpanded, card);
    head->setObjectName(QStringLiteral("webhookHead-") + id);
    setFocusKey(head, id);  // it stands for the webhook: the focus of a deleted card's button may go to it
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(12);
    headRow->addWidget(new Dot(webhook.active && state.integrationActive ? style::green() : style::grey(), head), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* name = new QLabel(QString::fromStdString(webhook.name), head);
    name->setObjectName(QStringLiteral("webhookName-") + id);
    name->setTextFormat(Qt::PlainText);
    name->setFont(theme.text.titleMedium.withWeight(600).font());
    titleRow->addWidget(name);
    if (!webhook.active)
        titleRow->addWidget(badge(t.off(), style::red(), QStringLiteral("webhookOffBadge-") + id));
    if (!state.integrationActive)
        titleRow->addWidget(badge(t.integrationOffBadge(), style::orange(), QStringLiteral("webhookIntegrationOffBadge-") + id));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    auto* url = new QLabel(QString::fromStdString(webhook.url), head);
    url->setObjectName(QStringLiteral("webhookUrl-") + id);
    url->setTextFormat(Qt::PlainText);
    url->setForegroundRole(QPalette::PlaceholderText);
    url->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    texts->addWidget(url);
    auto* chips = new QWidget(head);
    auto* flow = new FlowLayout(chips, 6, 6, Qt::AlignLeading);
    for (WebhookEvent event : webhook.events) {
        auto* chip = new QLabel(eventLabel(event, all), chips);
        chip->setObjectName(QStringLiteral("webhookEventChip"));
        chip->setAutoFillBackground(true);
        QPalette chipColors = chip->palette();
        chipColors.setColor(QPalette::Window, theme.colors.surfaceContainerHigh);
        chipColors.setColor(QPalette::WindowText, theme.colors.onSurface);
        chip->setPalette(chipColors);
        chip->setContentsMargins(8, 2, 8, 2);
        flow->addWidget(chip);
    }
    texts->addWidget(chips);
    headRow->addLayout(texts, 1);
    headRow->addWidget(new GlyphView(icons::rounded(state.expanded ? "expand_less" : "expand_more"), theme.colors.onSurfaceVariant,
                                     22, head),
                       0, Qt::AlignVCenter);
    column->addWidget(head);
    if (!state.expanded)
        return card;

    // The switch row.
    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(12);
    switchRow->addWidget(new GlyphView(icons::rounded(webhook.active ? "notifications_active" : "notifications_off"),
                                       webhook.active ? style::green() : style::grey(), 22, card));
    auto* switchTexts = new QVBoxLayout;
    switchTexts->addWidget(new QLabel(t.switchTitle(), card));
    auto* switchLine = new QLabel(webhook.active ? t.switchOnLine() : t.switchOffLine(),
                                  card);
    switchLine->setForegroundRole(QPalette::PlaceholderText);
    switchTexts->addWidget(switchLine);
    switchRow->addLayout(switchTexts, 1);
    auto* toggle = new ToggleSwitch(card);
    toggle->setObjectName(QStringLiteral("webhookSwitch-") + id);
    toggle->setChecked(webhook.active);
    toggle->setEnabled(!state.busy);
    QObject::connect(toggle, &ToggleSwitch::toggled, card, [set = actions.setActive](bool on) { set(on); });
    switchRow->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addLayout(switchRow);

    if (webhook.secret) {
        auto* secretRow = new QHBoxLayout;
        secretRow->setSpacing(8);
        secretRow->addWidget(new GlyphView(icons::rounded("shield"), theme.colors.onSurfaceVariant, 18, card));
        auto* secret = new QLabel(all.app()
                                      .integrations()
                                      .webhooks()
                                      .secretKeyMasked(QString(12, QChar(0x2022))),
                                  card);
        secret->setObjectName(QStringLiteral("webhookSecret-") + id);
        secretRow->addWidget(secret, 1);
        column->addLayout(secretRow);
    }
    if (!state.integrationActive)
        column->addWidget(notice(icons::rounded("info"), t.integrationNotice(), style::orange(),
                                 QStringLiteral("webhookIntegrationNotice")));
    else if (!webhook.active)
        column->addWidget(notice(icons::rounded("pause_circle"), t.offNotice(), style::red(),
                                 QStringLiteral("webhookOffNotice")));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPushButton* test = nullptr;
    if (state.underTest) {
        test = new QPushButton(t.testing(), card);
        auto* ring = new SelvoAnimatedLogo(test);
        ring->setFixedSize(16, 16);
        ring->move(10, 10);
        test->setEnabled(false);
    } else {
        test = new QPushButton(t.test(), card);
        test->setIcon(glyphIcon(icons::rounded("send", true), theme.colors.primary, 18, card->isRightToLeft()));
        test->setEnabled(!state.busy && state.integrationActive);
        QObject::connect(test, &QPushButton::clicked, card, [run = actions.test] { run(); });
    }
    test->setObjectName(QStringLiteral("webhookTest-") + id);
    auto* edit = new QPushButton(t.edit(), card);
    edit->setObjectName(QStringLiteral("webhookEdit-") + id);
    edit->setIcon(glyphIcon(icons::rounded("edit"), theme.colors.primary, 18));
    edit->setEnabled(!state.busy);
    QObject::connect(edit, &QPushButton::clicked, card, [run = actions.edit] { run(); });
    auto* remove = new QPushButton(t.remove(), card);
    remove->setObjectName(QStringLiteral("webhookDelete-") + id);
    remove->setIcon(glyphIcon(icons::rounded("delete"), style::red(), 18));
    remove->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(style::red().name()));
    remove->setEnabled(!state.busy);
    QObject::connect(remove, &QPushButton::clicked, card, [run = actions.remove] { run(); });
    for (QPushButton* button : {test, edit, remove}) {
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setMinimumHeight(36);
        buttons->addWidget(button, 1);
    }
    column->addLayout(buttons);
    return card;
}

}  // namespace selvo::ui::webhooks
