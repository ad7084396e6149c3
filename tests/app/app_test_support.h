#pragma once

// Fixtures of the desktop tests: a private installation (XDG_DATA_HOME), a recording HTTP server
// that stands in for the API, and a prompt responder that answers dialogs from a script.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDialog>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/api/api_client.h"
#include "app/api/app_events.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/prompts.h"
#include "app/ui/theme.h"
#include "backend/test_support.h"

namespace vendello::test {

// One request as the server received it.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string target;  // as sent, still percent-encoded
    std::multimap<std::string, std::string> query;
    std::string body;
    std::string token;  // X-Vendello-Token, "" when absent
    bool has_token = false;
};

struct CannedResponse {
    int status = 200;
    std::string body = "{}";
    std::string content_type = "application/json";
};

// A tiny API stand-in on an ephemeral loopback port: records every request and answers from
// handlers keyed by "METHOD /path" (default: 200 {}). GET /api/settings and PUT
// /api/settings/{key} are served from an in-memory store unless a handler overrides them.
class RecordingServer {
public:
    using Handler = std::function<CannedResponse(const SeenRequest&)>;

    RecordingServer() {
        const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            SeenRequest seen;
            seen.method = req.method;
            seen.path = req.path;
            seen.target = req.target;
            for (const auto& [key, value] : req.params) {
                seen.query.emplace(key, value);
            }
            seen.body = req.body;
            seen.has_token = req.has_header("X-Vendello-Token");
            seen.token = req.get_header_value("X-Vendello-Token");
            const CannedResponse out = answer(seen);
            {
                std::lock_guard lock(m_mutex);
                m_seen.push_back(seen);
            }
            res.status = out.status;
            res.set_content(out.body, out.content_type.c_str());
        };
        m_server.Get(".*", handle);
        m_server.Post(".*", handle);
        m_server.Put(".*", handle);
        m_server.Patch(".*", handle);
        m_server.Delete(".*", handle);
        m_server.set_keep_alive_timeout(1);
        m_server.set_tcp_nodelay(true);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~RecordingServer() {
        // The process-wide client keeps its connection alive, which would hold a worker of this
        // server until the keep-alive time-out; let it go first.
        app::set_api(nullptr);
        m_server.stop();
        m_thread.join();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }

    void on(const std::string& method_and_path, Handler handler) {
        std::lock_guard lock(m_mutex);
        m_handlers[method_and_path] = std::move(handler);
    }
    void reply(const std::string& method_and_path, CannedResponse response) {
        on(method_and_path, [response](const SeenRequest&) { return response; });
    }
    void set_setting(const std::string& key, const std::string& value) {
        std::lock_guard lock(m_mutex);
        m_settings[key] = value;
    }
    // Another writer stores a setting and announces it, as the settings screen does: the
    // settings model reads the map again.
    void store_setting(const std::string& key, const std::string& value) {
        set_setting(key, value);
        emit app::app_events().settings_changed(QString());
    }
    std::map<std::string, std::string> settings() const {
        std::lock_guard lock(m_mutex);
        return m_settings;
    }
    std::vector<SeenRequest> seen() const {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    SeenRequest last() const {
        std::lock_guard lock(m_mutex);
        return m_seen.empty() ? SeenRequest{} : m_seen.back();
    }
    void clear_seen() {
        std::lock_guard lock(m_mutex);
        m_seen.clear();
    }
    int count(const std::string& method, const std::string& path) const {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto& s : m_seen) {
            n += s.method == method && s.path == path ? 1 : 0;
        }
        return n;
    }

private:
    CannedResponse answer(const SeenRequest& seen) {
        Handler handler;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_handlers.find(seen.method + " " + seen.path);
            if (it != m_handlers.end()) {
                handler = it->second;
            }
        }
        if (handler) {
            return handler(seen);
        }
        std::lock_guard lock(m_mutex);
        if (seen.method == "GET" && seen.path == "/api/settings") {
            nlohmann::json rows = nlohmann::json::array();
            for (const auto& [key, value] : m_settings) {
                rows.push_back({{"key", key}, {"value", value}});
            }
            return {200, rows.dump()};
        }
        const std::string prefix = "/api/settings/";
        if (seen.method == "PUT" && seen.path.rfind(prefix, 0) == 0) {
            const std::string key = seen.path.substr(prefix.size());
            const auto value = seen.query.find("value");
            m_settings[key] = value == seen.query.end() ? "" : value->second;
            return {200, nlohmann::json{{"key", key}, {"value", m_settings[key]}}.dump()};
        }
        return {};
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
    std::map<std::string, std::string> m_settings;
    std::vector<SeenRequest> m_seen;
};

