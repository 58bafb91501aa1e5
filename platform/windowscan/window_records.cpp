#include "platform/windowscan/window_records.h"

#include "platform/screens/screens.h"
#include "platform/workspace/applications.h"

#include <QCoreApplication>
#include <QHash>

#include <memory>

namespace kestrup {

namespace {

int layerOf(const ScannedWindow& window) {
    if (window.m_isDesktop)
        return kDesktopWindowLayer;
    if (window.m_isDock)
        return kDockWindowLayer;
    return 0;
}

} // namespace

WindowRecordContext WindowRecordContext::system() {
    WindowRecordContext context;
    // Finding a window's application reads the desktop entries, so each
    // class is looked up once per scan.
    auto names = std::make_shared<QHash<QString, QString>>();
    const qint64 ownProcess = QCoreApplication::applicationPid();
    context.m_ownerName = [names, ownProcess](const ScannedWindow& window) {
        const qint64 processId = window.m_processId.value_or(0);
        if (processId == ownProcess)
            return QStringLiteral("Kestrup");
        const QString key = window.m_instanceName + QLatin1Char('\n') + window.m_className +
                            QLatin1Char('\n') + QString::number(processId);
        if (const auto found = names->constFind(key); found != names->cend())
            return *found;
        const QString name =
            applicationNameOfWindow(WindowClass{window.m_instanceName, window.m_className}, processId);
        names->insert(key, name);
        return name;
    };
    const Screens& screens = Screens::shared();
    const QPointF primaryOrigin = screens.primaryQtGeometry().topLeft();
    context.m_bounds = [&screens, primaryOrigin](const QRect& frame) {
        return screens.qtRectFromDevicePixels(frame).translated(-primaryOrigin);
    };
    return context;
}

WindowInfo windowInfo(const ScannedWindow& window, std::optional<quint32> currentDesktop,
                      const WindowRecordContext& context) {
    WindowInfo info;
    info.insert(windowinfokeys::number, qlonglong(window.m_window));
    info.insert(windowinfokeys::layer, layerOf(window));
    const QRectF bounds = context.m_bounds ? context.m_bounds(window.m_frame) : QRectF(window.m_frame);
    info.insert(windowinfokeys::bounds, QVariantMap{{QStringLiteral("X"), bounds.x()},
                                                    {QStringLiteral("Y"), bounds.y()},
                                                    {QStringLiteral("Width"), bounds.width()},
                                                    {QStringLiteral("Height"), bounds.height()}});
    if (context.m_ownerName) {
        if (const QString name = context.m_ownerName(window); !name.isEmpty())
            info.insert(windowinfokeys::ownerName, name);
    }
    if (window.m_processId)
        info.insert(windowinfokeys::ownerPID, qlonglong(*window.m_processId));
    info.insert(windowinfokeys::alpha,
                window.m_opacity ? double(*window.m_opacity) / double(0xFFFFFFFFu) : 1.0);
    std::optional<quint32> desktop = window.m_desktop;
    if (desktop == kStickyDesktop)
        desktop = currentDesktop;
    if (desktop)
        info.insert(windowinfokeys::workspace, qlonglong(*desktop));
    return info;
}

QList<WindowInfo> windowInfoList(const WindowScan& scan, WindowListOption option, quint32 relativeToWindow,
                                 const WindowRecordContext& context) {
    QList<WindowInfo> result;
    if (option == WindowListOption::includingWindow) {
        for (const ScannedWindow& window : scan.m_windows) {
            if (window.m_window == relativeToWindow) {
                result.append(windowInfo(window, scan.m_currentDesktop, context));
                break;
            }
        }
        return result;
    }
    const bool onScreenOnly = option == WindowListOption::onScreenOnly;
    result.reserve(scan.m_windows.size());
    // The stacking list runs bottom to top; the window list front to back.
    for (auto it = scan.m_windows.crbegin(); it != scan.m_windows.crend(); ++it) {
        if (it->m_hidden || (onScreenOnly && !it->m_viewable))
            continue;
        result.append(windowInfo(*it, scan.m_currentDesktop, context));
    }
    return result;
}

std::optional<QList<WindowInfo>> copyWindowInfoList(WindowListOption option, quint32 relativeToWindow) {
    const std::optional<WindowScan> scan = WindowScanner::shared().scan();
    if (!scan)
        return std::nullopt;
    return windowInfoList(*scan, option, relativeToWindow, WindowRecordContext::system());
}

} // namespace kestrup
