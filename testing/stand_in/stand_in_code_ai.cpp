// The AI code actions of the stand-in server: a demo custom component for
// POST /actions/generateCustomComponentCode and a short piece of content in
// the asked language for POST /actions/generateSimpleCode. Tests script other
// replies on the same paths.
#include "testing/stand_in/stand_in_code_ai.h"

#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

constexpr const char* kCodeAi = "__code_ai";

std::chrono::milliseconds replyDelay(const StandInServer& server)
{
    const std::optional<ordered_json> setting = server.find(kCodeAi, "delay");
    return std::chrono::milliseconds(setting ? setting->value("ms", 0) : 0);
}

bool demoSlot(const StandInServer& server)
{
    const std::optional<ordered_json> setting = server.find(kCodeAi, "slot");
    return setting && setting->value("on", false);
}

ordered_json demoComponent(const std::string& input, bool withSlot)
{
    ordered_json reply = {{"success", true},
            {"code", "export default function PromoBanner({ title, subtitle }) {\n"
                     "  return (\n"
                     "    <section className=\"promo\">\n"
                     "      <h2>{title}</h2>\n"
                     "      <p>{subtitle}</p>\n"
                     "    </section>\n"
                     "  );\n"
                     "}\n"},
            {"propsSchema",
             {{"title", {{"name", "Title"}, {"type", "string"}, {"default", "Summer sale"}}},
              {"subtitle", {{"name", "Subtitle"}, {"type", "string"}, {"default", input}}}}},
            {"props", {{"title", "Summer sale"}, {"subtitle", input}}},
            {"title", "Promo banner"},
            {"message", "Custom component generated"}};
    if (withSlot) {
        reply["code"] = "export default function PromoBanner({ title, subtitle, slots }) {\n"
                        "  return (\n"
                        "    <section className=\"promo\">\n"
                        "      <h2>{title}</h2>\n"
                        "      <p>{subtitle}</p>\n"
                        "      {slots.content}\n"
                        "    </section>\n"
                        "  );\n"
                        "}\n";
        reply["slotsSchema"] = {{"content", {{"name", "Content"}, {"maxChildren", 2}}}};
        reply["slots"] = {{"content", {{{"type", "rich_text"}, {"props", {{"text", "Free delivery on every order"}}}}}}};
        reply["slotsLayout"] = {{"md", {{"type", "column"}, {"children", {"content"}}}}};
    }
    return reply;
}

std::string demoContent(const std::string& language)
{
    if (language == "css")
        return ".promo {\n  padding: 24px;\n  border-radius: 16px;\n  background: #fff7ed;\n}\n";
    if (language == "javascript")
        return "document.querySelectorAll('.promo').forEach((el) => el.classList.add('shown'));\n";
    if (language == "markdown")
        return "## Summer sale\n\n- Free delivery\n- Easy returns\n";
    return "<section class=\"promo\">\n  <h2>Summer sale</h2>\n  <p>Free delivery on every order.</p>\n</section>\n";
}

ordered_json bodyOf(const LoggedRequest& request)
{
    const ordered_json body = ordered_json::parse(request.body, nullptr, false);
    return body.is_object() ? body : ordered_json::object();
}

}  // namespace

void setCodeAiReplyDelay(StandInServer& server, std::chrono::milliseconds delay)
{
    server.put(kCodeAi, {{"id", "delay"}, {"ms", delay.count()}});
}

void setCodeAiDemoSlot(StandInServer& server, bool withSlot)
{
    server.put(kCodeAi, {{"id", "slot"}, {"on", withSlot}});
}

void installCodeAiRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("POST", "/actions/generateCustomComponentCode", [s](const LoggedRequest& request) {
        const ordered_json body = bodyOf(request);
        Answer answer = Answer::json(200, demoComponent(body.value("input", std::string()), demoSlot(*s)));
        answer.delay = replyDelay(*s);
        return std::optional(answer);
    });
    server.builtinRoute("POST", "/actions/generateSimpleCode", [s](const LoggedRequest& request) {
        const ordered_json body = bodyOf(request);
        Answer answer = Answer::json(
            200, {{"success", true},
                  {"data", demoContent(body.value("language", std::string("html")))},
                  {"message", "Content generated"}});
        answer.delay = replyDelay(*s);
        return std::optional(answer);
    });
}

}  // namespace selvo::testing
