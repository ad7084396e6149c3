#include "app/api/catalog_keeper.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "app/api/catalog_snapshot.h"
#include "app/api/product_cache.h"

namespace vendello::app {

// One thread writes; a list handed over while it writes replaces any that waits.
struct CatalogKeeper::Writer {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<CatalogSnapshot> waiting;
    bool writing = false;
    bool stop = false;
    std::thread thread;

    explicit Writer(std::filesystem::path path) : thread([this, path] { run(path); }) {}

    void run(const std::filesystem::path& path) {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stop || waiting; });
            if (!waiting) {
                return;
            }
            CatalogSnapshot snapshot = std::move(*waiting);
            waiting.reset();
            writing = true;
            lock.unlock();
            try {
                save_catalog_snapshot(snapshot, path);
            } catch (const std::exception&) {
                // The file that was there stays; the next change writes again.
            }
            lock.lock();
            writing = false;
            changed.notify_all();
        }
    }
    void hand(CatalogSnapshot snapshot) {
        const std::lock_guard lock(mutex);
        waiting = std::move(snapshot);
        changed.notify_all();
    }
    void wait_idle() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !waiting && !writing; });
    }
    void finish() {
        {
            const std::lock_guard lock(mutex);
            stop = true;
            changed.notify_all();
        }
        thread.join();
    }
};

CatalogKeeper::CatalogKeeper(std::filesystem::path path, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_writer(std::make_shared<Writer>(m_path)) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(1000);
    connect(&m_pause, &QTimer::timeout, this, &CatalogKeeper::save);
    connect(&product_cache(), &ProductCache::products_reloaded, this, [this] {
        // A list kept from an earlier session is already on the disk as it was.
        if (!product_cache().restored_from()) {
            m_pause.start();
        }
    });
}

CatalogKeeper::~CatalogKeeper() {
    if (m_pause.isActive()) {
        save();
    }
    m_writer->finish();
}

void CatalogKeeper::save() {
    const ProductCache& cache = product_cache();
    if (cache.version().empty() && cache.products().empty()) {
        return;
    }
    // The copy shares the names' text with the cache; only the vector is new.
    m_writer->hand({cache.products(), cache.category_records(), cache.version(),
                    QDateTime::currentDateTime()});
}

void CatalogKeeper::save_now() {
    m_pause.stop();
    save();
    m_writer->wait_idle();
}

}  // namespace vendello::app
