#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

const i18n::Translations& builderTranslations(const QObject* widget)
{
    return RootScope::translationsOf(widget);
}

Language builderLanguage(const QObject* widget)
{
    if (RootScope* scope = RootScope::of(widget))
        return scope->language();
    return Language::ar;
}

QString operationLabel(const i18n::Translations& texts, braxo::QueryOperation operation)
{
    using Op = braxo::QueryOperation;
    const auto& t = texts.filterBuilder().operations();
    switch (operation) {
    case Op::Equals:
        return t.equals();
    case Op::NotEquals:
        return t.notEquals();
    case Op::GreaterThan:
        return t.greaterThan();
    case Op::LessThan:
        return t.lessThan();
    case Op::GreaterOrEqual:
        return t.greaterThanOrEqual();
    case Op::LessOrEqual:
        return t.lessThanOrEqual();
    case Op::InList:
        return t.inList();
    case Op::NotIn:
        return t.notIn();
    case Op::Contains:
        return t.contains();
    case Op::StartsWith:
        return t.startsWith();
    case Op::EndsWith:
        return t.endsWith();
    case Op::IsNull:
        return t.isNull();
    case Op::IsNotNull:
        return t.isNotNull();
    default:
        return QString::fromUtf8(braxo::wireName(operation));
    }
}

}  // namespace selvo::ui
