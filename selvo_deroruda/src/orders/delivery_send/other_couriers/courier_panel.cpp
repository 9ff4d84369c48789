#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QBoxLayout>

namespace selvo::ui {

void openCourierFormPanel(QWidget* context, FormDialog::Options options, const QString& name, int width)
{
    options.asDialog = false;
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

void reportCourierFailure(QWidget* where, const SendFailure& failure, const CourierFailureTexts& texts)
{
    if (!where)
        return;
    switch (failure.kind) {
    case SendFailureKind::validation:
        showErrorSnackBar(where, texts.error + QStringLiteral(": ") + courierText(joinTexts(failure.messages, ", ")));
        return;
    case SendFailureKind::fields:
        showErrorSnackBar(where, courierText(joinTexts(failure.fields->allMessages(), "\n")));
        return;
    case SendFailureKind::http:
        showErrorSnackBar(where, failure.message ? courierText(*failure.message) : texts.unknown);
        return;
    case SendFailureKind::handover:
        if (failure.created())
            showWarningSnackBar(where, texts.sent + QLatin1Char('\n') + courierText(failure.message.value_or("")));
        else
            showErrorSnackBar(where, courierText(failure.message.value_or("")));
        return;
    case SendFailureKind::other:
        showErrorSnackBar(where, texts.unknown);
        return;
    }
}

YalidineRule optionalMaxLength(const YalidineRules& rules, int limit)
{
    return [m = rules.maxLengthText(limit), limit](const QString& text) -> std::optional<QString> {
        return text.size() > limit ? std::optional(m) : std::nullopt;
    };
}

YalidineRule minLengthRule(const QObject* context, int limit)
{
    const QString m = i18n::translationsOf(context).yalidine().fieldRules().minLength(limit);
    return [m, limit](const QString& text) -> std::optional<QString> {
        return text.trimmed().isEmpty() || text.size() < limit ? std::optional(m) : std::nullopt;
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
