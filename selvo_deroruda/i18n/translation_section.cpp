#include "selvo_deroruda/i18n/translation_section.h"

#include "selvo_deroruda/i18n/plural_rules.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"

namespace selvo::i18n {

namespace {

// Items of a list slot are separated by the unit separator.
constexpr QChar kItemSeparator = QChar(0x1F);


}  // namespace

TranslationSection::TranslationSection(const Translations& root, int group, int firstSlot)
    : m_root(&root), m_slots(group < 0 ? nullptr : root.table().group(group) + firstSlot)
{
}

TranslationSection::~TranslationSection() = default;

AppLocale TranslationSection::locale() const
{
    return m_root->table().locale();
}

const QString* TranslationSection::textByKey(QStringView key) const
{
    for (const LeafKey& leaf : keys().leaves) {
        if (key == QStringView(leaf.key.data(), qsizetype(leaf.key.size())))
            return &slot(leaf.slot);
    }
    return nullptr;
}

const TranslationSection* TranslationSection::sectionByKey(QStringView key) const
{
    const std::span<const std::u16string_view> children = keys().children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (key == QStringView(children[i].data(), qsizetype(children[i].size())))
            return &child(int(i));
    }
    return nullptr;
}

const TranslationSection& TranslationSection::child(int ordinal) const
{
    if (!m_children)
        m_children = std::make_unique<std::unique_ptr<TranslationSection>[]>(keys().children.size());
    std::unique_ptr<TranslationSection>& made = m_children[std::size_t(ordinal)];
    if (!made)
        made.reset(makeChild(ordinal));
    return *made;
}

TranslationSection* TranslationSection::makeChild(int ordinal) const
{
    (void)ordinal;
    return nullptr;
}

QString TranslationSection::format(int index, std::initializer_list<Arg> args) const
{
    const QString& text = slot(index);
    QString out;
    out.reserve(text.size() + 16);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'{', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        const QStringView name = QStringView(text).sliced(open + 1, close - open - 1);
        const Arg* match = nullptr;
        for (const Arg& arg : args) {
            if (arg.name == name) {
                match = &arg;
                break;
            }
        }
        if (match) {
            out += QStringView(text).sliced(pos, open - pos);
            out += match->value;
            pos = close + 1;
        } else {
            out += QStringView(text).sliced(pos, open + 1 - pos);
            pos = open + 1;
        }
    }
    out += QStringView(text).sliced(pos);
    return out;
}

QString TranslationSection::plural(int first, qint64 count, std::initializer_list<Arg> args) const
{
    const int other = first + int(PluralCategory::other);
    int index = first + int(pluralCategory(locale(), count));
    if (slot(index).isEmpty())
        index = other;
    return format(index, args);
}

QStringList TranslationSection::list(int index) const
{
    const QString& joined = slot(index);
    if (joined.isEmpty())
        return {};
    return joined.split(kItemSeparator);
}

}  // namespace selvo::i18n
