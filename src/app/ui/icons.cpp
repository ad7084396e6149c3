/*
 * Draws the program's icons in code and loads its logo from image files. Apart from the logo, each
 * icon is drawn on a Canvas in pixel coordinates, with y growing downwards, and handed out by
 * done(). Navigation icons take a flag that chooses the accent or the grey colour, and nav_icon
 * finds such a function by its key. icon_logo picks an existing file for the theme, takes the
 * scaled picture from a small cache or decodes it, and turns to the drawn fallback_logo when no
 * file can be used.
 */
#include "app/ui/icons.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "app/ui/app_paths.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"

namespace vendello::app {

namespace {

constexpr const char* kAccent = "#6E4BF8";
constexpr const char* kNavGrey = "#6B7280";
constexpr const char* kMuted = "#9CA3AF";

// A transparent square canvas with an antialiased painter whose pen has round caps and joins.
class Canvas {
public:
    Canvas(int size, const QColor& colour, qreal width = 1.7) : m_pixmap(size, size) {
        // A new pixmap holds undefined pixels, so it is cleared first, and before the painter
        // opens, as a pixmap must not be filled while it is being painted on.
        m_pixmap.fill(Qt::transparent);
        m_painter.begin(&m_pixmap);
        m_painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
    }
    QPainter& p() { return m_painter; }
    QPixmap done() {
        // The painter has to let go of the pixmap before it is copied out. Nothing can be drawn on
        // this canvas afterwards, so done() is the last call.
        m_painter.end();
        return m_pixmap;
    }

private:
    // Declared before the painter so that it is destroyed after it; a painter must not outlive its
    // device.
    QPixmap m_pixmap;
    QPainter m_painter;
};

QColor nav_colour(bool active) {
    return QColor(active ? kAccent : kNavGrey);
}

}  // namespace

QPixmap icon_terminal(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRoundedRect(QRectF(2.5, 3, 15, 10.5), 2, 2);
    c.p().drawLine(QPointF(5.5, 6.5), QPointF(11, 6.5));
    c.p().drawLine(QPointF(5.5, 9.5), QPointF(9, 9.5));
    // The stand starts at 13.5, the lower edge of the screen (3 + 10.5).
    c.p().drawLine(QPointF(10, 13.5), QPointF(10, 16));
    c.p().drawLine(QPointF(6.5, 17), QPointF(13.5, 17));
    return c.done();
}

QPixmap icon_chart(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawLine(QPointF(3, 17), QPointF(17, 17));
    // The bars share the foot y = 14 and are 4, 10 and 6 high; a smaller top y means a taller bar.
    c.p().drawLine(QPointF(6, 14), QPointF(6, 10));
    c.p().drawLine(QPointF(10, 14), QPointF(10, 4));
    c.p().drawLine(QPointF(14, 14), QPointF(14, 8));
    return c.done();
}

QPixmap icon_wallet(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRoundedRect(QRectF(2.5, 4.5, 15, 11.5), 2.5, 2.5);
    c.p().drawLine(QPointF(2.5, 7.5), QPointF(17.5, 7.5));
    c.p().drawEllipse(QPointF(14, 11.5), 1.2, 1.2);
    return c.done();
}

QPixmap icon_box(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRect(QRectF(3.5, 7, 13, 10));
    c.p().drawLine(QPointF(3, 7), QPointF(17, 7));
    c.p().drawLine(QPointF(10, 7), QPointF(10, 17));
    // The two slanted lines meet at (10, 3), above the middle seam, and form the open top.
    c.p().drawLine(QPointF(4.5, 6.5), QPointF(10, 3));
    c.p().drawLine(QPointF(15.5, 6.5), QPointF(10, 3));
    return c.done();
}

QPixmap icon_truck(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRoundedRect(QRectF(1.5, 5, 10, 8.5), 1.5, 1.5);
    // The cab starts and ends at x = 11.5, the right edge of the load box (1.5 + 10), so the path
    // can stay open there.
    QPainterPath cab;
    cab.moveTo(11.5, 7.5);
    cab.lineTo(15, 7.5);
    cab.lineTo(18, 10.5);
    cab.lineTo(18, 13.5);
    cab.lineTo(11.5, 13.5);
    c.p().drawPath(cab);
    c.p().drawEllipse(QPointF(5.5, 15), 1.7, 1.7);
    c.p().drawEllipse(QPointF(14.5, 15), 1.7, 1.7);
    return c.done();
}

QPixmap icon_dollar(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawEllipse(QPointF(10, 10), 7.5, 7.5);
    c.p().drawLine(QPointF(10, 4.8), QPointF(10, 15.2));
    QPainterPath s;
    // Three curves, each starting where the last one ended, make the S; the vertical line drawn
    // before runs through it.
    s.moveTo(12.6, 7.6);
    s.cubicTo(12, 6.4, 7.4, 6.2, 7.4, 8.4);
    s.cubicTo(7.4, 10.4, 12.6, 9.6, 12.6, 11.8);
    s.cubicTo(12.6, 13.8, 8, 13.8, 7.2, 12.4);
    c.p().drawPath(s);
    return c.done();
}

QPixmap icon_tasks(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRoundedRect(QRectF(4, 3.5, 12, 14), 2, 2);
    c.p().drawLine(QPointF(8, 3), QPointF(12, 3));
    QPainterPath tick;
    tick.moveTo(6.5, 8);
    tick.lineTo(8, 9.5);
    tick.lineTo(10.5, 6.5);
    c.p().drawPath(tick);
    c.p().drawLine(QPointF(7, 12.5), QPointF(13, 12.5));
    c.p().drawLine(QPointF(7, 15), QPointF(11.5, 15));
    return c.done();
}

QPixmap icon_layers(bool active) {
    Canvas c(20, nav_colour(active));
    // Each rhombus reaches 3 above and below its centre, while the centres are 4 apart, so
    // neighbours overlap by 2: the first spans y 3 to 9, the second 7 to 13. With no brush set,
    // the crossing outlines all stay visible.
    for (const qreal y : {6.0, 10.0, 14.0}) {
        QPolygonF rhombus;
        rhombus << QPointF(10, y - 3) << QPointF(17, y) << QPointF(10, y + 3) << QPointF(3, y);
        c.p().drawPolygon(rhombus);
    }
    return c.done();
}

QPixmap icon_calendar(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRoundedRect(QRectF(3, 4.5, 14, 12.5), 2, 2);
    c.p().drawLine(QPointF(3, 8.5), QPointF(17, 8.5));
    c.p().drawLine(QPointF(7, 3), QPointF(7, 6));
    c.p().drawLine(QPointF(13, 3), QPointF(13, 6));
    return c.done();
}

QPixmap icon_tv(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRoundedRect(QRectF(2.5, 3.5, 15, 10), 2, 2);
    c.p().drawLine(QPointF(10, 13.5), QPointF(10, 16));
    c.p().drawLine(QPointF(6.5, 17), QPointF(13.5, 17));
    return c.done();
}

QPixmap icon_report(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRoundedRect(QRectF(5, 2.5, 10, 15), 1.5, 1.5);
    c.p().drawLine(QPointF(7.5, 6.5), QPointF(12.5, 6.5));
    c.p().drawLine(QPointF(7.5, 9.5), QPointF(12.5, 9.5));
    c.p().drawLine(QPointF(7.5, 12.5), QPointF(10.5, 12.5));
    return c.done();
}

QPixmap icon_user(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawEllipse(QPointF(10, 6.5), 3.2, 3.2);
    QPainterPath shoulders;
    shoulders.moveTo(3.5, 17.5);
    // Qt counts angles anticlockwise from the right, so 180 with a sweep of -180 runs from the
    // left end over the top to the right end. The ellipse's centre is at y = 17.5, so the arc
    // begins exactly at the moveTo point and no joining line appears.
    shoulders.arcTo(QRectF(3.5, 11.5, 13, 12), 180, -180);
    c.p().drawPath(shoulders);
    return c.done();
}

QPixmap icon_list(bool active) {
    Canvas c(20, nav_colour(active));
    for (const qreal y : {5.5, 10.0, 14.5}) {
        // With the round-capped pen a single point comes out as a dot as wide as the pen.
        c.p().drawPoint(QPointF(4.5, y));
        c.p().drawLine(QPointF(8, y), QPointF(16, y));
    }
    return c.done();
}

QPixmap icon_settings(bool active) {
    Canvas c(20, nav_colour(active), 1.4);
    const QPointF centre(10, 10);
    c.p().drawEllipse(centre, 5, 5);
    // The pen is copied, widened for the teeth and set again, because changing the copy alone does
    // not affect the painter.
    QPen tooth = c.p().pen();
    tooth.setWidthF(2.35);
    c.p().setPen(tooth);
    for (int i = 0; i < 6; ++i) {
        // Six teeth, 60 degrees apart, beginning at the top: for i = 0 the angle is -90, the
        // direction (0, -1), and the tooth runs from (10, 4.4) to (10, 2.5).
        const qreal angle = qDegreesToRadians(-90.0 + 60.0 * i);
        const QPointF dir(std::cos(angle), std::sin(angle));
        c.p().drawLine(centre + dir * 5.6, centre + dir * 7.5);
    }
    QPen hub = c.p().pen();
    // Back to the thin line, or the hub would be drawn with the teeth's width.
    hub.setWidthF(1.4);
    c.p().setPen(hub);
    c.p().drawEllipse(centre, 2.15, 2.15);
    return c.done();
}

QPixmap icon_kiosk(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRoundedRect(QRectF(5, 2, 10, 13), 2, 2);
    c.p().drawLine(QPointF(7.5, 6), QPointF(12.5, 6));
    c.p().drawLine(QPointF(7.5, 9), QPointF(11, 9));
    // The post starts at y = 15, the lower edge of the case (2 + 13).
    c.p().drawLine(QPointF(10, 15), QPointF(10, 17));
    c.p().drawLine(QPointF(7, 17.5), QPointF(13, 17.5));
    return c.done();
}

QPixmap icon_menu(bool active) {
    Canvas c(20, nav_colour(active));
    for (const qreal y : {5.5, 10.0, 14.5}) {
        c.p().drawLine(QPointF(3.5, y), QPointF(16.5, y));
    }
    return c.done();
}

QPixmap icon_orders(bool active) {
    Canvas c(20, nav_colour(active));
    c.p().drawRoundedRect(QRectF(4, 2.5, 12, 15), 2, 2);
    c.p().drawLine(QPointF(7, 6.5), QPointF(13, 6.5));
    c.p().drawLine(QPointF(7, 10), QPointF(13, 10));
    c.p().drawLine(QPointF(7, 13.5), QPointF(10.5, 13.5));
    return c.done();
}

QPixmap icon_logout() {
    Canvas c(20, QColor("#E5484D"));
    // The frame stays open on the right, where the arrow passes out from x = 8.5 to 16.5.
    QPainterPath door;
    door.moveTo(11, 3.5);
    door.lineTo(4.5, 3.5);
    door.lineTo(4.5, 16.5);
    door.lineTo(11, 16.5);
    c.p().drawPath(door);
    c.p().drawLine(QPointF(8.5, 10), QPointF(16.5, 10));
    QPainterPath head;
    head.moveTo(13.5, 7);
    head.lineTo(16.5, 10);
    head.lineTo(13.5, 13);
    c.p().drawPath(head);
    return c.done();
}

QPixmap icon_moon() {
    Canvas c(18, QColor(kMuted));
    QPainterPath moon;
    moon.addEllipse(QRectF(3, 3, 12, 12));
    QPainterPath bite;
    bite.addEllipse(QRectF(7, 1, 11, 11));
    // The shape is filled without an outline; a pen would thicken the crescent and blunt its tips.
    c.p().setPen(Qt::NoPen);
    c.p().setBrush(QColor(kMuted));
    // Cutting the second circle, shifted up and to the right, out of the first leaves a crescent
    // open to the upper right.
    c.p().drawPath(moon.subtracted(bite));
    return c.done();
}

QPixmap icon_sun() {
    Canvas c(18, QColor(kMuted), 1.5);
    const QPointF centre(9, 9);
    c.p().drawEllipse(centre, 2.5, 2.5);
    for (int i = 0; i < 8; ++i) {
        // Eight rays, 45 degrees apart, beginning at the right: for i = 0 the ray runs from (13.2,
        // 9) to (16.2, 9).
        const qreal angle = qDegreesToRadians(45.0 * i);
        const QPointF dir(std::cos(angle), std::sin(angle));
        c.p().drawLine(centre + dir * 4.2, centre + dir * 7.2);
    }
    return c.done();
}

QPixmap icon_pause() {
    Canvas c(16, QColor(kMuted));
    c.p().setPen(Qt::NoPen);
    c.p().setBrush(QColor(kMuted));
    // The bars cover x 4 to 7 and 9 to 12, which centres the pair on the 16-pixel canvas.
    c.p().drawRoundedRect(QRectF(4, 3, 3, 10), 1.2, 1.2);
    c.p().drawRoundedRect(QRectF(9, 3, 3, 10), 1.2, 1.2);
    return c.done();
}

QPixmap icon_close() {
    Canvas c(16, QColor(kMuted), 1.5);
    c.p().drawLine(QPointF(4, 4), QPointF(12, 12));
    c.p().drawLine(QPointF(12, 4), QPointF(4, 12));
    return c.done();
}

QPixmap icon_trash(bool danger) {
    Canvas c(16, QColor(danger ? "#E15252" : kMuted), 1.45);
    c.p().drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
    c.p().drawLine(QPointF(6.5, 2.2), QPointF(9.5, 2.2));
    QPainterPath body;
    body.moveTo(3.8, 4);
    body.lineTo(4.6, 12.6);
    // The curves round the lower corners, and the sides lean inwards from 3.8 and 12.2 at the top.
    // The top stays open because the lid line closes it.
    body.quadTo(4.7, 14, 6, 14);
    body.lineTo(10, 14);
    body.quadTo(11.3, 14, 11.4, 12.6);
    body.lineTo(12.2, 4);
    c.p().drawPath(body);
    c.p().drawLine(QPointF(6.7, 6.5), QPointF(6.9, 11.5));
    c.p().drawLine(QPointF(9.3, 6.5), QPointF(9.1, 11.5));
    return c.done();
}

QPixmap icon_backspace() {
    Canvas c(18, QColor(kNavGrey), 1.5);
    QPainterPath key;
    key.moveTo(6, 4);
    key.lineTo(15.5, 4);
    key.lineTo(15.5, 14);
    key.lineTo(6, 14);
    // The left side comes to a point at (2, 9), halfway down the outline.
    key.lineTo(2, 9);
    key.closeSubpath();
    c.p().drawPath(key);
    c.p().drawLine(QPointF(8.5, 6.8), QPointF(12.5, 11.2));
    c.p().drawLine(QPointF(12.5, 6.8), QPointF(8.5, 11.2));
    return c.done();
}

QPixmap icon_search() {
    Canvas c(16, QColor(kMuted), 1.5);
    c.p().drawEllipse(QPointF(7, 7), 4.2, 4.2);
    // The handle starts just outside the lens, whose edge on this diagonal lies near 9.97 (7 + 4.2
    // × 0.707).
    c.p().drawLine(QPointF(10.2, 10.2), QPointF(13.5, 13.5));
    return c.done();
}

QPixmap icon_chevron(int size, bool expanded, const std::optional<QColor>& color) {
    Canvas c(size, color.value_or(QColor(kMuted)), 1.8);
    // Points are fractions of the size, so the shape scales while the pen width stays 1.8. At size
    // 20 the expanded form runs (6, 8), (10, 12.4), (14, 8) and points down; the other points
    // right.
    const qreal s = size;
    QPainterPath path;
    if (expanded) {
        path.moveTo(s * 0.3, s * 0.4);
        path.lineTo(s * 0.5, s * 0.62);
        path.lineTo(s * 0.7, s * 0.4);
    } else {
        path.moveTo(s * 0.4, s * 0.3);
        path.lineTo(s * 0.62, s * 0.5);
        path.lineTo(s * 0.4, s * 0.7);
    }
    c.p().drawPath(path);
    return c.done();
}

NavIcon nav_icon(const QString& key) {
    // Built on the first call and kept. The values are functions, so the caller draws the active
    // or the inactive look when it needs it; two keys may share one function, as "orders" and
    // "preorders" do.
    static const QHash<QString, NavIcon> map{
        {"terminal", icon_terminal}, {"kiosk", icon_kiosk},       {"stats", icon_chart},
        {"balance", icon_wallet},    {"warehouse", icon_box},     {"supply", icon_truck},
        {"menu", icon_menu},         {"sales", icon_dollar},      {"tasks", icon_tasks},
        {"services", icon_layers},   {"orders", icon_orders},     {"preorders", icon_orders},
        {"deals", icon_calendar},    {"expenses", icon_list},     {"reports", icon_report},
        {"clients", icon_user},      {"settings", icon_settings}, {"tv", icon_tv},
    };
    // An unknown key gets the list icon, the same one "expenses" uses, so the result can always be
    // called.
    return map.value(key, icon_list);
}

QString logo_path(bool dark) {
    return resource_root() +
           (dark ? QStringLiteral("/logo_dark.png") : QStringLiteral("/logo.png"));
}

QPixmap fallback_logo(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kAccent));
    const qreal radius = 0.28 * size;
    p.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
    // The letters scale with the square but never drop below 9 points: size 64 gives 24, while
    // size 20 would give 7 and gets 9.
    QFont font = font_head(std::max(9, static_cast<int>(0.38 * size)), QFont::Bold);
    // Outfit is asked for first, with the family that font_head found as the second choice.
    font.setFamilies({QStringLiteral("Outfit"), font.family()});
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("VD"));
    // Ends painting before the pixmap is returned, while the painter is still in scope.
    p.end();
    return pixmap;
}

