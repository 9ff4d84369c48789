// The shapes scripts/check-coroutine-parameters finds and leaves (its
// --self-test): each line ending in "found" is a place it must name, and it
// must name no other. Read as text, never compiled.

QCoro::Task<> readsAfter(const QString& name)  // found
{
    co_await later();
    use(name);
}

QCoro::Task<> readsAsItAwaits(const QString& name, Store& store)
{
    co_await send(name, store.id);
}

QCoro::Task<> rvalueAndView(Order&& order, QStringView text, std::string_view key)  // found
{
    auto sending = send();
    co_await std::move(sending);
    use(order, text);
}

QCoro::Task<> viewsAfter(int id, std::span<const int> ids)  // found
{
    co_await later();
    use(ids);
}

QCoro::Task<> guardedPointer(QWidget* context, RequestScope* scope, Clock* clock)
{
    QPointer<QWidget> guard(context);
    const ScopedRequest request = scope->start();
    co_await ClockDelay{clock, 10ms, context};
    if (guard && request)
        showIn(context, scope, clock);
}

QCoro::Task<> guardedByMember(WizardContext& wizard)
{
    QPointer<QWidget> guard(wizard.widget());
    co_await later();
    if (guard)
        wizard.rebuild();
}

QCoro::Task<> unguardedPointer(QWidget* editor)  // found
{
    co_await later();
    if (editor)
        showIn(editor);
}

QCoro::Task<> marked(const char* literal)  // outlives the call: a literal
{
    co_await later();
    log(literal);
}

QCoro::Task<> inALoop(const std::vector<Order>& orders)  // found
{
    for (int i = 0; i < 3; ++i) {
        use(orders);
        co_await later();
    }
}

QCoro::Task<> branches(QWidget* context, bool waited, const Store& store, const Store& other)  // found
{
    if (waited) {
        co_await later();
        co_return;
    }
    use(context);
    if (store.id.empty()) {
        co_await later();
    } else if (other.id.empty()) {
        use(store);
    } else {
        use(store);
    }
    use(other);
}

QCoro::Task<int> caught(const char* failure)  // found
{
    try {
        co_return co_await later();
    } catch (const std::exception& error) {
        log(failure, "co_await in a string");
        throw;
    }
}

QCoro::Task<> values(Order order, std::function<void(const Order&)> done, QPointer<QWidget> guard)
{
    co_await later();
    done(order);
}

void plain(const QString& name, QWidget* widget)
{
    use(name, widget);
}

void lambdas(QWidget* parent)
{
    int count = 0;
    auto byReference = [&]() -> QCoro::Task<> {  // found
        co_await later();
        ++count;
    };
    auto oneByReference = [parent, &count]() -> QCoro::Task<> {  // found
        co_await later();
        ++count;
    };
    [parent]() -> QCoro::Task<> {  // found
        co_await later();
        use(parent);
    }();
    [](QWidget* widget) -> QCoro::Task<> {
        co_await show(widget);
    }(parent);
    auto named = [parent](const Order& fresh) -> QCoro::Task<> {  // found
        co_await later();
        use(parent, fresh);
    };
}
