#include "selvo_deroruda/src/storefront/code_editor/template_json/template_json_editor_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace selvo::template_json {

namespace {

using code_editor::MonacoController;
using code_editor::MonacoEditor;
using code_editor::MonacoEditorOptions;

constexpr QRgb kBannerBlue = 0xFF2196F3;

// Both editors: the monospace style made at 13.
MonacoEditorOptions jsonEditorOptions()
{
    return {.fontFamily = QStringLiteral("JetBrains Mono"), .fontSize = 13, .minimap = {.enabled = false}};
}

// The panel's opaque surface.
class Surface final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ui::RootScope::themeOf(this).colors.surface);
    }
};

}  // namespace

TemplateFullJsonEditorPanel::TemplateFullJsonEditorPanel(FullJsonEditorRequest request, QWidget* parent)
    : QWidget(parent), m_request(std::move(request))
{
    setObjectName(QStringLiteral("templateFullJsonEditor"));
    const QString theme = m_request.dark ? QStringLiteral("vs-dark") : QStringLiteral("vs");
    m_schema = new MonacoController(m_request.schemaText, QStringLiteral("json"), jsonEditorOptions(), theme,
                                    m_request.schemaReadonly, this);
    m_document = new MonacoController(m_request.documentText, QStringLiteral("json"), jsonEditorOptions(), theme, false, this);
    // The web editor keeps the keys while its text has the focus: its Escape comes back as an event.
    for (MonacoController* controller : {m_schema, m_document})
        connect(controller, &MonacoController::escapePressed, this, &TemplateFullJsonEditorPanel::leave);
    ui::askBeforeLeavingEdits(this, [this] {
        return m_document->value() != m_request.documentText ||
               (!m_request.schemaReadonly && m_schema->value() != m_request.schemaText);
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* surface = new Surface(this);
    outer->addWidget(surface);
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);

    // The title and the actions side by side, the actions under the title where they do not fit beside it.
    m_header = new QBoxLayout(QBoxLayout::LeftToRight);
    m_header->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto* icon = new QLabel(surface);
    icon->setObjectName(QStringLiteral("templateFullJsonIcon"));
    m_icon = icon;
    heading->addWidget(icon);
    m_title = new QLabel(surface);
    m_title->setObjectName(QStringLiteral("templateFullJsonTitle"));
    m_title->setWordWrap(true);
    heading->addWidget(m_title, 1);
    m_header->addLayout(heading, 1);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addStretch(1);
    m_cancel = new QPushButton(surface);
    m_cancel->setObjectName(QStringLiteral("templateFullJsonCancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, &TemplateFullJsonEditorPanel::leave);
    header->addWidget(m_cancel);
    m_apply = new ui::BusyButton(QString(), ui::icons::rounded("save"), surface);
    m_apply->setObjectName(QStringLiteral("templateFullJsonApply"));
    m_apply->setProperty("variant", QStringLiteral("filled"));
    connect(m_apply, &QPushButton::clicked, this, [this] {
        auto task = save();
        Q_UNUSED(task);
    });
    header->addWidget(m_apply);
    m_header->addLayout(header);
    column->addLayout(m_header);

    m_tabs = new QTabBar(surface);
    m_tabs->setObjectName(QStringLiteral("templateFullJsonTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    column->addWidget(m_tabs);

    if (m_request.schemaReadonly) {
        m_bannerText = new QLabel(surface);
        m_bannerText->setObjectName(QStringLiteral("templateFullJsonReadonlyText"));
        m_bannerText->setWordWrap(true);
        auto* banner = new ui::AlertCard(
            ui::AlertCard::Options{.icon = ui::icons::infoOutline(), .color = QColor::fromRgba(kBannerBlue), .subtitle = m_bannerText},
            surface);
        banner->setObjectName(QStringLiteral("templateFullJsonReadonlyBanner"));
        m_banner = banner;
        column->addWidget(banner);
    }

    // Only the current tab's editor is shown, so the other one starts only when opened.
    m_pages = new QStackedWidget(surface);
    m_pages->setObjectName(QStringLiteral("templateFullJsonPages"));
    auto* schemaEditor = new MonacoEditor(m_schema, m_pages);
    schemaEditor->setObjectName(QStringLiteral("templateFullJsonSchemaEditor"));
    auto* documentEditor = new MonacoEditor(m_document, m_pages);
    documentEditor->setObjectName(QStringLiteral("templateFullJsonDataEditor"));
    m_pages->addWidget(schemaEditor);
    m_pages->addWidget(documentEditor);
    column->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    retranslate();
    render();
}

TemplateFullJsonEditorPanel::~TemplateFullJsonEditorPanel()
{
    for (MonacoController* controller : {m_schema, m_document}) {
        auto task = controller->dispose();
        Q_UNUSED(task);
    }
}

QSize TemplateFullJsonEditorPanel::sizeHint() const
{
    // The route clamps it to the window: the panel covers all of it.
    return {1 << 20, 1 << 20};
}

void TemplateFullJsonEditorPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Made before it had a window: texts and colours come from the window it is shown in.
    restyle();
    retranslate();
    if (ui::Route* route = ui::Route::of(this))
        route->setEscapeHandler([this] { leave(); });
}

void TemplateFullJsonEditorPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        placeHeader();
    } else if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
}

void TemplateFullJsonEditorPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeHeader();
}

void TemplateFullJsonEditorPanel::placeHeader()
{
    // The title on one line beside both buttons, else the buttons on a row of their own.
    const int beside = m_icon->sizeHint().width() + m_title->fontMetrics().horizontalAdvance(m_title->text()) +
                       m_cancel->sizeHint().width() + m_apply->sizeHint().width() + 3 * 10 + m_header->spacing() + 32;
    const QBoxLayout::Direction direction = width() >= beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_header->direction() != direction)
        m_header->setDirection(direction);
}

