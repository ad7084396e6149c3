/*
 * Finds the folder of the program's resources, preferring an "assets" entry beside the executable
 * over the build-time path.
 */
#include "app/ui/app_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace vendello::app {

QString resource_root() {
    // applicationDirPath needs an application object, so without one this step is passed over.
    if (QCoreApplication::instance()) {
        const QDir program_dir(QCoreApplication::applicationDirPath());
        if (program_dir.exists(QStringLiteral("assets"))) {
            return program_dir.absolutePath();
        }
    }
#ifdef VENDELLO_SOURCE_DIR
    return QStringLiteral(VENDELLO_SOURCE_DIR);
#else
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
#endif
}

}  // namespace vendello::app
