#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_panel.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"

#include <QBoxLayout>
#include <QEvent>

namespace selvo::ui {

void openCourierFormPanel(QWidget* context, FormDialog::Options options, const QString& name, int width)
{
    options.asDialog = false;
    if (options.submitLabel.isEmpty()) {
        options.submitLabel = courierSendLabel();
        options.submitIcon = courierSendIcon();
    }
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(name + QStringLiteral("Dialog"));
    // The in-place frame has no side margins of its own.
    dialog->setContentsMargins(16, 0, 16, 0);
    StandardPanelContent::Options panelOptions;
    panelOptions.width = width;
    auto* content = new StandardPanelContent(dialog, panelOptions);
    content->setObjectName(name + QStringLiteral("Panel"));
    openPanel(context, content);
    broadcastLanguageChange(content);
}

void reportCourierFailure(const OutcomePlace& where, const SendFailure& failure, const CourierFailureTexts& texts)
{
    switch (failure.kind) {
    case SendFailureKind::validation:
        where.showError([error = texts.error, why = courierText(joinTexts(failure.messages, ", "))](
                            const i18n::Translations& t) { return t.g().labelled(error.in(t), why); });
        return;
    case SendFailureKind::fields:
        where.showError(courierText(joinTexts(failure.fields->allMessages(), "\n")));
        return;
    case SendFailureKind::http:
        where.showError(failure.message ? courierText(*failure.message) : texts.unknown);
        return;
    case SendFailureKind::handover:
        if (failure.created())
            where.showWarning([sent = texts.sent, note = failure.handoverText](
                                  const i18n::Translations& t) { return sent.in(t) + QLatin1Char('\n') + note.in(t); });
        else
            where.showError(failure.handoverText);
        return;
    case SendFailureKind::other:
        where.showError(texts.unknown);
        return;
    }
}

const i18n::TranslationsAppOrdersDialogsNoestAr& noestTexts(const i18n::Translations& t)
{
    return t.app().orders().dialogs().noest();
}

YalidineRule optionalMaxLength(const YalidineRules& rules, int limit)
{
    return [m = rules.maxLengthText(limit), limit](const QString& text) -> std::optional<QString> {
        return text.size() > limit ? std::optional(m) : std::nullopt;
    };
}

YalidineWording courierWords(YalidineText label, CourierChecks checks, YalidineText hint)
{
    return [label = std::move(label), checks = std::move(checks), hint = std::move(hint)](const i18n::Translations& t) {
        const YalidineRules rules(t);
        return YalidineFieldWords{label(t), hint ? hint(t) : QString(), checks ? checks(rules) : std::vector<YalidineRule>{}};
    };
}

QWidget* courierPair(QWidget* first, QWidget* second, bool sideBySide)
{
    auto* pair = new QWidget;
    auto* layout = new QBoxLayout(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(first, 1, Qt::AlignTop);
    layout->addWidget(second, 1, Qt::AlignTop);
    return pair;
}

}  // namespace selvo::ui
