#pragma once

// The compact body preview of the "Detailed Information" card: one row per
// line of the Markdown, headings, bullets and rules recognised by their
// prefix, everything else shown as it stands. Painted; rows past the bottom
// are cut.

#include <QString>
#include <QWidget>

#include <vector>

namespace selvo::ui {

struct PreviewLine final {
    enum class Kind { gap, heading1, heading2, heading3, bullet, rule, text };
    Kind kind = Kind::text;
    QString text;
    bool operator==(const PreviewLine&) const = default;
};

// Split at every line feed, each line by the first rule that fits.
[[nodiscard]] std::vector<PreviewLine> previewLines(const QString& markdown);

class ProductMarkdownPreview final : public QWidget {
    Q_OBJECT
public:
    explicit ProductMarkdownPreview(QWidget* parent = nullptr);

    void setMarkdown(const QString& markdown);
    [[nodiscard]] const std::vector<PreviewLine>& lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PreviewLine> m_lines;
};

}  // namespace selvo::ui