void TemplateFullJsonEditorPanel::restyle()
{
    const ui::Theme& theme = ui::RootScope::themeOf(this);
    m_icon->setPixmap(ui::glyphIcon(ui::icons::rounded("data_object"), theme.colors.primary, 24).pixmap(24, 24));
    m_title->setFont(theme.text.titleMedium.withWeight(600).font());
}

void TemplateFullJsonEditorPanel::retranslate()
{
    const auto& t = ui::RootScope::translationsOf(this).templateEditor();
    m_title->setText(t.editTemplateSchemaData());
    m_cancel->setText(t.cancel());
    m_tabs->setTabText(0, t.schema());
    m_tabs->setTabText(1, t.data());
    if (m_bannerText)
        m_bannerText->setText(t.thisThemeIsInstalledFromAnother());
    render();
}

void TemplateFullJsonEditorPanel::render()
{
    const auto& t = ui::RootScope::translationsOf(this).templateEditor();
    m_apply->setText(m_applying ? t.applying() : t.applyToEditor());
    m_apply->setBusy(m_applying);
    m_apply->setEnabled(!m_applying);
    m_cancel->setEnabled(!m_applying);
}

void TemplateFullJsonEditorPanel::close(bool applied)
{
    if (ui::Route* route = ui::Route::of(this))
        route->close(applied);
}

void TemplateFullJsonEditorPanel::leave()
{
    if (ui::Route* route = ui::Route::of(this); route && !m_applying)
        route->requestDismiss();
}

QCoro::Task<> TemplateFullJsonEditorPanel::save()
{
    if (m_applying || !m_request.apply)
        co_return;
    m_applying = true;
    render();
    QPointer<TemplateFullJsonEditorPanel> guard(this);
    // Keys typed just before Apply may not have reached a controller yet: each
    // page's editor is asked for its text (bounded). An editor never shown, or
    // that never came up, holds the text it opened with or its plain box's.
    auto taking = code_editor::takeCurrentTexts(this);
    co_await std::move(taking);
    if (!guard)
        co_return;
    auto apply = m_request.apply;
    bool applied = false;
    std::exception_ptr error;
    try {
        auto task = apply(this, m_schema->value(), m_document->value());
        applied = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    if (!guard)
        co_return;
    m_applying = false;
    render();
    if (error)
        std::rethrow_exception(error);
    if (applied)
        close(true);
}

QCoro::Task<bool> showTemplateFullJsonEditor(QWidget* context, FullJsonEditorRequest request)
{
    auto* panel = new TemplateFullJsonEditorPanel(std::move(request));
    auto shown = ui::showPanel<bool>(context, panel,
                                     {.mode = ui::PanelMode::automatic, .barrierDismissible = false,
                                      .useDrawerSlideAnimation = false});
    const std::optional<bool> result = co_await std::move(shown);
    co_return result.value_or(false);
}

}  // namespace selvo::template_json
