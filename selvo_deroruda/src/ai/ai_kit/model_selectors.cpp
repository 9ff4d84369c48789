// The model menus, the studio's output settings menu and the ratio icon.

#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

bool holdsCapability(const AIModel& model, std::string_view capability)
{
    return std::find(model.capabilities.begin(), model.capabilities.end(), capability) != model.capabilities.end();
}

// The selected id when listed, else the first model's (empty for no models).
QString highlightOf(const std::vector<AIModel>& models, const std::optional<QString>& selected)
{
    if (selected) {
        const std::string id = selected->toStdString();
        if (std::any_of(models.begin(), models.end(), [&](const AIModel& m) { return m.id == id; }))
            return *selected;
    }
    return models.empty() ? QString() : QString::fromStdString(models.front().id);
}

// One model row: radio mark, "NEW", the name (plain text), text and image marks.
class ModelMenuRow final : public QWidget {
public:
    ModelMenuRow(const AIModel& model, bool selected, std::function<void()> onChoose, QWidget* parent)
        : QWidget(parent), m_name(QString::fromStdString(model.name)), m_isNew(model.isNew.value_or(false)),
          m_text(holdsCapability(model, "text")), m_image(holdsCapability(model, "image")), m_selected(selected),
          m_onChoose(std::move(onChoose))
    {
        setObjectName(QStringLiteral("modelMenuItem_") + QString::fromStdString(model.id));
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setMinimumWidth(240);
        setMaximumWidth(320);
        setFixedHeight(40);
        // The menu's arrows make a row current and focus it; Enter or Space chooses it.
        setFocusPolicy(Qt::StrongFocus);
        setProperty("ownFocusMark", true);
    }

    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool isNewShown() const { return m_isNew; }

    [[nodiscard]] QSize sizeHint() const override
    {
        const int name = fontMetrics().horizontalAdvance(m_name);
        const int width = 12 + 18 + 10 + (m_isNew ? 40 : 0) + name + 12 + (m_text ? 22 : 0) + (m_image ? 22 : 0) + 12;
        return {std::clamp(width, 240, 320), 40};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& colors = RootScope::themeOf(this).colors;
        const QRectF area(rect());
        if (underMouse() || showsFocusMark(this))
            p.fillPath(roundedRect(area.adjusted(4, 2, -4, -2), 8), withOpacity(colors.onSurface, 0.06));
        const Qt::LayoutDirection direction = layoutDirection();
        const auto place = [&](double x, double w) { return mirrored(QRectF(x, 0, w, height()), area, direction); };
        double x = 12;
        // Radio mark.
        const QRectF radio = place(x, 18).adjusted(0, (height() - 18) / 2.0, 0, -(height() - 18) / 2.0);
        p.setPen(QPen(m_selected ? colors.primary : colors.onSurfaceVariant, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(radio.adjusted(1, 1, -1, -1));
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors.primary);
            p.drawEllipse(radio.adjusted(5, 5, -5, -5));
        }
        x += 18 + 10;
        double end = width() - 12;
        if (m_image) {
            paintGlyph(p, place(end - 18, 18), icons::rounded("image"), colors.onSurfaceVariant, 16);
            end -= 22;
        }
        if (m_text) {
            paintGlyph(p, place(end - 18, 18), icons::rounded("notes"), colors.onSurfaceVariant, 16);
            end -= 22;
        }
        if (m_isNew) {
            QFont badge = font();
            badge.setPixelSize(10);
            badge.setBold(true);
            const double w = QFontMetricsF(badge).horizontalAdvance(QStringLiteral("NEW")) + 10;
            const QRectF box = place(x, w).adjusted(0, (height() - 18) / 2.0, 0, -(height() - 18) / 2.0);
            p.setPen(Qt::NoPen);
            p.setBrush(colors.primaryContainer);
            p.drawRoundedRect(box, 4, 4);
            p.setPen(colors.onPrimaryContainer);
            p.setFont(badge);
            p.drawText(box, Qt::AlignCenter, QStringLiteral("NEW"));
            x += w + 8;
        }
        QFont nameFont = font();
        nameFont.setBold(m_selected);
        p.setFont(nameFont);
        p.setPen(m_selected ? colors.primary : colors.onSurface);
        const double nameWidth = std::max(0.0, end - 8 - x);
        const QString shown = elidedInOwnDirection(QFontMetricsF(nameFont), m_name, nameWidth);
        p.drawText(place(x, nameWidth), Qt::AlignVCenter | Qt::AlignLeading, shown);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onChoose)
            m_onChoose();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) {
            QWidget::keyPressEvent(event);  // the menu walks its rows
            return;
        }
        if (!event->isAutoRepeat() && m_onChoose)
            m_onChoose();
    }

