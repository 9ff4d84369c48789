#pragma once

// The card every node of the canvas is drawn as: its picture, a row with the
// leading element, the name and the actions (AI edit, duplicate menu,
// delete), and optionally the children area of a layout node under it.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QHBoxLayout;
class QToolButton;
class QLabel;

namespace selvo::template_doc {
class TemplateEditorController;
struct TemplateComponent;
}

namespace selvo::ui {

class MenuController;

struct ComponentCardFields final {
    template_doc::TemplateEditorController* controller = nullptr;  // for the copy targets
    QString name;  // the definition's name, else the type
    std::optional<QString> title;  // the node's own title
    std::optional<QString> imageUrl;
    bool isSelected = false;
    bool compact = false;
    QWidget* leading = nullptr;  // instead of the default drag handle or thumbnail
    QWidget* prefix = nullptr;  // before the leading element (a slot toggle)
    QWidget* child = nullptr;  // under the row (a layout node's children)
    std::function<void()> onTap;
    std::function<void()> onDuplicate;
    std::function<void(const std::string& pageId, const std::string& sectionKey)> onCopyToPage;
    std::function<void()> onAiEdit;
    std::function<void()> onDelete;
};

// The title without surrounding blanks when it holds something, else the name.
[[nodiscard]] QString cardDisplayName(const std::optional<QString>& title, const QString& name);
// The card's name and picture for a node: the definition's "name" or the
// type; the prop "src" for an "image", else the definition's "imageUrl".
[[nodiscard]] QString cardName(const template_doc::TemplateEditorController& controller,
                               const template_doc::TemplateComponent& node);
[[nodiscard]] std::optional<QString> cardImageUrl(const template_doc::TemplateEditorController& controller,
                                                  const template_doc::TemplateComponent& node);

// A picture by address through the scope's image cache; a quiet box while it
// loads or after it failed. A width of 0 stretches.
class CardPicture final : public QWidget {
    Q_OBJECT
public:
    CardPicture(QString url, QSize size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_url;
};

// The rounded card of a library component in the catalogue and the add
// panel's built-in tab: one look for both, a left-button release inside taps
// it. Its name and id labels come from addCatalogueNames.
class CatalogueCardFrame : public QWidget {
    Q_OBJECT
public:
    CatalogueCardFrame(QString objectName, std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

// The component's name (semi-bold) over its id (small, muted) at the reading side.
void addCatalogueNames(QBoxLayout* column, const QString& name, const QString& id, QWidget* card);

class DuplicateMenuAnchor;

class ComponentCard final : public QWidget {
    Q_OBJECT
public:
    explicit ComponentCard(ComponentCardFields fields, QWidget* parent = nullptr);
    [[nodiscard]] const ComponentCardFields& fields() const { return m_fields; }
    [[nodiscard]] QString displayName() const { return cardDisplayName(m_fields.title, m_fields.name); }
    // Brings the card to `fields` in place (name, picture, selection, which
    // actions it offers); the leading, prefix and child widgets it was made
    // with stay, as do its compact flag and controller.
    void setFields(ComponentCardFields fields);
    // Cards made in this process so far (the canvas benchmark checks that an edit makes none).
    [[nodiscard]] static long long madeCount();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placePictures();
    void placeButtons();
    void retranslate();

    ComponentCardFields m_fields;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_preview = nullptr;
    QWidget* m_thumb = nullptr;  // the default leading element
    std::optional<QString> m_shownUrl;
    QLabel* m_name = nullptr;
    QToolButton* m_aiEdit = nullptr;
    DuplicateMenuAnchor* m_duplicate = nullptr;
    QToolButton* m_delete = nullptr;
};

// The duplicate button and its menu: "In place", then "To page" with the
// other pages' sections (or "No other pages"). The actions can be replaced
// while the card stays.
class DuplicateMenuAnchor final : public QWidget {
    Q_OBJECT
public:
    DuplicateMenuAnchor(template_doc::TemplateEditorController* controller, std::function<void()> onDuplicateInPlace,
                        std::function<void(const std::string&, const std::string&)> onCopyToPage, int iconSize,
                        bool compact, QWidget* parent = nullptr);
    [[nodiscard]] MenuController* menuController() const { return m_menu; }
    [[nodiscard]] QToolButton* button() const { return m_button; }
    void setActions(std::function<void()> onDuplicateInPlace,
                    std::function<void(const std::string&, const std::string&)> onCopyToPage);

private:
    // Built each time the menu opens, so it lists the pages as they are then.
    QWidget* buildContent();

    template_doc::TemplateEditorController* m_controller;
    std::function<void()> m_inPlace;
    std::function<void(const std::string&, const std::string&)> m_copyToPage;
    MenuController* m_menu;
    QToolButton* m_button;
};

}  // namespace selvo::ui
