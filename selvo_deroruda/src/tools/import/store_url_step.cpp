#include "selvo_deroruda/src/tools/import/store_url_step.h"

#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/import_widgets.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui::import {

bool isStoreUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

StoreUrlStep::StoreUrlStep(StoreUrlSource source, QWidget* parent)
    : QWidget(parent), m_source(std::move(source)), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("storeUrlStep"));
    const Theme& theme = RootScope::themeOf(parent);
    using Texts = i18n::TranslationsAppGeneralImportAr;
    m_stack->addWidget(waitingCard(importText(&Texts::loadingProducts), this, importText(&Texts::waitWhileStoreLoads)));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* body = new QWidget;
    auto* outer = new QHBoxLayout(body);
    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    auto* columnHolder = new QWidget(body);
    columnHolder->setMaximumWidth(600);
    columnHolder->setLayout(column);
    outer->addStretch(1);
    outer->addWidget(columnHolder, 100);
    outer->addStretch(1);

    auto* header = new SelvoCard(columnHolder);
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(16);
    headerRow->addWidget(new GlyphView(icons::rounded("shopping_cart"), theme.colors.primary, 32, header), 0,
                         Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->addWidget(importCaption(m_source.title, 18, 700, {}, header, parent));
    titles->addWidget(importCaption(importText(&Texts::enterStoreLinkToStart), 14, 400, theme.colors.onSurfaceVariant, header,
                                    parent));
    headerRow->addLayout(titles, 1);
    header->contentLayout()->setContentsMargins(20, 20, 20, 20);
    header->contentLayout()->addLayout(headerRow);
    column->addWidget(header);

    auto* form = new SelvoCard(columnHolder);
    form->contentLayout()->setContentsMargins(20, 20, 20, 20);
    form->contentLayout()->setSpacing(8);
    form->contentLayout()->addWidget(importCaption(importText(&Texts::storeLink), 13, 600, {}, form, parent));
    m_field = new QLineEdit(form);
    m_field->setObjectName(QStringLiteral("storeUrlField"));
    m_field->setPlaceholderText(m_source.sample);
    m_field->setMinimumHeight(44);
    m_field->addAction(glyphIcon(icons::rounded("link"), theme.colors.onSurfaceVariant, 20), QLineEdit::LeadingPosition);
    m_validMark = m_field->addAction(glyphIcon(icons::rounded("check_circle"), theme.colors.primary, 20),
                                     QLineEdit::TrailingPosition);
    m_validMark->setVisible(false);
    form->contentLayout()->addWidget(m_field);
    if (m_source.useExactPath) {
        auto* tile = new QWidget(form);
        auto* tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(0, 4, 0, 4);
        tileColumn->setSpacing(2);
        m_exactPath = new QCheckBox(tile);
        m_exactPath->setObjectName(QStringLiteral("useExactPath"));
        tileColumn->addWidget(m_exactPath);
        auto* subtitle = importLabel({}, 12, 400, theme.colors.onSurfaceVariant, tile);
        showInLanguage(tile, parent, [exact = m_exactPath, subtitle](const i18n::Translations& texts) {
            exact->setText(texts.app().general().import().useExactPath());
            subtitle->setText(texts.app().general().import().checkThisOptionIfYourWooCommerce());
        });
        subtitle->setContentsMargins(24, 0, 24, 0);
        tileColumn->addWidget(subtitle);
        form->contentLayout()->addWidget(tile);
        connect(m_exactPath, &QCheckBox::toggled, this, [this](bool on) { m_source.setUseExactPath(on); });
    }
    m_errorBox = new QWidget(form);
    m_errorBox->setObjectName(QStringLiteral("storeUrlError"));
    m_errorBox->setAutoFillBackground(true);
    QPalette palette = m_errorBox->palette();
    palette.setColor(QPalette::Window, theme.colors.errorContainer);
    m_errorBox->setPalette(palette);
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->addWidget(new GlyphView(icons::error(), theme.colors.error, 20, m_errorBox));
    m_errorText = importLabel({}, 13, 400, theme.colors.onErrorContainer, m_errorBox);
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setObjectName(QStringLiteral("storeUrlErrorText"));
    errorRow->addWidget(m_errorText, 1);
    form->contentLayout()->addWidget(m_errorBox);
    column->addWidget(form);

    if (m_source.useExactPath) {
        m_exampleLine = importLabel({}, 12, 400, theme.colors.onSurfaceVariant, columnHolder);
        m_exampleLine->setObjectName(QStringLiteral("storeUrlExampleLine"));
        m_exampleLine->setTextFormat(Qt::PlainText);
        column->addWidget(m_exampleLine);
    }
    if (m_source.exampleCard) {
        m_example = new SelvoCard(columnHolder);
        m_example->setObjectName(QStringLiteral("storeUrlExample"));
        m_example->contentLayout()->setContentsMargins(20, 16, 20, 16);
        auto* exampleTitle = new QHBoxLayout;
        exampleTitle->setSpacing(8);  // the card's column keeps none
        exampleTitle->addWidget(new GlyphView(icons::rounded("help"), theme.colors.primary, 20, m_example));
        exampleTitle->addWidget(importCaption(importText(&Texts::storeLinkExample), 14, 600, {}, m_example, parent), 1);
        m_example->contentLayout()->addLayout(exampleTitle);
        auto* exampleLine = new QHBoxLayout;
        exampleLine->setSpacing(8);
        exampleLine->addWidget(new GlyphView(icons::rounded("link"), theme.colors.onSurfaceVariant, 18, m_example));
        auto* sample = importLabel(m_source.sample, 13, 400, theme.colors.onSurfaceVariant, m_example);
        exampleLine->addWidget(sample, 1);
        m_example->contentLayout()->addLayout(exampleLine);
        column->addWidget(m_example);
    }
    column->addStretch();
    scroll->setWidget(body);
    m_stack->addWidget(scroll);

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_valid = isStoreUrl(text);
        m_source.updateUrl(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, &StoreUrlStep::submitted);
    refresh();
    onLanguageChange(this, [this] { refresh(); });  // the example line
}

void StoreUrlStep::refresh()
{
    showStackPage(m_stack, m_stack->widget(m_source.provider->isLoading() ? 0 : 1));
    m_validMark->setVisible(m_valid);
    if (m_example)
        m_example->setVisible(!m_valid);
    if (m_exactPath) {
        const bool exact = m_source.useExactPath();
        const QSignalBlocker quiet(m_exactPath);
        m_exactPath->setChecked(exact);
        // The sample is an address: it reads left to right inside the line.
        m_exampleLine->setText(importTexts(this).exampleOf(QChar(0x2066) + m_source.sample +
                                                           (exact ? QStringLiteral("/store") : QString()) + QChar(0x2069)));
    }
    const std::optional<Wording> error = m_source.error();
    m_errorBox->setVisible(error.has_value());
    m_errorText->setText(error ? error->in(RootScope::translationsOf(this)) : QString());
}

void StoreUrlStep::focusField()
{
    m_field->setFocus();
}

}  // namespace selvo::ui::import
