#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

namespace selvo::ui {

// Width classes: small below 500, medium below 960, large below 1280, extra
// large below 1920, extra-extra large from 1920.
enum class WidthClass { sm, md, lg, xl, xxl };
[[nodiscard]] WidthClass widthClassOf(double width);

template <typename T>
struct ScreenValues {
    std::optional<T> sm, md, lg, xl, xxl;
};

// The value for the width's class, else the nearest larger class that has one,
// else the nearest smaller one.
template <typename T>
[[nodiscard]] std::optional<T> forScreen(double width, const ScreenValues<T>& v)
{
    const std::array<const std::optional<T>*, 5> all{&v.sm, &v.md, &v.lg, &v.xl, &v.xxl};
    const int own = int(widthClassOf(width));
    for (int i = own; i < 5; ++i)
        if (*all[std::size_t(i)])
            return *all[std::size_t(i)];
    for (int i = own - 1; i >= 0; --i)
        if (*all[std::size_t(i)])
            return *all[std::size_t(i)];
    return std::nullopt;
}

enum class ForScreenWidthOf { mediaQuery, layoutBuilder };

// Shows forScreen's choice among sm, md and lg for the window's width or for
// the width it is given itself.
class ForScreen final : public QWidget {
    Q_OBJECT
public:
    ForScreen(QWidget* sm, QWidget* md, QWidget* lg, ForScreenWidthOf widthOf = ForScreenWidthOf::mediaQuery,
              QWidget* parent = nullptr);
    [[nodiscard]] QWidget* current() const { return m_current; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    void choose();
    std::array<QPointer<QWidget>, 3> m_views;
    ForScreenWidthOf m_widthOf;
    QPointer<QWidget> m_current;
};

}  // namespace selvo::ui
