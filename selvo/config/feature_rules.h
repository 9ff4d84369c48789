#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <variant>
#include <vector>

namespace selvo {

// The platform flags a rule is evaluated against.
class FeatureRulesContext {
public:
    virtual ~FeatureRulesContext() = default;
    [[nodiscard]] virtual bool isAndroid() const = 0;
    [[nodiscard]] virtual bool isIOS() const = 0;
    [[nodiscard]] virtual bool isWeb() const = 0;
    [[nodiscard]] virtual bool isMacOS() const = 0;
};

class PlatformRulesContext final : public FeatureRulesContext {
public:
    PlatformRulesContext(bool android, bool ios, bool web, bool macos)
        : m_android(android), m_ios(ios), m_web(web), m_macos(macos)
    {
    }
    // The platform this build runs on; the desktop builds for Windows and Linux have every flag false.
    [[nodiscard]] static PlatformRulesContext running();

    [[nodiscard]] bool isAndroid() const override { return m_android; }
    [[nodiscard]] bool isIOS() const override { return m_ios; }
    [[nodiscard]] bool isWeb() const override { return m_web; }
    [[nodiscard]] bool isMacOS() const override { return m_macos; }

private:
    bool m_android;
    bool m_ios;
    bool m_web;
    bool m_macos;
};

class FeatureRulesExpr;
using FeatureRulesExprPtr = std::shared_ptr<const FeatureRulesExpr>;

// A parsed rule. The text form has no spaces and parses back to the same tree.
class FeatureRulesExpr {
public:
    virtual ~FeatureRulesExpr() = default;
    [[nodiscard]] virtual bool eval(const FeatureRulesContext& context) const = 0;
    [[nodiscard]] virtual QString toString() const = 0;
};

class FeatureRulesVar final : public FeatureRulesExpr {
public:
    explicit FeatureRulesVar(QString name) : m_name(std::move(name)) {}
    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] bool eval(const FeatureRulesContext& context) const override;
    [[nodiscard]] QString toString() const override { return m_name; }

private:
    QString m_name;  // "android", "ios", "web" or "macos"
};

class FeatureRulesNot final : public FeatureRulesExpr {
public:
    explicit FeatureRulesNot(FeatureRulesExprPtr child) : m_child(std::move(child)) {}
    [[nodiscard]] const FeatureRulesExprPtr& child() const { return m_child; }
    [[nodiscard]] bool eval(const FeatureRulesContext& context) const override { return !m_child->eval(context); }
    [[nodiscard]] QString toString() const override { return u'!' + m_child->toString(); }

private:
    FeatureRulesExprPtr m_child;
};

class FeatureRulesAnd final : public FeatureRulesExpr {
public:
    explicit FeatureRulesAnd(std::vector<FeatureRulesExprPtr> children) : m_children(std::move(children)) {}
    [[nodiscard]] const std::vector<FeatureRulesExprPtr>& children() const { return m_children; }
    [[nodiscard]] bool eval(const FeatureRulesContext& context) const override;
    [[nodiscard]] QString toString() const override;

private:
    std::vector<FeatureRulesExprPtr> m_children;
};

class FeatureRulesOr final : public FeatureRulesExpr {
public:
    explicit FeatureRulesOr(std::vector<FeatureRulesExprPtr> children) : m_children(std::move(children)) {}
    [[nodiscard]] const std::vector<FeatureRulesExprPtr>& children() const { return m_children; }
    [[nodiscard]] bool eval(const FeatureRulesContext& context) const override;
    [[nodiscard]] QString toString() const override;

private:
    std::vector<FeatureRulesExprPtr> m_children;
};

struct FeatureRulesParseOk final {
    FeatureRulesExprPtr root;
};
struct FeatureRulesParseError final {};
using FeatureRulesParseResult = std::variant<FeatureRulesParseOk, FeatureRulesParseError>;

// Parses a rule: names android, ios, web, macos; "!" not, "*" and, "+" or, from
// tightest to loosest; white space around any token. An empty text is an error.
[[nodiscard]] FeatureRulesParseResult parseFeatureRules(QStringView text);
// True for an empty rule, false for one that does not parse, else its value on this platform.
[[nodiscard]] bool evaluateFeatureRules(QStringView text);
[[nodiscard]] bool evaluateFeatureRules(QStringView text, const FeatureRulesContext& context);

// The white space of rules: tab, LF, VT, FF, CR, space, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 and U+FEFF.
[[nodiscard]] bool isRuleSpace(char16_t c);
[[nodiscard]] QStringView trimRuleSpace(QStringView text);

}  // namespace selvo
