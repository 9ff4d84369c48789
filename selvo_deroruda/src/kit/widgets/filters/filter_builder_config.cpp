#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"

namespace selvo::ui {

using Op = braxo::QueryOperation;

const FilterFieldConfig* FilterBuilderConfig::getField(const std::optional<std::string>& key) const
{
    if (!key)
        return nullptr;
    const QString wanted = QString::fromStdString(*key);
    for (const FilterFieldConfig& field : fields)
        if (field.key == wanted)
            return &field;
    return nullptr;
}

const std::vector<Op>& availableOperations(const FilterFieldConfig* field)
{
    static const std::vector<Op> general{Op::Equals, Op::NotEquals, Op::Contains, Op::InList,
                                         Op::NotIn,  Op::IsNull,    Op::IsNotNull};
    static const std::vector<Op> text{Op::Equals,   Op::NotEquals, Op::Contains, Op::StartsWith, Op::EndsWith,
                                      Op::InList,   Op::NotIn,     Op::IsNull,   Op::IsNotNull};
    static const std::vector<Op> number{Op::Equals,    Op::NotEquals,   Op::GreaterThan, Op::GreaterOrEqual,
                                        Op::LessThan,  Op::LessOrEqual, Op::InList,      Op::NotIn,
                                        Op::IsNull,    Op::IsNotNull};
    static const std::vector<Op> date{Op::Equals,   Op::NotEquals,   Op::GreaterThan, Op::GreaterOrEqual,
                                      Op::LessThan, Op::LessOrEqual, Op::IsNull,      Op::IsNotNull};
    static const std::vector<Op> select{Op::Equals, Op::NotEquals, Op::InList, Op::NotIn, Op::IsNull, Op::IsNotNull};
    static const std::vector<Op> multiSelect{Op::InList, Op::NotIn, Op::IsNull, Op::IsNotNull};
    static const std::vector<Op> boolean{Op::Equals, Op::IsNull, Op::IsNotNull};
    if (!field)
        return general;
    switch (field->type) {
    case FilterFieldType::text:
        return text;
    case FilterFieldType::number:
        return number;
    case FilterFieldType::date:
    case FilterFieldType::dateTime:
        return date;
    case FilterFieldType::select:
        return select;
    case FilterFieldType::multiSelect:
        return multiSelect;
    case FilterFieldType::boolean:
        return boolean;
    }
    return general;
}

}  // namespace selvo::ui
