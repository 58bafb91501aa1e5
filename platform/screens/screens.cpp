#include "platform/screens/screens.h"

#include "platform/screens/randr_outputs.h"
#include "platform/x11/x11_clients.h"

#include <QGuiApplication>
#include <QSet>
#include <QWindow>

#include <cmath>

namespace kestrup {

// --- coordinates -------------------------------------------------------------------

// The primary screen's bottom edge in Qt's space is y = 0 in the program's
// space, and its left edge is x = 0.
QRectF rectFromQt(const QRectF& qtRect, const QRectF& primaryGeometry) {
    return QRectF(qtRect.x() - primaryGeometry.x(),
                  primaryGeometry.y() + primaryGeometry.height() - (qtRect.y() + qtRect.height()),
                  qtRect.width(), qtRect.height());
}

QRectF rectToQt(const QRectF& rect, const QRectF& primaryGeometry) {
    return QRectF(rect.x() + primaryGeometry.x(),
                  primaryGeometry.y() + primaryGeometry.height() - (rect.y() + rect.height()), rect.width(),
                  rect.height());
}

QPointF pointFromQt(const QPointF& qtPoint, const QRectF& primaryGeometry) {
    return rectFromQt(QRectF(qtPoint, QSizeF(0, 0)), primaryGeometry).topLeft();
}

QPointF pointToQt(const QPointF& point, const QRectF& primaryGeometry) {
    return rectToQt(QRectF(point, QSizeF(0, 0)), primaryGeometry).topLeft();
}

QRectF qtRectFromDevicePixels(const QRectF& deviceRect, const QPointF& screenOrigin, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    return QRectF(screenOrigin + (deviceRect.topLeft() - screenOrigin) / ratio, deviceRect.size() / ratio);
}

QRect Screens::deviceFrame(const Screen& screen) const {
    const QRectF qt = toQt(screen.m_frame);
    const qreal ratio = screen.m_backingScaleFactor > 0 ? screen.m_backingScaleFactor : 1.0;
    return QRect(qt.topLeft().toPoint(), (qt.size() * ratio).toSize());
}

QRect Screens::devicePixelRect(const QRectF& rect) const {
    const QList<Screen> list = screens();
    const Screen* holder = list.isEmpty() ? nullptr : &list.first();
    for (const Screen& screen : list) {
        if (screen.m_frame.contains(rect.center())) {
            holder = &screen;
            break;
        }
    }
    const QRectF qt = toQt(rect);
    QPointF origin;
    qreal ratio = 1.0;
    if (holder) {
        origin = toQt(holder->m_frame).topLeft();
        ratio = holder->m_backingScaleFactor > 0 ? holder->m_backingScaleFactor : 1.0;
    }
    const QPointF topLeft = origin + (qt.topLeft() - origin) * ratio;
    const QPointF bottomRight = origin + (qt.bottomRight() - origin) * ratio;
    int left = qRound(topLeft.x());
    int top = qRound(topLeft.y());
    const int right = qRound(bottomRight.x());
    const int bottom = qRound(bottomRight.y());
    // A side thinner than a pixel keeps the pixel at its far edge, which for
    // a strip along a screen's right or bottom edge is the screen's last one.
    if (rect.width() > 0 && right <= left)
        left = right - 1;
    if (rect.height() > 0 && bottom <= top)
        top = bottom - 1;
    return QRect(left, top, rect.width() > 0 ? right - left : 0, rect.height() > 0 ? bottom - top : 0);
}

QRectF Screens::qtRectFromDevicePixels(const QRect& deviceRect) const {
    const QList<Screen> list = screens();
    const QPointF centre = QRectF(deviceRect).center();
    const Screen* holder = list.isEmpty() ? nullptr : &list.first();
    for (const Screen& screen : list) {
        if (QRectF(deviceFrame(screen)).contains(centre)) {
            holder = &screen;
            break;
        }
    }
    if (!holder)
        return QRectF(deviceRect);
    return kestrup::qtRectFromDevicePixels(QRectF(deviceRect), toQt(holder->m_frame).topLeft(),
                                           holder->m_backingScaleFactor);
}

// --- one screen --------------------------------------------------------------------

bool isSameScreen(const Screen& a, const Screen& b) {
    if (a.m_screen || b.m_screen)
        return a.m_screen == b.m_screen;
    return a == b;
}

std::optional<quint32> screenNumber(const Screen& screen) {
    return screen.m_number;
}

int screenOrdinal(const Screen& screen) {
    const QList<Screen> screens = Screens::shared().screens();
    if (const std::optional<quint32> number = screenNumber(screen)) {
        for (int i = 0; i < screens.size(); ++i) {
            if (screenNumber(screens[i]) == number)
                return i + 1;
        }
    }
    for (int i = 0; i < screens.size(); ++i) {
        if (isSameScreen(screens[i], screen))
            return i + 1;
    }
    return 1;
}

QString localizedScreenName(const QString& manufacturer, const QString& model, const QString& outputName) {
    const QString maker = manufacturer.trimmed();
    const QString product = model.trimmed();
    if (product.isEmpty())
        return outputName;
    // EDID names usually carry the maker already ("DELL U2720Q" from
    // "Dell Inc."); the maker's first word is enough to tell.
    const QString makerWord = maker.section(QLatin1Char(' '), 0, 0);
    if (maker.isEmpty() || product.startsWith(makerWord, Qt::CaseInsensitive))
        return product;
    return maker + QLatin1Char(' ') + product;
}

bool isPlaceholderScreen(const QString& name, const QSizeF& size, bool outputsKnown, bool isOutput) {
    if (name.isEmpty() || size.width() <= 0 || size.height() <= 0)
        return true;
    return outputsKnown && !isOutput;
}

// --- the system's screens ----------------------------------------------------------

namespace {

// The usable part of a screen in Qt's space: the screen without the strips
// that the docks' and panels' struts reserve along its edges. _NET_WORKAREA
// spans every screen, so it is a further limit only while there is one.
// Without X11 Qt's available geometry is all there is, and right only for a
// single screen.
QRectF usableQtGeometry(const QScreen& screen, qsizetype screenCount) {
    const X11ClientList& x11 = X11ClientList::shared();
    if (!x11.isAvailable())
        return screenCount == 1 ? screen.availableGeometry() : screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    const QRect logical = screen.geometry();
    const QRect device(logical.topLeft(), (QSizeF(logical.size()) * ratio).toSize());
    const std::optional<QRect> workArea = screenCount == 1 ? x11.workArea() : std::nullopt;
    const QRect usable = usableDeviceArea(device, x11.clients(), x11.rootSize(), workArea);
    return qtRectFromDevicePixels(QRectF(usable), QPointF(logical.topLeft()), ratio);
}

class SystemScreens : public Screens {
public:
    QList<Screen> screens() const override {
        QList<Screen> result;
        if (!qGuiApp)
            return result;
        const randr::Outputs& outputs = this->outputs();
        const QRectF primary = primaryQtGeometry();
        const QList<QScreen*> qtScreens = QGuiApplication::screens();
        QList<QScreen*> real;
        for (QScreen* qtScreen : qtScreens) {
            if (!isPlaceholderScreen(qtScreen->name(), qtScreen->geometry().size(), outputs.m_known,
                                     outputs.m_byName.contains(qtScreen->name())))
                real.append(qtScreen);
        }
        for (QScreen* qtScreen : std::as_const(real)) {
            Screen screen;
            screen.m_screen = qtScreen;
            screen.m_localizedName =
                localizedScreenName(qtScreen->manufacturer(), qtScreen->model(), qtScreen->name());
            screen.m_frame = rectFromQt(qtScreen->geometry(), primary);
            screen.m_visibleFrame = rectFromQt(usableQtGeometry(*qtScreen, real.size()), primary);
            screen.m_backingScaleFactor = qtScreen->devicePixelRatio();
            const auto output = outputs.m_byName.constFind(qtScreen->name());
            if (output != outputs.m_byName.cend()) {
                screen.m_number = output->m_id;
                screen.m_pixelWidth = output->m_pixelWidth;
                screen.m_pixelHeight = output->m_pixelHeight;
            }
            if (screen.m_pixelWidth <= 0 || screen.m_pixelHeight <= 0) {
                screen.m_pixelWidth =
                    int(std::lround(qtScreen->geometry().width() * screen.m_backingScaleFactor));
                screen.m_pixelHeight =
                    int(std::lround(qtScreen->geometry().height() * screen.m_backingScaleFactor));
            }
            result.append(screen);
        }
        return result;
    }