// Answers every dialog from a script (first in, first out) and records what was asked. A prompt
// the script has no answer for fails the test, and so do answers still left at the end: a test
// states every dialog its code path shows.
class ScriptedPrompts : public app::PromptResponder {
public:
    ScriptedPrompts() { app::set_prompt_responder(this); }
    ~ScriptedPrompts() override {
        app::set_prompt_responder(nullptr);
        if (!m_buttons.empty() || !m_texts.empty() || !m_files.empty()) {
            ADD_FAILURE() << "scripted answers left over: " << m_buttons.size() << " message(s), "
                          << m_texts.size() << " text prompt(s), " << m_files.size()
                          << " file choice(s)";
        }
    }

    void answer(app::StandardButton button) { m_buttons.push_back(button); }
    void answer_text(std::optional<QString> text) { m_texts.push_back(std::move(text)); }
    void answer_file(std::optional<QString> path) { m_files.push_back(std::move(path)); }

    app::StandardButton message(QWidget*, const app::MessageRequest& request) override {
        m_messages.push_back(request);
        if (m_buttons.empty()) {
            ADD_FAILURE() << "unscripted message \"" << request.title.toStdString()
                          << "\": " << request.text.toStdString();
            return app::StandardButton::Cancel;
        }
        const auto out = m_buttons.front();
        m_buttons.pop_front();
        return out;
    }
    std::optional<QString> text_input(QWidget*, const app::TextRequest& request) override {
        m_text_requests.push_back(request);
        if (m_texts.empty()) {
            ADD_FAILURE() << "unscripted text prompt \"" << request.title.toStdString()
                          << "\": " << request.label.toStdString();
            return std::nullopt;
        }
        auto out = m_texts.front();
        m_texts.pop_front();
        return out;
    }

    // Saving and folder choices are answered from the same script as file choices.
    std::optional<QString> save_file(QWidget* parent, const app::FileRequest& request) override {
        m_save_requests.push_back(request);
        return open_file(parent, request);
    }
    std::optional<QString> choose_folder(QWidget* parent,
                                         const app::FileRequest& request) override {
        return open_file(parent, request);
    }
    std::optional<QString> open_file(QWidget*, const app::FileRequest& request) override {
        m_file_requests.push_back(request);
        if (m_files.empty()) {
            ADD_FAILURE() << "unscripted file choice \"" << request.title.toStdString() << "\"";
            return std::nullopt;
        }
        auto out = m_files.front();
        m_files.pop_front();
        return out;
    }

    const std::vector<app::MessageRequest>& messages() const { return m_messages; }
    const std::vector<app::TextRequest>& text_requests() const { return m_text_requests; }
    const std::vector<app::FileRequest>& file_requests() const { return m_file_requests; }
    const std::vector<app::FileRequest>& save_requests() const { return m_save_requests; }

private:
    std::deque<app::StandardButton> m_buttons;
    std::deque<std::optional<QString>> m_texts;
    std::deque<std::optional<QString>> m_files;
    std::vector<app::FileRequest> m_file_requests;
    std::vector<app::FileRequest> m_save_requests;
    std::vector<app::MessageRequest> m_messages;
    std::vector<app::TextRequest> m_text_requests;
};

// Answers the program's own modal forms in order: each step gets the dialog (cast it and fill
// its fields as a user would) and returns QDialog::Accepted or QDialog::Rejected. A form the
// script has no step for fails the test, and so do steps left over.
class ScriptedDialogs {
public:
    using Step = std::function<int(QDialog&)>;
    ScriptedDialogs() {
        app::set_dialog_handler([this](QDialog& dialog) {
            m_titles.push_back(dialog.windowTitle());
            if (m_steps.empty()) {
                ADD_FAILURE() << "unscripted dialog \"" << dialog.windowTitle().toStdString()
                              << "\"";
                return int(QDialog::Rejected);
            }
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            return step(dialog);
        });
    }
    ~ScriptedDialogs() {
        app::set_dialog_handler({});
        if (!m_steps.empty()) {
            ADD_FAILURE() << "scripted dialog steps left over: " << m_steps.size();
        }
    }
    void then(Step step) { m_steps.push_back(std::move(step)); }
    const std::vector<QString>& titles() const { return m_titles; }

private:
    std::deque<Step> m_steps;
    std::vector<QString> m_titles;
};

// For a test that asks the server itself, straight from its own thread, to look at what the
// code under test did (and for the client's own tests): while it lives, the thread counts as a
// call runner's work, which the UI-thread guard lets through.
using DirectCalls = app::RunnerWork;

// A private installation with the process-wide client and theme reset around each test.
class AppTest : public IsolatedTest {
protected:
    AppTest() { app::set_api(nullptr); }
    ~AppTest() override {
        app::set_api(nullptr);
        app::set_dark(false, false, false);
    }
    // Makes a client of `url` the process-wide one.
    std::shared_ptr<app::ApiClient> use_api(const std::string& url, const std::string& token = "") {
        auto client = std::make_shared<app::ApiClient>(url, 5, token);
        app::set_api(client);
        return client;
    }
    // A loopback port with nothing listening on it.
    static int closed_port() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t size = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
        ::close(fd);  // never listened: connections to it are refused
        return ntohs(addr.sin_port);
    }
};

}  // namespace vendello::test
