#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QListView>
#include <QString>

#include <functional>
#include <vector>

namespace selvo::ui {

// One menu entry of a picker: a round picture (or the placeholder glyph) and a name.
struct PickerEntry final {
    QString name;
    QString imageUrl;  // blank: the placeholder
    Glyph placeholder;
};

// The painted column of a picker's entries; a click chooses one.
class PickerList final : public QListView {
    Q_OBJECT
public:
    PickerList(std::vector<PickerEntry> entries, std::function<void(int)> onChosen, QWidget* parent = nullptr);
    [[nodiscard]] int count() const { return static_cast<int>(m_entries.size()); }
    // Shows these entries in place of the earlier ones; the keys' entry stays by its row.
    void setEntries(std::vector<PickerEntry> entries);
    // Where entry `row` sits, for tests.
    [[nodiscard]] QRect entryRect(int row) const;

private:
    std::vector<PickerEntry> m_entries;
};

// A two-column grid tile of a template: the square picture fading in, the name below.
class TemplateTile final : public QWidget {
    Q_OBJECT
public:
    TemplateTile(QString name, QString imageUrl, std::function<void(QWidget* tile)> onTap, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {180, 210}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width + 30; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_name;
    QString m_imageUrl;
    std::function<void(QWidget*)> m_onTap;
    class Animation* m_fade = nullptr;
};

}  // namespace selvo::ui
