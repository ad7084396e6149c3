#pragma once

// Long API calls off the UI thread. A call runs on a worker thread with a client of its own
// (the UI's client is never shared across threads) and its answer comes back to its owner on
// the UI thread. An answer is dropped when its owner is gone or when the owner has since sent a
// newer call under the same key, so a screen never shows an older answer over a newer one.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QThreadPool;
class QWidget;

namespace vendello::app {

class ApiClient;
class BusyGuard;

// Where a worker's client connects: the process-wide client's address, key and time-out unless
// a call names another server (a connection probe). Clients of the process-wide server are
// kept between calls for their open connections.
struct ClientTarget {
    std::string base_url;
    std::string api_token;
    int timeout_seconds = 10;
};

// Where the process-wide client connects, with its key and time-out: the target of a call
// that names no other, and the start of one that changes only the time-out or the key.
ClientTarget process_client_target();

template <class T>
struct ApiCall {
    // Runs on a worker thread; it may use only the client it is given and its own captures.
    std::function<T(ApiClient&)> work{};
    // On the UI thread with the answer.
    std::function<void(T)> done{};
    // On the UI thread with the error's text; without it a failure is dropped quietly, as
    // background loads do.
    std::function<void(const QString&)> failed{};
    // Disabled until the answer is in (see BusyGuard); the owner, when it is a widget, shows busy.
    QList<QWidget*> busy{};
    std::optional<ClientTarget> client{};
};

class CallRunner : public QObject {
    Q_OBJECT
public:
    static CallRunner& instance();
    ~CallRunner() override;

    template <class T>
    void run(QObject* owner, const QString& key, ApiCall<T> call);

    // While a workstation's main PC does not answer, calls give up after `seconds` instead of
    // the client's own time-out, so the window never waits long on it; 0 lifts the cap.
    void set_timeout_cap(int seconds) { m_timeout_cap = seconds; }

    // Tests run every call on the calling thread, answered before run() returns.
    void set_synchronous(bool on) { m_synchronous = on; }
    bool synchronous() const { return m_synchronous; }

    // True while a call of this owner and key is out.
    bool busy(const QObject* owner, const QString& key) const;
    int calls_out() const { return static_cast<int>(m_pending.size()); }
    // Handles events until every call that is out has been answered or dropped.
    void wait_for_calls();
    // Handles events until the call of this owner and key is answered or dropped (start-up,
    // which has nothing else to show, and tests); returns at once when none is out.
    void wait_for(const QObject* owner, const QString& key);
    // Lets go of the workers' kept connections (a server about to stop need not wait for them).
    void close_idle_clients();
    // The end of the program: no call is started any more, the workers finish what they hold
    // and no answer is delivered after this.
    void shutdown();

private:
    using Value = std::shared_ptr<void>;
    using Work = std::function<Value(ApiClient&)>;

    struct Pending {
        QPointer<QObject> owner;
        const QObject* owner_address = nullptr;
        QString key;
        std::function<void(Value)> done;
        std::function<void(const QString&)> failed;
        std::unique_ptr<BusyGuard> guard;
    };
    struct Outcome {
        Value value;
        std::optional<QString> error;
    };

    CallRunner();
    void submit(QObject* owner, const QString& key, Work work, std::function<void(Value)> done,
                std::function<void(const QString&)> failed, const QList<QWidget*>& busy,
                std::optional<ClientTarget> client);
    void deliver(std::uint64_t id, Outcome outcome);
    static Outcome perform(const Work& work, ApiClient& client);
    // A call to another server has a short-lived client of its own, closed after the call.
    static Outcome perform_with(const Work& work, const ClientTarget& target);
    // Hands the outcome to the UI thread.
    void post(std::uint64_t id, Outcome outcome);
    std::unique_ptr<ApiClient> take_client(const ClientTarget& target);
    void give_back(std::unique_ptr<ApiClient> client);

    bool m_synchronous = false;
    int m_timeout_cap = 0;
    bool m_closed = false;
    std::uint64_t m_next_id = 1;
    std::map<std::uint64_t, Pending> m_pending;
    // The newest call of each owner and key; an answer of any other is stale.
    std::map<std::pair<const QObject*, QString>, std::uint64_t> m_latest;
    QThreadPool* m_pool;
    // Idle worker clients, kept for their open connections.
    std::mutex m_clients_mutex;
    std::vector<std::unique_ptr<ApiClient>> m_idle_clients;
};

inline CallRunner& call_runner() {
    return CallRunner::instance();
}

// The common form: call_runner().run<Json>(this, "load", {...}).
template <class T>
void CallRunner::run(QObject* owner, const QString& key, ApiCall<T> call) {
    Work work = [fn = std::move(call.work)](ApiClient& client) -> Value {
        return std::make_shared<T>(fn(client));
    };
    std::function<void(Value)> done;
    if (call.done) {
        done = [fn = std::move(call.done)](Value value) {
            fn(std::move(*std::static_pointer_cast<T>(value)));
        };
    }
    submit(owner, key, std::move(work), std::move(done), std::move(call.failed), call.busy,
           std::move(call.client));
}

}  // namespace vendello::app
