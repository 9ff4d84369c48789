#pragma once

#include "selvo_deroruda/i18n/app_locale.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

namespace selvo::i18n {

class Translations;

// Base of every section of the text tree (and of the roots). A section belongs
// to the root of its locale, makes each sub-section on first read and keeps it;
// its leaves read the slots of its locale's table. Generated section types
// derive from it; views only borrow sections for the duration of a build.
class TranslationSection {
public:
    TranslationSection(const TranslationSection&) = delete;
    TranslationSection& operator=(const TranslationSection&) = delete;
    virtual ~TranslationSection();

    // The root of this section's locale; a root's root is itself.
    [[nodiscard]] const Translations& i18nRoot() const { return *m_root; }
    [[nodiscard]] AppLocale locale() const;

    // Read by name, for the few places that read a leaf or a sub-section by
    // its key at run time. Only plain and token texts answer textByKey.
    [[nodiscard]] const QString* textByKey(QStringView key) const;
    [[nodiscard]] const TranslationSection* sectionByKey(QStringView key) const;

    // The keys a section answers by name (filled by the generated types).
    struct LeafKey {
        std::u16string_view key;
        int slot;
    };
    struct Keys {
        std::span<const LeafKey> leaves;
        std::span<const std::u16string_view> children;
    };

protected:
    struct Arg {
        QStringView name;
        QString value;
    };

    // group: the top-level section whose slots this section reads (-1 for a
    // root); firstSlot: the group's slot that this section's slot(0) reads.
    TranslationSection(const Translations& root, int group, int firstSlot = 0);

    [[nodiscard]] const QString& slot(int index) const { return m_slots[index]; }
    // The text of a parameterised slot with every {name} of `args` filled in.
    [[nodiscard]] QString format(int index, std::initializer_list<Arg> args) const;
    // The form of a plural text (six slots from `first`, zero to other) that the
    // locale's rule picks for `count`, filled in like format().
    [[nodiscard]] QString plural(int first, qint64 count, std::initializer_list<Arg> args) const;
    // A list slot: its items as a new list.
    [[nodiscard]] QStringList list(int index) const;

    // The sub-section at `ordinal` (its place in keys().children), made by
    // makeChild() on its first read and kept.
    [[nodiscard]] const TranslationSection& child(int ordinal) const;

    [[nodiscard]] virtual const Keys& keys() const = 0;
    // A new section of this section's locale for the sub-section at `ordinal`.
    [[nodiscard]] virtual TranslationSection* makeChild(int ordinal) const;

private:
    const Translations* m_root;
    const QString* m_slots;
    mutable std::unique_ptr<std::unique_ptr<TranslationSection>[]> m_children;
};

}  // namespace selvo::i18n
