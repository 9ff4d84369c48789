#pragma once

#include <QWidget>

#include <functional>

class QToolButton;
class QPushButton;

namespace selvo::ui {

class MenuRow;

// The panel of the account menu: the language and theme sections (each opens
// in place), the zoom row, profile, feedback and sign-out. `close` closes the
// menu it is shown in; `feedback` runs after the feedback entry closed it.
class ProfileMenuPanel final : public QWidget {
    Q_OBJECT
public:
    explicit ProfileMenuPanel(std::function<void()> close, std::function<void()> feedback = {},
                              QWidget* parent = nullptr);

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void chooseLanguage(const QString& code);
    void chooseTheme(int mode);
    void zoomTo(double zoom);
    void connectSettings();

    std::function<void()> m_close;
    MenuRow* m_languageHeader;
    QWidget* m_languages;
    std::vector<MenuRow*> m_languageRows;
    MenuRow* m_themeHeader;
    QWidget* m_themes;
    std::vector<MenuRow*> m_themeRows;
    QToolButton* m_zoomOut;
    QPushButton* m_zoomValue;
    QToolButton* m_zoomIn;
    MenuRow* m_profile;
    MenuRow* m_feedback;
    MenuRow* m_signOut;
    bool m_connected = false;
};

}  // namespace selvo::ui
