#pragma once

#include "selvo/config/app_config.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QNetworkAccessManager;
class QPushButton;

namespace selvo::ui {

class Route;

// A remote pop-up over the whole window: its picture centred (a progress
// circle while it loads, a broken-picture glyph when it cannot), and "Close"
// at the bottom. A tap on the picture runs the action (a route through
// Navigation, a link only through openOutside), calls `onInteracted` and
// closes the route with the PopupAction; "Close" closes it with nothing. The
// shown picture is the dialog's main action: Enter runs it, Tab reaches it.
class PopupDialog final : public QWidget {
    Q_OBJECT
public:
    PopupDialog(PopupConfig popup, QHash<QString, QString> pathParameters, std::function<void()> onInteracted,
                QWidget* parent = nullptr);

    enum class Picture { loading, shown, failed };
    [[nodiscard]] Picture picture() const { return m_state; }
    [[nodiscard]] QRect pictureRect() const;
    [[nodiscard]] QSize sizeHint() const override;

    // What a tap on the picture does.
    void runAction();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void retranslate();

    PopupConfig m_popup;
    QHash<QString, QString> m_pathParameters;
    std::function<void()> m_onInteracted;
    QNetworkAccessManager* m_network;
    QImage m_image;
    Picture m_state = Picture::loading;
    QPushButton* m_close;
    QAbstractButton* m_picture;
    int m_spin = 0;
    int m_spinTimer = 0;
    bool m_acted = false;
};

// Opens the dialog as a modal route on the root overlay of `context` (a
// barrier of black at 10 %).
Route* showPopupDialog(QWidget* context, PopupConfig popup, QHash<QString, QString> pathParameters,
                       std::function<void()> onInteracted);

}  // namespace selvo::ui
