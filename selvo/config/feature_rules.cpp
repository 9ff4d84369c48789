#include "selvo/config/feature_rules.h"

#include <optional>

namespace selvo {

namespace {

class Parser final {
public:
    explicit Parser(QStringView text) : m_text(text) {}

    FeatureRulesExprPtr rule()
    {
        auto root = expression();
        skipSpace();
        return root && m_at == m_text.size() ? root : nullptr;
    }

private:
    void skipSpace()
    {
        while (m_at < m_text.size() && isRuleSpace(m_text[m_at].unicode()))
            ++m_at;
    }
    bool take(char16_t op)
    {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == op) {
            ++m_at;
            return true;
        }
        return false;
    }

    FeatureRulesExprPtr expression()
    {
        std::vector<FeatureRulesExprPtr> terms;
        auto first = term();
        if (!first)
            return nullptr;
        terms.push_back(std::move(first));
        while (take(u'+')) {
            auto next = term();
            if (!next)
                return nullptr;
            terms.push_back(std::move(next));
        }
        if (terms.size() == 1)
            return terms.front();
        return std::make_shared<FeatureRulesOr>(std::move(terms));
    }

    FeatureRulesExprPtr term()
    {
        std::vector<FeatureRulesExprPtr> factors;
        auto first = factor();
        if (!first)
            return nullptr;
        factors.push_back(std::move(first));
        while (take(u'*')) {
            auto next = factor();
            if (!next)
                return nullptr;
            factors.push_back(std::move(next));
        }
        if (factors.size() == 1)
            return factors.front();
        return std::make_shared<FeatureRulesAnd>(std::move(factors));
    }

    // Negations are counted, not recursed into, and bounded: evaluating, printing
    // and freeing a chain recurse once per "!", so a rule of a million of them is
    // refused rather than allowed to run the stack out.
    static constexpr qsizetype kMaxNegations = 256;

    FeatureRulesExprPtr factor()
    {
        qsizetype negations = 0;
        while (take(u'!')) {
            if (++negations > kMaxNegations)
                return nullptr;
        }
        auto node = name();
        for (; node && negations > 0; --negations)
            node = std::make_shared<FeatureRulesNot>(std::move(node));
        return node;
    }

    FeatureRulesExprPtr name()
    {
        skipSpace();
        static const QStringView names[] = {u"android", u"ios", u"web", u"macos"};
        for (const auto candidate : names) {
            if (m_text.mid(m_at).startsWith(candidate)) {
                m_at += candidate.size();
                return std::make_shared<FeatureRulesVar>(candidate.toString());
            }
        }
        return nullptr;
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

QString joined(const std::vector<FeatureRulesExprPtr>& children, QChar separator)
{
    QString out;
    for (const auto& child : children) {
        if (!out.isEmpty())
            out += separator;
        out += child->toString();
    }
    return out;
}

}  // namespace

bool isRuleSpace(char16_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680)
        return true;
    if (c >= 0x2000 && c <= 0x200A)
        return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

QStringView trimRuleSpace(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isRuleSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isRuleSpace(text[end - 1].unicode()))
        --end;
    return text.mid(begin, end - begin);
}

PlatformRulesContext PlatformRulesContext::running()
{
#if defined(Q_OS_ANDROID)
    return {true, false, false, false};
#elif defined(Q_OS_IOS)
    return {false, true, false, false};
#elif defined(Q_OS_MACOS)
    return {false, false, false, true};
#else
    return {false, false, false, false};
#endif
}

bool FeatureRulesVar::eval(const FeatureRulesContext& context) const
{
    if (m_name == u"android")
        return context.isAndroid();
    if (m_name == u"ios")
        return context.isIOS();
    if (m_name == u"web")
        return context.isWeb();
    if (m_name == u"macos")
        return context.isMacOS();
    return false;
}

bool FeatureRulesAnd::eval(const FeatureRulesContext& context) const
{
    for (const auto& child : m_children)
        if (!child->eval(context))
            return false;
    return true;
}

QString FeatureRulesAnd::toString() const { return joined(m_children, u'*'); }

bool FeatureRulesOr::eval(const FeatureRulesContext& context) const
{
    for (const auto& child : m_children)
        if (child->eval(context))
            return true;
    return false;
}

QString FeatureRulesOr::toString() const { return joined(m_children, u'+'); }

FeatureRulesParseResult parseFeatureRules(QStringView text)
{
    const QStringView rule = trimRuleSpace(text);
    if (rule.isEmpty())
        return FeatureRulesParseError{};
    if (auto root = Parser(rule).rule())
        return FeatureRulesParseOk{std::move(root)};
    return FeatureRulesParseError{};
}

bool evaluateFeatureRules(QStringView text, const FeatureRulesContext& context)
{
    if (trimRuleSpace(text).isEmpty())
        return true;
    const auto parsed = parseFeatureRules(text);
    const auto* ok = std::get_if<FeatureRulesParseOk>(&parsed);
    return ok && ok->root->eval(context);
}

bool evaluateFeatureRules(QStringView text) { return evaluateFeatureRules(text, PlatformRulesContext::running()); }

}  // namespace selvo
