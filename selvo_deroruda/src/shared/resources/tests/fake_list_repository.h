#pragma once

#include "selvo/core/json.h"
#include "selvo/core/list_response.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QCoreApplication>
#include <QPromise>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace selvo::ui::testing {

struct FakeItem {
    std::string id;
    [[nodiscard]] std::string toString() const { return "FakeItem(id: " + id + ")"; }
    bool operator==(const FakeItem&) const = default;
};

// A list repository whose answers the test gives, in any order.
class FakeListRepository {
public:
    struct Call {
        std::optional<int> page;
        std::optional<int> limit;
        Json params;
        QPromise<void> gate;
        ListResponse<FakeItem> answer;
        bool fail = false;
        std::exception_ptr failure;  // thrown instead of the plain failure when set
        bool answered = false;
    };

    QCoro::Task<ListResponse<FakeItem>> list(std::optional<int> page, std::optional<int> limit, Json params)
    {
        auto call = std::make_shared<Call>();
        call->page = page;
        call->limit = limit;
        call->params = params;
        call->gate.start();
        calls.push_back(call);
        QFuture<void> gate = call->gate.future();
        co_await gate;
        if (call->failure)
            std::rethrow_exception(call->failure);
        if (call->fail)
            throw std::runtime_error("list failed");
        co_return call->answer;
    }

    // Answers call `index` with items "<prefix>1".. and the total (none: a bare list).
    void answer(std::size_t index, int count, std::optional<std::int64_t> total, const std::string& prefix = "i")
    {
        Call& call = *calls.at(index);
        for (int i = 0; i < count; ++i)
            call.answer.data.push_back(FakeItem{prefix + std::to_string(i + 1)});
        call.answer.total = total;
        open(call);
    }
    void fail(std::size_t index, std::exception_ptr failure = {})
    {
        calls.at(index)->fail = true;
        calls.at(index)->failure = std::move(failure);
        open(*calls.at(index));
    }

    // Loads still waiting fail, so no list call is left suspended.
    ~FakeListRepository()
    {
        bool waiting = false;
        for (const auto& call : calls) {
            if (call->answered)
                continue;
            call->fail = true;
            call->answered = true;
            call->gate.finish();
            waiting = true;
        }
        if (waiting)
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
    }

    std::vector<std::shared_ptr<Call>> calls;

private:
    static void open(Call& call)
    {
        call.answered = true;
        call.gate.finish();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

}  // namespace selvo::ui::testing
