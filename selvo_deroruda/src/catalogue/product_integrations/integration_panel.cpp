#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"

#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::product_integrations {

namespace {

QPixmap logoPixmap(const QString& resource, std::optional<QColor> tint, int size)
{
    QImage image(resource);
    if (image.isNull())
        return {};
    image = image.scaled(size * 2, size * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
    if (tint) {
        // The mark's shapes kept, its colours moved to shades of the tint.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const double light = qGray(line[x]) / 255.0;
                const QColor shade = QColor::fromHslF(tint->hslHueF() < 0 ? 0 : tint->hslHueF(), tint->hslSaturationF(),
                                                      0.25 + 0.7 * light);
                line[x] = qRgba(shade.red(), shade.green(), shade.blue(), qAlpha(line[x]));
            }
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

}  // namespace

IntegrationPanel::IntegrationPanel(QWidget* context, const QString& objectName, SubmitAction onSubmit)
    : m_column(new QVBoxLayout), m_body(new QVBoxLayout), m_leading(new QHBoxLayout)
{
    setObjectName(objectName);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("integrationPanelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    inner->setLayout(m_column);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    m_body->setSpacing(12);
    m_column->addLayout(m_body);
    m_column->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(16, 8, 16, 12);
    actions->addLayout(m_leading);
    actions->addStretch(1);
    auto* cancel = new QPushButton(this);
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    cancel->setObjectName(QStringLiteral("integrationCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this))
            route->dismiss();
    });
    m_save = new BusyButton(QString(), icons::save(), this);
    showWording(m_save, kitWording(&KitTexts::save), context);
    m_save->setObjectName(QStringLiteral("integrationSave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    actions->addWidget(cancel);
    actions->addWidget(m_save);
    outer->addLayout(actions);

    m_form = std::make_unique<FormSubmit>(this, FormSubmit::Options{
                                                    .onSubmit = std::move(onSubmit),
                                                    .clearErrorOnRetry = true,
                                                    .onSuccess = [this](std::any value) {
                                                        if (Route* route = Route::of(this))
                                                            route->close(std::move(value));
                                                    },
                                                });
    m_alert = m_form->makeAlert(RootScope::themeOf(context));
    m_alert->setParent(inner);
    m_form->setButton(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] { m_form->submit(); });
    m_column->insertWidget(0, m_alert);
}

void IntegrationPanel::setHeader(QWidget* header)
{
    header->setParent(m_alert->parentWidget());
    m_column->insertWidget(0, header);
}

Route* openIntegrationPanel(QWidget* context, IntegrationPanel* panel)
{
    auto* content = new StandardPanelContent(panel, {.mode = PanelMode::automatic, .width = 460, .frosted = false});
    return openPanel(context, content, PanelOptions{.mode = PanelMode::automatic, .barrierDismissible = true});
}

IntegrationHeader* panelHeader(QWidget* logo, Wording title, Wording description, QWidget* context)
{
    const i18n::Translations& now = RootScope::translationsOf(context);
    auto* header = new IntegrationHeader(logo, title.in(now), description.in(now), false, context);
    onLanguageChange(header, [header, title = std::move(title), description = std::move(description)] {
        const i18n::Translations& texts = RootScope::translationsOf(header);
        header->setTexts(title.in(texts), description.in(texts));
    });
    return header;
}

QWidget* switchRow(QWidget* parent, Wording title, Wording subtitle, bool on, const QString& objectName,
                   std::function<void(bool)> onToggled)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QWidget(parent);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(row);
    showWording(heading, std::move(title), parent);
    heading->setFont(theme.text.bodyLarge.withWeight(500).font());
    heading->setWordWrap(true);
    texts->addWidget(heading);
    auto* sub = new QLabel(row);
    sub->setFont(theme.text.bodySmall.font());
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    sub->setVisible(!subtitle.isEmpty());
    showWording(sub, std::move(subtitle), parent);
    texts->addWidget(sub);
    box->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch(row);
    toggle->setObjectName(objectName);
    toggle->setChecked(on);
    QObject::connect(toggle, &QAbstractButton::toggled, row, std::move(onToggled));
    box->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

QWidget* checkRow(QWidget* parent, const QString& title, Wording subtitle, bool checked, const QString& objectName,
                  std::function<void(bool)> onToggled)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QWidget(parent);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(4, 2, 4, 2);
    auto* check = new QCheckBox(row);
    check->setObjectName(objectName);
    check->setChecked(checked);
    QObject::connect(check, &QCheckBox::toggled, row, std::move(onToggled));
    box->addWidget(check, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* heading = new StartLabel(title, row);
    heading->setObjectName(QStringLiteral("checkRowTitle"));
    heading->setFont(theme.text.bodyMedium.withWeight(500).font());
    texts->addWidget(heading);
    auto* sub = new StartLabel(QString(), row);
    showWording(sub, std::move(subtitle), parent);
    sub->setObjectName(QStringLiteral("checkRowSubtitle"));
    sub->setFont(theme.text.bodySmall.font());
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    texts->addWidget(sub);
    box->addLayout(texts, 1);
    return row;
}

QLabel* sectionTitle(QWidget* parent, Wording text)
{
    auto* label = new QLabel(parent);
    showWording(label, std::move(text), parent);
    label->setFont(RootScope::themeOf(parent).text.titleSmall.withWeight(600).font());
    return label;
}

QWidget* noteCard(QWidget* parent, Wording title, Wording text)
{
    const QColor blue(0x1E, 0x88, 0xE5);
    auto* body = new QLabel;
    showWording(body, std::move(text), parent);
    body->setWordWrap(true);
    auto* card = new AlertCard(AlertCard::Options{.icon = icons::infoOutline(), .color = blue,
                                                  .title = title.in(RootScope::translationsOf(parent)), .subtitle = body},
                               parent);
    card->setObjectName(QStringLiteral("integrationNote"));
    if (!title.isEmpty())
        onLanguageChange(card, [card, title = std::move(title)] { card->setTitle(title.in(RootScope::translationsOf(card))); });
    return card;
}

QWidget* integrationLogo(QWidget* parent, const QString& resource, std::optional<QColor> tint)
{
    auto* logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("integrationLogo"));
    logo->setAlignment(Qt::AlignCenter);
    setIntegrationLogo(logo, resource, tint);
    return logo;
}

void setIntegrationLogo(QWidget* logo, const QString& resource, std::optional<QColor> tint)
{
    if (auto* label = qobject_cast<QLabel*>(logo)) {
        label->setPixmap(logoPixmap(resource, tint, 40));
        label->setProperty("tinted", tint ? tint->name() : QString());
    }
}

}  // namespace selvo::ui::product_integrations
