#pragma once

// A page without a web engine: it keeps the scripts the bridge runs and posts
// what a test tells it to, optionally answering calls by itself.

#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"

#include "selvo/core/json.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::code_editor::testing {

class FakeMonacoPage final : public MonacoPage {
public:
    QStringList scripts;
    // The same scripts, kept after the page is gone.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    QUrl loaded;
    std::optional<QColor> background;
    bool backgroundSupported = true;
    // Answers a call by itself (queued, as a page would): the reply value,
    // or none to stay silent.
    std::function<std::optional<Json>(const Json& call)> responder;

    bool setBackgroundColor(const QColor& color) override
    {
        background = color;
        return backgroundSupported;
    }
    void load(const QUrl& url) override { loaded = url; }
    QCoro::Task<> runJavaScript(QString script) override
    {
        scripts << script;
        *journal << script;
        if (responder) {
            const Json call = callOf(script);
            if (std::optional<Json> value = responder(call)) {
                const Json reply = Json::object(
                    {{"type", "_return"}, {"payload", Json::object({{"callId", call["callId"]}, {"value", *value}})}});
                QMetaObject::invokeMethod(this, [this, reply] { post(reply); }, Qt::QueuedConnection);
            }
        }
        co_return;
    }
    QWidget* widget() override { return shown; }
    QPointer<QWidget> shown;  // the view to show, none by default

    void post(const Json& message) { emit messagePosted(QString::fromStdString(message.dump())); }
    void postText(const QString& text) { emit messagePosted(text); }
    void ready() { post(Json::object({{"type", "bridge.ready"}})); }
    void reply(const QString& callId, const Json& value)
    {
        post(Json::object({{"type", "_return"}, {"payload", Json::object({{"callId", Json(callId.toStdString())}, {"value", value}})}}));
    }
    void event(const char* type, Json payload)
    {
        post(Json::object({{"type", type}, {"payload", std::move(payload)}}));
    }

    // The call object of one dispatch script.
    static Json callOf(const QString& script)
    {
        const QString head = QStringLiteral("window.__vadDispatch(");
        if (!script.startsWith(head) || !script.endsWith(QLatin1Char(')')))
            return Json();
        return Json::parse(script.mid(head.size(), script.size() - head.size() - 1).toStdString());
    }
    [[nodiscard]] std::vector<Json> calls() const
    {
        std::vector<Json> out;
        for (const QString& s : scripts)
            out.push_back(callOf(s));
        return out;
    }
    [[nodiscard]] QStringList methods() const { return methodsOf(scripts); }
    static QStringList methodsOf(const QStringList& scripts)
    {
        QStringList out;
        for (const QString& script : scripts)
            out << QString::fromStdString(callOf(script)["method"]->get<std::string>());
        return out;
    }
};

// Installs a factory of fake pages for a test's lifetime; `made` lists them.
struct FakePages final {
    std::vector<QPointer<FakeMonacoPage>> made;
    std::vector<std::shared_ptr<QStringList>> journals;  // one per page made, in order
    std::function<void(FakeMonacoPage&)> prepare;

    FakePages()
    {
        NativeMonacoBridge::setPageFactory([this]() -> std::unique_ptr<MonacoPage> {
            auto page = std::make_unique<FakeMonacoPage>();
            if (prepare)
                prepare(*page);
            made.emplace_back(page.get());
            journals.push_back(page->journal);
            return page;
        });
    }
    ~FakePages() { NativeMonacoBridge::setPageFactory({}); }
    FakePages(const FakePages&) = delete;
    FakePages& operator=(const FakePages&) = delete;

    [[nodiscard]] FakeMonacoPage* last() const { return made.empty() ? nullptr : made.back().data(); }

    // A page that is ready at once and answers "editor.create" with e-<n>.
    static void answering(FakeMonacoPage& page)
    {
        auto editors = std::make_shared<int>(0);
        page.responder = [editors](const Json& call) -> std::optional<Json> {
            const std::string method = call["method"]->get<std::string>();
            if (method == "editor.create")
                return Json("e-" + std::to_string(++*editors));
            return Json();
        };
        QMetaObject::invokeMethod(&page, [p = &page] { p->ready(); }, Qt::QueuedConnection);
    }
};

}  // namespace selvo::code_editor::testing