private:
    QString m_name;
    bool m_isNew;
    bool m_text;
    bool m_image;
    bool m_selected;
    std::function<void()> m_onChoose;
};

QWidgetAction* widgetAction(QMenu* menu, QWidget* widget)
{
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(widget);
    menu->addAction(action);
    return action;
}

void addModelRows(QMenu* menu, const std::vector<AIModel>& models, const QString& highlighted,
                  const std::function<void(const QString&)>& onChoose)
{
    for (const AIModel& model : models) {
        const QString id = QString::fromStdString(model.id);
        widgetAction(menu, new ModelMenuRow(model, id == highlighted, [onChoose, id] { onChoose(id); }, menu));
    }
}

void addSectionHeader(QMenu* menu, const char* icon, const Wording& title, const QString& name)
{
    auto* header = new QWidget(menu);
    header->setObjectName(name);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 8, 14, 4);
    row->setSpacing(6);
    const ColorScheme& colors = RootScope::themeOf(menu).colors;
    auto* mark = new QLabel(header);
    mark->setPixmap(glyphIcon(icons::rounded(icon), colors.primary, 14).pixmap(14, 14));
    row->addWidget(mark);
    auto* text = new QLabel(header);
    text->setTextFormat(Qt::PlainText);
    showInLanguage(text, menu, [text, title](const i18n::Translations& t) { text->setText(title.in(t).toUpper()); });
    QFont font = text->font();
    font.setPixelSize(11);
    font.setBold(true);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(colors.primary.name()));
    row->addWidget(text, 1);
    widgetAction(menu, header);
}

// The AI button with its caret; opens the menu below it, or closes it.
// `fill` makes the menu's rows before it is measured and shown.
QToolButton* selectorButton(QWidget* owner, QMenu* menu, const Wording& tooltip, const std::function<void()>& fill)
{
    auto* button = new QToolButton(owner);
    button->setObjectName(QStringLiteral("modelSelectorButton"));
    const ColorScheme& colors = RootScope::themeOf(owner).colors;
    button->setIcon(glyphIcon(icons::rounded("auto_awesome"), colors.primary, 18));
    button->setIconSize(QSize(18, 18));
    button->setText(QStringLiteral("▾"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // Its own width (icon and arrow), not the sheet's square icon-button size, which cut it. The
    // bound leaves room for the padding: the largest widget size plus it draws Qt's warning.
    button->setStyleSheet(QStringLiteral("QToolButton { border-radius: 20px; padding: 0px 4px; min-width: 0px;"
                                         " max-width: 320px; }"));
    button->setFixedHeight(40);
    if (!tooltip.in(RootScope::translationsOf(owner)).trimmed().isEmpty())
        showTip(button, tooltip, owner);
    opensMenuUnder(button, menu, fill, 4);
    return button;
}

QMenu* selectorMenu(QWidget* owner)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("modelSelectorMenu"));
    return menu;
}

void placeAlone(QWidget* owner, QWidget* child)
{
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child);
}

}  // namespace

ModelSelector::ModelSelector(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("modelSelector"));
    if (m_options.models.empty()) {
        setFixedSize(0, 0);
        return;
    }
    m_menu = selectorMenu(this);
    connect(m_menu, &QMenu::aboutToShow, this, &ModelSelector::fill);
    m_button = selectorButton(this, m_menu, m_options.tooltip, [this] { fill(); });
    placeAlone(this, m_button);
}

QMenu* ModelSelector::menu()
{
    fill();
    return m_menu;
}

void ModelSelector::fill()
{
    if (m_filled || !m_menu)
        return;
    m_filled = true;
    QPointer<QMenu> menu(m_menu);
    auto onChanged = m_options.onChanged;
    addModelRows(m_menu, m_options.models, highlightedId(), [menu, onChanged](const QString& id) {
        if (menu)
            menu->close();
        if (onChanged)
            onChanged(id);
    });
}

