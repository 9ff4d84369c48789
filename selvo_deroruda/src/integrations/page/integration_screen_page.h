#pragma once

// The frame of the integrations' full-page screens: an app bar with a back
// button and a start-aligned title, and a body that is either the centred
// loading logo or the screen's scrolling content.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace selvo::ui {
class ReraviriStoresBloc;
}

namespace selvo::ui::integrations {

class IntegrationScreenPage : public QWidget {
    Q_OBJECT
public:
    // The screen of the store `storeId`; the back button goes to its hub
    // when there is nothing to pop.
    IntegrationScreenPage(QString storeId, QWidget* parent = nullptr);

    void setTitle(const QString& title, const Glyph& icon = {});
    void setLoading(bool loading);
    [[nodiscard]] bool isLoading() const;
    // The scrolling column's content widget, replaced whole; the scroll position stays.
    void setContent(QWidget* content);
    // Where a content is best made: `setContent` then leaves it in place.
    [[nodiscard]] QWidget* contentParent() const;
    [[nodiscard]] QWidget* content() const { return m_content; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    // The current store of the stores holder when it is the screen's store.
    [[nodiscard]] std::optional<Store> shownStore() const;

protected:
    // Called once the screen sits under the root view, then on every change of the stores holder.
    virtual void follow() {}
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintBack();

    QString m_storeId;
    QPointer<ReraviriStoresBloc> m_holder;
    bool m_following = false;
    QToolButton* m_back;
    QWidget* m_titleIcon = nullptr;
    QLabel* m_title;
    QStackedLayout* m_stack;
    QWidget* m_loading;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
};

}  // namespace selvo::ui::integrations
