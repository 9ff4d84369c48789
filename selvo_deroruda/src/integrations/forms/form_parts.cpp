#include "selvo_deroruda/src/integrations/forms/form_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>

namespace selvo::ui::integrations {

const FormTexts& formTexts(const i18n::Translations& texts)
{
    return texts.integrations().forms();
}

std::function<QString(const nlohmann::ordered_json& entry, const i18n::Translations& t)> switchShown(std::string key,
                                                                                                   bool byDefault)
{
    return [key = std::move(key), byDefault](const nlohmann::ordered_json& entry, const i18n::Translations& t) {
        const auto at = entry.find(key);
        const bool on = at != entry.end() && at->is_boolean() ? at->get<bool>() : byDefault;
        return on ? formTexts(t).methodOn() : formTexts(t).methodOff();
    };
}

const FormTexts& formTexts(const QWidget* context)
{
    return formTexts(RootScope::translationsOf(context));
}

Wording formText(const QString& (FormTexts::*text)() const)
{
    const FormTexts& (*of)(const i18n::Translations&) = formTexts;
    return sectionText(of, text);
}

FormHeader formHeader(QWidget* parent, const Wording& title, const QString& name)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 14}, parent);
    card->setObjectName(name + QStringLiteral("Header"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 10, 10, 10);
    card->contentLayout()->addLayout(row);
    auto* heading = new QLabel(card);
    showWording(heading, title, parent);
    heading->setObjectName(name + QStringLiteral("Title"));
    heading->setWordWrap(true);
    heading->setFont(theme.text.titleMedium.withWeight(600).font());
    row->addWidget(heading, 1);
    auto* save = new BusyButton(QString(), icons::check(), card);
    save->setObjectName(name + QStringLiteral("Save"));
    save->setProperty("variant", QStringLiteral("filled"));
    showInLanguage(save, parent, [save](const i18n::Translations& t) {
        save->setToolTip(formTexts(t).save());
        save->setAccessibleName(formTexts(t).save());
    });
    save->setFixedSize(44, 44);
    // Enter saves, unless it is given to another button the user put the focus on.
    markMainAction(save);
    row->addWidget(save, 0, Qt::AlignVCenter);
    return {card, save};
}

QLabel* formCaption(QWidget* parent, const Wording& text)
{
    auto* caption = new QLabel(parent);
    showWording(caption, text, parent);
    caption->setFont(RootScope::themeOf(parent).text.bodyMedium.withWeight(500).font());
    caption->setWordWrap(true);
    return caption;
}

QWidget* formSwitchRow(QWidget* parent, const Wording& title, const Wording& subtitle, bool on, const QString& objectName,
                       std::function<void(bool)> onToggled)
{
    return product_integrations::switchRow(parent, title, subtitle, on, objectName, std::move(onToggled));
}

namespace {

QLabel* smallLine(QWidget* parent, const QString& name, QColor ColorScheme::*colour)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* line = new QLabel(parent);
    line->setObjectName(name);
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    line->setFont(theme.text.bodySmall.font());
    line->setStyleSheet(QStringLiteral("color: %1;").arg((theme.colors.*colour).name()));
    return line;
}

}  // namespace

QLabel* formMessage(QWidget* parent, const QString& name)
{
    QLabel* line = smallLine(parent, name, &ColorScheme::error);
    line->hide();
    return line;
}

QLabel* formHelp(QWidget* parent, const QString& name)
{
    return smallLine(parent, name, &ColorScheme::onSurfaceVariant);
}

void setFormMessage(QLabel* line, std::optional<Wording> message)
{
    showCheckMessage(line, std::move(message));
}

void clearFormLayout(QLayout* layout)
{
    retireLayoutItems(layout);
}

void openFormPanel(QWidget* context, QWidget* form, const QString& name, std::optional<int> width)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(form);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new StandardPanelContent(scroll, {.mode = PanelMode::automatic, .width = width});
    content->setObjectName(name);
    openPanel(context, content);
}

QCoro::Task<> runFormSave(QPointer<QWidget> form, QPointer<BusyButton> button, std::function<QCoro::Task<>()> save,
                          std::function<void(bool busy)> onBusy)
{
    const auto busy = [&](bool on) {
        if (!form)
            return;
        if (onBusy)
            onBusy(on);
        if (button) {
            button->setBusy(on);
            button->setEnabled(!on);
        }
    };
    busy(true);
    try {
        if (save) {
            auto saving = save();
            co_await std::move(saving);
        }
    } catch (...) {
        // Reported by the save path (error snack bar and log line); the values stay.
    }
    busy(false);
}

}  // namespace selvo::ui::integrations
