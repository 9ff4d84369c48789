#pragma once

#include "selvo/categories/embadded_category.h"
#include "selvo/core/model/list.h"
#include "selvo/orders/order_item.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPushButton;

namespace selvo::ui::pos {

enum class PosSnack { info = 0, warning = 1, error = 2, success = 3 };

// A snack bar of the point of sale: every bar it shows is withdrawn first, so
// a fast run of scans never queues stale messages. Its text and its action's
// label, given as functions of the texts, follow a language switch while it shows.
void showPosSnackBar(QWidget* context, Wording text, PosSnack kind, std::optional<SnackBarAction> action = {});
// Takes the point of sale's bars away at once, the one showing and those queued.
void withdrawPosSnackBars(QWidget* context);

// "All" and one chip per store category, `selected` checked ("" is All).
[[nodiscard]] QWidget* buildChips(const List<EmbaddedCategory>& categories, const QString& selected, const QString& allLabel,
                                  std::function<void(const QString&)> onSelect);

// The cart bar of the narrow layout: the filled button with the cart badge
// and the subtotal (or "Cart"), then the overlapping avatars of the first lines.
class CartBar final : public QWidget {
    Q_OBJECT
public:
    explicit CartBar(QWidget* parent = nullptr);
    void setCart(const std::vector<OrderItem>& lines, const QString& label, bool enabled);
    [[nodiscard]] QPushButton* button() const { return m_button; }
    // The avatars shown and the "+n" of the further lines (empty when none).
    [[nodiscard]] int avatarCount() const;
    [[nodiscard]] QString moreText() const;
    std::function<void()> onOpen;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_button;
    QWidget* m_avatars;
    std::vector<OrderItem> m_lines;
};

}  // namespace selvo::ui::pos
