#pragma once

#include <QPointer>
#include <QString>
#include <QToolButton>

#include <vector>

class QMenu;

namespace selvo::ui {

class LocaleController;

// One language of the menu, in menu order; the label is in the interface language.
struct LanguageMenuEntry {
    QString code;
    QString label;
    QString flag;
};

// The flag button of the app bars: shows the current language's flag and opens
// a menu of the three languages under it. Choosing a row sends the locale to
// the scope's LocaleController after the current frame, even when it is the
// current language.
class LangugeMenuButton final : public QToolButton {
    Q_OBJECT
public:
    explicit LangugeMenuButton(QWidget* parent = nullptr);

    [[nodiscard]] std::vector<LanguageMenuEntry> entries() const;
    // The entry of the current code; the Arabic entry when none matches.
    [[nodiscard]] LanguageMenuEntry currentEntry() const;
    [[nodiscard]] QString currentCode() const;
    [[nodiscard]] QMenu* menu() const;
    [[nodiscard]] bool isMenuOpen() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void toggleMenu();
    void openMenu();
    void choose(const QString& code);
    void connectController();
    void rebuild();

    QPointer<LocaleController> m_controller;
    QPointer<QMenu> m_menu;
};

}  // namespace selvo::ui