QPixmap icon_logo(int size, std::optional<bool> dark) {
    // Decoded and scaled logos, by (path, size); a handful of entries is all the window uses.
    struct CacheEntry {
        QString path;
        int size;
        QPixmap pixmap;
    };
    // Shared by all calls without a lock, so this belongs on the GUI thread, where pixmaps are
    // used anyway.
    static QList<CacheEntry> cache;

    // An unset `dark` follows the current theme; a given value overrides it.
    const bool want_dark = dark.value_or(is_dark());
    QString path = logo_path(want_dark);
    if (!QFileInfo::exists(path)) {
        // The logo of the other theme is better than the drawn one. `path` now names the file
        // really used, so the cache lookup below matches either way.
        path = logo_path(!want_dark);
        if (!QFileInfo::exists(path)) {
            return fallback_logo(size);
        }
    }
    // The file check above comes first, so a cached logo is not served once both files are gone. A
    // file replaced under the same path, however, keeps its cached picture while the entry lasts.
    for (const CacheEntry& entry : cache) {
        if (entry.path == path && entry.size == size) {
            return entry.pixmap;
        }
    }
    QPixmap loaded(path);
    // The file exists but could not be decoded. This result is not cached, so the next call tries
    // the file again.
    if (loaded.isNull()) {
        return fallback_logo(size);
    }
    // The ratio is kept, so the result may be smaller than the square: a 200 by 100 picture at
    // size 64 becomes 64 by 32.
    QPixmap scaled = loaded.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    cache.append({path, size, scaled});
    // The ninth entry pushes out the one added first; a cache hit does not renew an entry's place.
    if (cache.size() > 8) {
        cache.removeFirst();
    }
    return scaled;
}

QPixmap app_window_icon() {
    // Asks for the light-theme logo whatever the current theme is.
    return icon_logo(64, false);
}

}  // namespace vendello::app
