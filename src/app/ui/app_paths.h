#pragma once

#include <QString>

namespace vendello::app {

// Where the program's own files (logo images, assets/fonts) lie: the program's directory when
// they were installed beside it, else the project folder it was built from.
QString resource_root();

}  // namespace vendello::app