QString ModelSelector::highlightedId() const { return highlightOf(m_options.models, m_options.selectedId); }

QSize ModelSelector::sizeHint() const { return m_button ? m_button->sizeHint() : QSize(0, 0); }

DualModelSelector::DualModelSelector(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("dualModelSelector"));
    if (m_options.textModels.empty() && m_options.imageModels.empty()) {
        setFixedSize(0, 0);
        return;
    }
    m_text = highlightOf(m_options.textModels, m_options.selectedTextId);
    m_image = highlightOf(m_options.imageModels, m_options.selectedImageId);
    m_menu = selectorMenu(this);
    connect(m_menu, &QMenu::aboutToShow, this, &DualModelSelector::fill);
    m_button = selectorButton(this, m_menu, m_options.tooltip, [this] { fill(); });
    placeAlone(this, m_button);
}

QMenu* DualModelSelector::menu()
{
    fill();
    return m_menu;
}

void DualModelSelector::fill()
{
    if (m_filled || !m_menu)
        return;
    m_filled = true;
    const auto choose = [this](QString* highlighted, std::function<void(const QString&)> report) {
        return [this, highlighted, report = std::move(report)](const QString& id) {
            *highlighted = id;
            // The menu stays open: mark the choice in place.
            for (QAction* action : m_menu->actions())
                if (auto* widget = qobject_cast<QWidgetAction*>(action))
                    if (auto* row = dynamic_cast<ModelMenuRow*>(widget->defaultWidget()))
                        row->setSelected(row->objectName() == QStringLiteral("modelMenuItem_") + m_text
                                         || row->objectName() == QStringLiteral("modelMenuItem_") + m_image);
            if (report)
                report(id);
        };
    };
    if (!m_options.textModels.empty()) {
        addSectionHeader(m_menu, "notes", m_options.textTitle, QStringLiteral("modelSectionText"));
        addModelRows(m_menu, m_options.textModels, m_text, choose(&m_text, m_options.onTextChanged));
    }
    if (!m_options.textModels.empty() && !m_options.imageModels.empty())
        m_menu->addSeparator();
    if (!m_options.imageModels.empty()) {
        addSectionHeader(m_menu, "image", m_options.imageTitle, QStringLiteral("modelSectionImage"));
        addModelRows(m_menu, m_options.imageModels, m_image, choose(&m_image, m_options.onImageChanged));
    }
}

QString DualModelSelector::highlightedTextId() const { return m_text; }
QString DualModelSelector::highlightedImageId() const { return m_image; }
QSize DualModelSelector::sizeHint() const { return m_button ? m_button->sizeHint() : QSize(0, 0); }

QString imageOutputSizeShortLabel(ImageOutputSize size)
{
    return imageOutputSizeValue(size);
}

QString imageResolutionShortLabel(ImageResolution resolution)
{
    switch (resolution) {
    case ImageResolution::low: return QStringLiteral("Low");
    case ImageResolution::medium: return QStringLiteral("Medium");
    case ImageResolution::high: return QStringLiteral("High");
    }
    return {};
}

QString imageResolutionShortLabel(ImageResolution resolution, const QObject* context)
{
    const auto& words = aiKitTranslations(context).app().aiImageStudio().outputSettings();
    switch (resolution) {
    case ImageResolution::low: return words.low();
    case ImageResolution::medium: return words.medium();
    case ImageResolution::high: return words.high();
    }
    return {};
}

namespace {

QAction* heading(QMenu* menu, const QString& text)
{
    QAction* action = menu->addAction(text);
    QFont font = action->font();
    font.setBold(true);
    font.setPixelSize(11);
    action->setFont(font);
    action->setEnabled(false);
    action->setObjectName(QStringLiteral("outputHeading"));
    return action;
}

// A row; the chosen one is bold with a primary mark (its own icon, or a check).
QAction* choice(QMenu* menu, const QIcon& icon, const QString& text, bool chosen, std::function<void()> onChoose,
                const QString& name)
{
    const QIcon mark = !icon.isNull() ? icon
                       : chosen       ? glyphIcon(icons::check(), RootScope::themeOf(menu).colors.primary, 18)
                                      : QIcon();
    QAction* action = menu->addAction(mark, text);
    action->setObjectName(name);
    action->setProperty("chosen", chosen);
    if (chosen) {
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
    }
    QObject::connect(action, &QAction::triggered, menu, [onChoose = std::move(onChoose)] {
        if (onChoose)
            onChoose();
    });
    return action;
}

}  // namespace

