#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QLabel>

namespace selvo::ui {

const i18n::Translations& storesTexts(const QObject* object)
{
    return RootScope::translationsOf(object);
}

QString requiredFieldMessage(const QObject* object)
{
    const RootScope* scope = RootScope::of(object);
    switch (scope ? scope->language() : Language::ar) {
    case Language::en:
        return QStringLiteral("This field cannot be empty.");
    case Language::fr:
        return QStringLiteral("Ce champ ne peut pas être vide.");
    case Language::ar:
        break;
    }
    return QStringLiteral("هذا الحقل يجب ملؤه.");
}

QString firstMessageOr(const std::exception_ptr& error, const QString& fallback)
{
    if (const auto validation = validationOf(error)) {
        const auto messages = validation->messages();
        if (!messages.empty())
            return QString::fromStdString(messages.front());
    }
    return fallback;
}

void setLabelColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace selvo::ui
