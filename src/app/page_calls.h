#pragma once

// The main window talks to its pages by method name, and only when the page has the method
// (a public slot or Q_INVOKABLE): pages of later sections opt in simply by declaring it.

#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

namespace vendello::app {

inline bool page_has_method(const QObject* page, const char* name, int arguments) {
    if (!page) {
        return false;
    }
    const QMetaObject* meta = page->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal && method.name() == name &&
            method.parameterCount() == arguments) {
            return true;
        }
    }
    return false;
}

// Calls page->name(args...) when the page has it; returns whether it did.
template <class... Args>
bool call_page(QObject* page, const char* name, const Args&... args) {
    if (!page_has_method(page, name, static_cast<int>(sizeof...(Args)))) {
        return false;
    }
    return QMetaObject::invokeMethod(page, name, Qt::DirectConnection,
                                     QArgument<Args>(QMetaType::fromType<Args>().name(), args)...);
}

}  // namespace vendello::app
