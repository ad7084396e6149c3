#include "app/api/call_runner.h"

#include <algorithm>

#include <QCoreApplication>
#include <QThreadPool>
#include <QWidget>

#include "app/api/api_client.h"
#include "app/api/busy_guard.h"
#include "app/api/error_text.h"

namespace vendello::app {

namespace {

// Enough for a page load, the product cache and a write at the same time.
constexpr int kWorkerThreads = 4;

bool same_server(const ApiClient& client, const ClientTarget& target) {
    return client.base_url() == target.base_url && client.api_token() == target.api_token &&
           client.timeout_seconds() == target.timeout_seconds;
}

}  // namespace

ClientTarget process_client_target() {
    const auto api = get_api();
    return {api->base_url(), api->api_token(), api->timeout_seconds()};
}

CallRunner& CallRunner::instance() {
    static CallRunner runner;
    return runner;
}

CallRunner::CallRunner() : m_pool(new QThreadPool(this)) {
    m_pool->setMaxThreadCount(kWorkerThreads);
}

CallRunner::~CallRunner() {
    // Workers use m_clients_mutex and the idle list, which are destroyed before the child pool is,
    // so they must finish here.
    m_pool->waitForDone();
}

void CallRunner::submit(QObject* owner, const QString& key, Work work,
                        std::function<void(Value)> done, std::function<void(const QString&)> failed,
                        const QList<QWidget*>& busy, std::optional<ClientTarget> client) {
    if (m_closed || owner == nullptr) {
        return;
    }
    const std::uint64_t id = m_next_id++;
    Pending& pending = m_pending[id];
    pending.owner = owner;
    pending.owner_address = owner;
    pending.key = key;
    pending.done = std::move(done);
    pending.failed = std::move(failed);
    auto* owner_widget = qobject_cast<QWidget*>(owner);
    if (owner_widget != nullptr || !busy.isEmpty()) {
        pending.guard = std::make_unique<BusyGuard>(busy, owner_widget);
    }
    m_latest[{owner, key}] = id;

    if (m_synchronous) {
        deliver(id, client ? perform_with(work, *client) : perform(work, *get_api()));
        return;
    }
    if (client) {
        m_pool->start([this, id, work = std::move(work), target = std::move(*client)] {
            post(id, perform_with(work, target));
        });
        return;
    }
    ClientTarget target = process_client_target();
    if (m_timeout_cap > 0) {
        target.timeout_seconds = std::min(target.timeout_seconds, m_timeout_cap);
    }
    m_pool->start([this, id, work = std::move(work), target = std::move(target)] {
        std::unique_ptr<ApiClient> worker_client = take_client(target);
        Outcome outcome = perform(work, *worker_client);
        give_back(std::move(worker_client));
        post(id, std::move(outcome));
    });
}

void CallRunner::post(std::uint64_t id, Outcome outcome) {
    // A worker must not call deliver directly, since that would change the maps and run handlers
    // on its own thread.
    QMetaObject::invokeMethod(
        this,
        [this, id, outcome = std::move(outcome)]() mutable { deliver(id, std::move(outcome)); },
        Qt::QueuedConnection);
}

CallRunner::Outcome CallRunner::perform_with(const Work& work, const ClientTarget& target) {
    ApiClient temporary(target.base_url, target.timeout_seconds, target.api_token);
    Outcome outcome = perform(work, temporary);
    temporary.close();
    return outcome;
}

CallRunner::Outcome CallRunner::perform(const Work& work, ApiClient& client) {
    const RunnerWork marked;
    try {
        return {work(client), std::nullopt};
    } catch (const ApiError& e) {
        return {nullptr, QString::fromStdString(e.what())};
    } catch (const std::exception& e) {
        // Not the client's own error (its texts are already the user's): a reader's failure.
        return {nullptr, QString::fromStdString(user_error_text(e.what(), 0))};
    }
}

void CallRunner::deliver(std::uint64_t id, Outcome outcome) {
    const auto found = m_pending.find(id);
    if (found == m_pending.end()) {
        return;
    }
    // The record leaves the map before any handler runs, because a handler may submit another
    // call.
    Pending pending = std::move(found->second);
    m_pending.erase(found);
    const auto latest = m_latest.find({pending.owner_address, pending.key});
    const bool newest = latest != m_latest.end() && latest->second == id;
    if (newest) {
        m_latest.erase(latest);
    }
    // Let go of the buttons first, so the answer's handler decides their final state.
    pending.guard.reset();
    if (!newest || !pending.owner) {
        return;
    }
    if (outcome.error) {
        if (pending.failed) {
            pending.failed(*outcome.error);
        }
    } else if (pending.done) {
        pending.done(std::move(outcome.value));
    }
}

bool CallRunner::busy(const QObject* owner, const QString& key) const {
    return m_latest.count({owner, key}) > 0;
}

void CallRunner::wait_for_calls() {
    while (!m_pending.empty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void CallRunner::wait_for(const QObject* owner, const QString& key) {
    while (busy(owner, key)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void CallRunner::close_idle_clients() {
    std::lock_guard lock(m_clients_mutex);
    m_idle_clients.clear();
}

void CallRunner::shutdown() {
    m_closed = true;
    // Waiting comes before the clearing, as a running worker still gives its client back. Outcomes
    // already queued then find no record in deliver.
    m_pool->waitForDone();
    m_pending.clear();
    m_latest.clear();
    std::lock_guard lock(m_clients_mutex);
    m_idle_clients.clear();
}

std::unique_ptr<ApiClient> CallRunner::take_client(const ClientTarget& target) {
    {
        // Held only for the search, so building a new client does not block other workers. A match
        // leaves the list, so two workers never share it.
        std::lock_guard lock(m_clients_mutex);
        for (auto it = m_idle_clients.begin(); it != m_idle_clients.end(); ++it) {
            if (same_server(**it, target)) {
                std::unique_ptr<ApiClient> client = std::move(*it);
                m_idle_clients.erase(it);
                return client;
            }
        }
    }
    return std::make_unique<ApiClient>(target.base_url, target.timeout_seconds, target.api_token);
}

void CallRunner::give_back(std::unique_ptr<ApiClient> client) {
    std::lock_guard lock(m_clients_mutex);
    // With 4 clients idle, the one returned longest ago is dropped, so clients of a former address
    // are gradually pushed out.
    if (static_cast<int>(m_idle_clients.size()) >= kWorkerThreads) {
        m_idle_clients.erase(m_idle_clients.begin());
    }
    m_idle_clients.push_back(std::move(client));
}

}  // namespace vendello::app
