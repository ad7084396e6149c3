#pragma once

// Keeps a workstation's product list on its disk: after every load or change list of the
// product cache, the list is written again off the UI thread, the newest write winning.

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace vendello::app {

class CatalogKeeper : public QObject {
    Q_OBJECT
public:
    explicit CatalogKeeper(std::filesystem::path path, QObject* parent = nullptr);
    ~CatalogKeeper() override;

    // Writes what the cache holds now and waits for it (tests; the end of a session).
    void save_now();

private:
    void save();

    std::filesystem::path m_path;
    // Several reloads in a row (a sale, its stock) make one write.
    QTimer m_pause;
    struct Writer;
    std::shared_ptr<Writer> m_writer;
};

}  // namespace vendello::app
