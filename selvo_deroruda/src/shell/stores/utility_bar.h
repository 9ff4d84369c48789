#pragma once

#include <QToolButton>
#include <QWidget>

namespace selvo::ui {

class MenuController;
class Menu;
class MenuRow;

// The theme button of the stores home: the current mode's icon and name; a
// press moves the mode along system → light → dark → system.
class ThemeToggleButton final : public QToolButton {
    Q_OBJECT
public:
    explicit ThemeToggleButton(QWidget* parent = nullptr);
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_connected = false;
};

// The language button of the narrow stores home: the current language's flag;
// its menu lists the three languages and sends the chosen one at once.
class MobileLanguageButton final : public QWidget {
    Q_OBJECT
public:
    explicit MobileLanguageButton(QWidget* parent = nullptr);
    [[nodiscard]] MenuController* menuController() const { return m_controller; }
    [[nodiscard]] QString currentCode() const;
    [[nodiscard]] QSize sizeHint() const override { return {40, 40}; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void choose(const QString& code);

    MenuController* m_controller;  // one for the life of the button
    Menu* m_menu;
    QToolButton* m_button;
    std::vector<MenuRow*> m_rows;
    bool m_connected = false;
};

// The narrow bar at the end edge of the wide stores home: the profile button,
// the language menu, notifications and, at the bottom, the theme button.
class RightUtilityBar final : public QWidget {
    Q_OBJECT
public:
    explicit RightUtilityBar(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    QToolButton* m_notifications;
    bool m_connected = false;
};

}  // namespace selvo::ui
