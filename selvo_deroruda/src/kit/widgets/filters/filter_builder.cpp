#include "selvo_deroruda/src/kit/widgets/filters/filter_builder.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_group_widget.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace selvo::ui {

FilterBuilder::FilterBuilder(FilterBuilderConfig config, const std::optional<FilterGroup>& initialGroup,
                             const QString& initialName, QWidget* parent)
    : QWidget(parent)
    , m_config(std::move(config))
    , m_state(initialGroup, initialName)
{
    setObjectName(QStringLiteral("filterBuilder"));
    const Theme& theme = RootScope::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* caption = new QHBoxLayout;
    caption->setContentsMargins(4, 0, 4, 0);
    caption->setSpacing(6);
    caption->addWidget(new GlyphView(icons::rounded("label"), theme.colors.onSurfaceVariant, 18, this));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("filterNameLabel"));
    m_nameLabel->setFont(theme.text.labelLarge.font());
    caption->addWidget(m_nameLabel, 1);
    column->addLayout(caption);

    m_name = new QLineEdit(m_state.name(), this);
    m_name->setObjectName(QStringLiteral("filterNameField"));
    column->addWidget(m_name);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_state.setName(text);
        emit changed();
    });
    column->addSpacing(10);

    auto* card = new SelvoCard(SelvoCard::Options{}, this);
    card->setObjectName(QStringLiteral("filterRootCard"));
    auto* inside = card->contentLayout();
    inside->setContentsMargins(12, 12, 12, 12);
    inside->setSpacing(12);
    auto* header = new FilterGroupHeader(&m_state.root(), false, card);
    inside->addWidget(header);
    m_root = new FilterGroupWidget(&m_state.root(), &m_config, 0, card);
    inside->addWidget(m_root);
    column->addWidget(card);
    column->addStretch(1);
    connect(header, &FilterGroupHeader::joinChanged, this, &FilterBuilder::changed);
    connect(m_root, &FilterGroupWidget::changed, this, &FilterBuilder::changed);

    applyTexts();
}

void FilterBuilder::applyTexts()
{
    const i18n::Translations& texts = builderTranslations(this);
    m_texts = &texts;
    m_nameLabel->setText(texts.filterBuilder().filterName());
    m_name->setPlaceholderText(texts.filterBuilder().eGUnpaidOrdersFromAlgiers());
}

bool FilterBuilder::event(QEvent* event)
{
    // Built outside the window, the texts may come from another table than
    // the one above it now.
    if (event->type() == QEvent::Polish && m_texts != &builderTranslations(this))
        broadcastLanguageChange(this);
    return QWidget::event(event);
}

void FilterBuilder::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
}

}  // namespace selvo::ui
