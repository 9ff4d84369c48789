#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace selvo::ui {

namespace {

constexpr int kDialogWidth = 720;
constexpr int kPadding = 24;

}  // namespace

FilterBuilderDialog::FilterBuilderDialog(FilterBuilderConfig config, Submit onSubmit,
                                         std::optional<FilterBuilderResult> editing, QWidget* parent)
    : QWidget(parent)
    , m_onSubmit(std::move(onSubmit))
    , m_editing(editing.has_value())
{
    setObjectName(QStringLiteral("filterBuilderDialog"));
    const Theme& theme = RootScope::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kPadding, 0, 16);
    column->setSpacing(16);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("filterBuilderTitle"));
    m_title->setFont(theme.text.headlineSmall.font());
    m_title->setContentsMargins(kPadding, 0, kPadding, 0);
    column->addWidget(m_title);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(kPadding, 0, kPadding, 0);
    bodyColumn->setSpacing(12);
    m_builder = editing ? new FilterBuilder(std::move(config), editing->group, editing->name, body)
                        : new FilterBuilder(std::move(config), std::nullopt, {}, body);
    bodyColumn->addWidget(m_builder);
    m_errorBox = new AlertCard(AlertCard::Options{icons::errorOutline(), theme.colors.error}, body);
    m_errorBox->setObjectName(QStringLiteral("filterBuilderError"));
    m_errorBox->hide();
    bodyColumn->addWidget(m_errorBox);
    bodyColumn->addStretch(1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("filterBuilderBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(body);
    relayoutWithScrollContent(this, m_scroll);  // rows shown after a change ask for room
    column->addWidget(m_scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kPadding, 0, kPadding, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("filterBuilderCancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    buttons->addWidget(m_cancel);
    m_save = new BusyButton(QString(), icons::save(), this);
    m_save->setObjectName(QStringLiteral("filterBuilderSave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this); route && !route->isCompleted())
            route->dismiss();
    });
    connect(m_save, &QPushButton::clicked, this, &FilterBuilderDialog::submit);
    connect(m_builder, &FilterBuilder::changed, this, &FilterBuilderDialog::relayoutSoon);
    applyTexts();
}

DialogRoute* FilterBuilderDialog::open(QWidget* context, FilterBuilderDialog* dialog)
{
    auto* route = new DialogRoute(Route::Options{}, dialog);
    route->setObjectName(QStringLiteral("filterBuilderDialogRoute"));
    route->open(OverlayHost::rootOf(context));
    return route;
}

void FilterBuilderDialog::submit()
{
    if (!m_builder)
        return;
    try {
        if (const std::optional<FilterBuilderProblem> problem = m_builder->state().problem()) {
            setError(*problem == FilterBuilderProblem::nameRequired ? ErrorKind::name : ErrorKind::condition);
        } else {
            setError(ErrorKind::none);
            setBusy(true);
            std::optional<FilterBuilderResult> result = m_builder->state().getResult();
            if (!result) {
                setError(ErrorKind::condition);
            } else if (Route* route = Route::of(this); route && !route->isCompleted()) {
                route->close(m_onSubmit ? m_onSubmit(*result) : std::any(*result));
            }
        }
    } catch (const std::exception& e) {
        setError(ErrorKind::thrown, QString::fromUtf8(e.what()));
    } catch (...) {
        setError(ErrorKind::thrown, QStringLiteral("Unknown error"));
    }
    setBusy(false);
}

void FilterBuilderDialog::setError(ErrorKind kind, const QString& thrown)
{
    m_errorKind = kind;
    const auto& t = builderTranslations(this).filterBuilder();
    switch (kind) {
    case ErrorKind::none:
        m_error.reset();
        break;
    case ErrorKind::name:
        m_error = t.filterNameIsRequired();
        break;
    case ErrorKind::condition:
        m_error = t.atLeastOneConditionIsRequired();
        break;
    case ErrorKind::thrown:
        m_error = thrown;
        break;
    }
    m_errorBox->setTitle(m_error.value_or(QString()));
    m_errorBox->setVisible(m_error.has_value());
    relayoutSoon();
}

void FilterBuilderDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setBusy(busy);
    m_save->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

void FilterBuilderDialog::applyTexts()
{
    const i18n::Translations& texts = builderTranslations(this);
    m_texts = &texts;
    m_title->setText(m_editing ? texts.filterBuilder().editFilter() : texts.filterBuilder().createAdvancedFilter());
    m_cancel->setText(RootScope::textsOf(this).cancel);
    m_save->setText(m_editing ? texts.filterBuilder().update() : texts.filterBuilder().save());
    if (m_errorKind != ErrorKind::thrown)
        setError(m_errorKind);
}

void FilterBuilderDialog::relayoutSoon()
{
    // New rows show on a later turn of the event loop; measure after that.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (Route* route = Route::of(this))
                route->relayout();
        },
        Qt::QueuedConnection);
}

QSize FilterBuilderDialog::sizeHint() const
{
    return {kDialogWidth, heightHoldingScrollContent(this, m_scroll)};
}

bool FilterBuilderDialog::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && m_texts != &builderTranslations(this))
        broadcastLanguageChange(this);
    return QWidget::event(event);
}

void FilterBuilderDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        applyTexts();
        relayoutSoon();
    }
}

void FilterBuilderDialog::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBorderRadius);
    p.fillPath(shape, theme.colors.surfaceContainerHigh);
}

}  // namespace selvo::ui