    std::optional<Screen> mainScreen() const override {
        const QList<Screen> list = screens();
        if (list.isEmpty())
            return std::nullopt;
        const QWindow* focus = QGuiApplication::focusWindow();
        const QScreen* wanted = focus ? focus->screen() : QGuiApplication::primaryScreen();
        for (const Screen& screen : list) {
            if (screen.m_screen == wanted)
                return screen;
        }
        return list.first();
    }

    std::optional<quint32> mainDisplayNumber() const override {
        if (!qGuiApp)
            return std::nullopt;
        const randr::Outputs& outputs = this->outputs();
        if (outputs.m_primary)
            return outputs.m_primary;
        // Without a primary output the server treats the first as primary,
        // and so does Qt.
        const QScreen* primary = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
        if (!primary)
            return std::nullopt;
        const auto output = outputs.m_byName.constFind(primary->name());
        if (output == outputs.m_byName.cend())
            return std::nullopt;
        return output->m_id;
    }

    QRectF primaryQtGeometry() const override {
        const QScreen* primary = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
        return primary ? QRectF(primary->geometry()) : QRectF();
    }

    // Follows Qt's screen signals once an application exists.
    void watch() {
        if (m_watching || !qGuiApp)
            return;
        m_watching = true;
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            watchScreen(screen);
            changed();
        });
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { changed(); });
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { changed(); });
        const QList<QScreen*> qtScreens = QGuiApplication::screens();
        for (QScreen* screen : qtScreens)
            watchScreen(screen);
        connect(&X11ClientList::shared(), &X11ClientList::strutsChanged, this, [this] { changed(); });
    }

private:
    void watchScreen(QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { changed(); });
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { changed(); });
        connect(screen, &QScreen::physicalDotsPerInchChanged, this, [this] { changed(); });
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { changed(); });
    }

    void changed() {
        m_outputs.reset();
        Q_EMIT screensChanged();
    }

    // Read once and kept until Qt reports a change, so a screen's number and
    // pixel size describe the same arrangement as its geometry; read afresh
    // while no change would be heard.
    const randr::Outputs& outputs() const {
        if (!m_outputs || !m_watching)
            m_outputs = randr::readOutputs();
        return *m_outputs;
    }

    bool m_watching = false;
    mutable std::optional<randr::Outputs> m_outputs;
};

Screens* installedScreens = nullptr;

SystemScreens& systemScreens() {
    static SystemScreens* screens = new SystemScreens; // used until the process ends
    return *screens;
}

} // namespace

Screens& Screens::shared() {
    if (installedScreens)
        return *installedScreens;
    SystemScreens& screens = systemScreens();
    screens.watch();
    return screens;
}

void Screens::setSharedForTesting(Screens* screens) {
    installedScreens = screens;
}

} // namespace kestrup