void buildImageGenerationOutputSettingsMenuItems(QMenu* menu, const OutputSettingsMenuOptions& options)
{
    const ColorScheme& colors = RootScope::themeOf(menu).colors;
    const auto& words = aiKitTranslations(menu).app().aiImageStudio().outputSettings();
    const ImageOutputSize size = imageOutputSizeFromValue(options.imageSize).value_or(ImageOutputSize::k1);
    const ImageResolution resolution = imageResolutionFromValue(options.resolution).value_or(ImageResolution::high);
    const QMap<QString, double> costs = options.resolutionCosts.value_or(
        QMap<QString, double>{{QStringLiteral("MEDIA_RESOLUTION_LOW"), 0.0},
                              {QStringLiteral("MEDIA_RESOLUTION_MEDIUM"), 5.0},
                              {QStringLiteral("MEDIA_RESOLUTION_HIGH"), 10.0}});
    if (options.showImageSize) {
        heading(menu, words.outputSize());
        for (const ImageOutputSize each : {ImageOutputSize::k1, ImageOutputSize::k2, ImageOutputSize::k4}) {
            const QString value = imageOutputSizeValue(each);
            const QIcon icon = glyphIcon(icons::rounded(each == ImageOutputSize::k4 ? "high_quality" : "image"),
                                         each == size ? colors.primary : colors.onSurfaceVariant, 18);
            choice(menu, icon, imageOutputSizeShortLabel(each), each == size,
                   [callback = options.onImageSize, value] { if (callback) callback(value); },
                   QStringLiteral("outputSize_") + value);
        }
        menu->addSeparator();
    }
    heading(menu, words.referenceResolution());
    for (const ImageResolution each : {ImageResolution::low, ImageResolution::medium, ImageResolution::high}) {
        const QString value = imageResolutionValue(each);
        const QString text =
            imageResolutionShortLabel(each, menu) + QStringLiteral(" (+%1)").arg(std::llround(costs.value(value, 0.0)));
        choice(menu, QIcon(), text, each == resolution,
               [callback = options.onResolution, value] { if (callback) callback(value); },
               QStringLiteral("outputResolution_") + value);
    }
    if (!options.backgroundOptions.isEmpty()) {
        const QString selected = options.background && options.backgroundOptions.contains(*options.background)
                                     ? *options.background
                                     : options.backgroundOptions.front();
        menu->addSeparator();
        heading(menu, words.background());
        for (const QString& option : options.backgroundOptions)
            choice(menu, QIcon(), option, option == selected,
                   [callback = options.onBackground, option] { if (callback) callback(option); },
                   QStringLiteral("outputBackground_") + option);
    }
    if (options.showGrounding) {
        menu->addSeparator();
        heading(menu, words.search());
        const bool web = options.googleSearch;
        const bool images = options.imageSearch;
        choice(menu, QIcon(), words.webSearchGrounding(), web,
               [callback = options.onGoogleSearch, web] { if (callback) callback(!web); },
               QStringLiteral("outputGoogleSearch"));
        QAction* imageRow = choice(menu, QIcon(), words.imageSearchGrounding(), images,
                                   [callback = options.onImageSearch, images] { if (callback) callback(!images); },
                                   QStringLiteral("outputImageSearch"));
        imageRow->setEnabled(web);
    }
}

AspectRatioIconWidget::AspectRatioIconWidget(ImageAspectRatio ratio, bool selected, QWidget* parent)
    : QWidget(parent), m_ratio(ratio), m_selected(selected)
{
    setFixedSize(20, 20);
}

QSizeF AspectRatioIconWidget::boxSize(ImageAspectRatio ratio)
{
    const std::optional<double> value = aspectRatioValue(ratio);
    if (!value || *value <= 0)
        return {20, 20};
    if (*value > 1)
        return {20, 20 / *value};
    return {20 * *value, 20};
}

void AspectRatioIconWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& colors = RootScope::themeOf(this).colors;
    const QSizeF box = boxSize(m_ratio);
    const QRectF shape(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box);
    p.setPen(QPen(m_selected ? colors.primary : colors.onSurfaceVariant, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

}  // namespace selvo::ui
