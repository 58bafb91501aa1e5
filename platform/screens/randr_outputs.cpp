#include "platform/screens/randr_outputs.h"

#include "platform/x11/xcb_support.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>

#include <cstdlib>
#include <memory>

#include <xcb/randr.h>
#include <xcb/xcb.h>

// After xcb: the Qt header only declares the connection type.
#include <QtGui/qguiapplication_platform.h>

namespace kestrup::randr {

namespace {

using xcb::reply;
using xcb::ReplyPtr;

xcb_connection_t* qtConnection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_randr_id);
    return extension && extension->present ? connection : nullptr;
}

QString atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    auto name = reply<xcb_get_atom_name_reply_t>(connection, xcb_get_atom_name_reply,
                                                 xcb_get_atom_name(connection, atom));
    if (!name)
        return {};
    return QString::fromUtf8(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
}

// The outputs of one root window with a mode, by their own names.
struct RootOutputs {
    QHash<QString, Output> m_byOutputName;
    QHash<quint32, Output> m_byId;
};

RootOutputs outputsOfRoot(xcb_connection_t* connection, xcb_window_t root, bool& known) {
    RootOutputs result;
    auto resources = reply<xcb_randr_get_screen_resources_current_reply_t>(
        connection, xcb_randr_get_screen_resources_current_reply,
        xcb_randr_get_screen_resources_current(connection, root));
    if (!resources)
        return result;
    known = true;
    const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(resources.get());
    const int modeCount = xcb_randr_get_screen_resources_current_modes_length(resources.get());
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int outputCount = xcb_randr_get_screen_resources_current_outputs_length(resources.get());

    // Every request first, then the replies: one round trip per kind.
    QList<xcb_randr_get_output_info_cookie_t> infoCookies;
    for (int i = 0; i < outputCount; ++i)
        infoCookies.append(xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp));
    for (int i = 0; i < outputCount; ++i) {
        auto info = reply<xcb_randr_get_output_info_reply_t>(connection, xcb_randr_get_output_info_reply,
                                                             infoCookies[i]);
        if (!info || info->connection != XCB_RANDR_CONNECTION_CONNECTED || info->crtc == XCB_NONE)
            continue;
        Output output;
        output.m_id = outputs[i];
        auto crtc = reply<xcb_randr_get_crtc_info_reply_t>(
            connection, xcb_randr_get_crtc_info_reply,
            xcb_randr_get_crtc_info(connection, info->crtc, resources->config_timestamp));
        if (crtc) {
            for (int m = 0; m < modeCount; ++m) {
                if (modes[m].id != crtc->mode)
                    continue;
                const bool quarterTurn =
                    crtc->rotation & (XCB_RANDR_ROTATION_ROTATE_90 | XCB_RANDR_ROTATION_ROTATE_270);
                output.m_pixelWidth = quarterTurn ? modes[m].height : modes[m].width;
                output.m_pixelHeight = quarterTurn ? modes[m].width : modes[m].height;
                break;
            }
        }
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                              xcb_randr_get_output_info_name_length(info.get()));
        result.m_byOutputName.insert(name, output);
        result.m_byId.insert(output.m_id, output);
    }
    return result;
}

} // namespace

Outputs readOutputs() {
    Outputs result;
    xcb_connection_t* connection = qtConnection();
    if (!connection)
        return result;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        const auto primaryCookie = xcb_randr_get_output_primary(connection, root);
        const auto monitorsCookie = xcb_randr_get_monitors(connection, root, 1);
        const RootOutputs outputs = outputsOfRoot(connection, root, result.m_known);
        auto primary = reply<xcb_randr_get_output_primary_reply_t>(
            connection, xcb_randr_get_output_primary_reply, primaryCookie);
        if (primary && primary->output != XCB_NONE && !result.m_primary)
            result.m_primary = primary->output;

        // Qt names its screens after the monitors where the server has them.
        auto monitors =
            reply<xcb_randr_get_monitors_reply_t>(connection, xcb_randr_get_monitors_reply, monitorsCookie);
        if (!monitors) {
            for (auto found = outputs.m_byOutputName.cbegin(); found != outputs.m_byOutputName.cend();
                 ++found)
                result.m_byName.insert(found.key(), found.value());
            continue;
        }
        for (auto monitor = xcb_randr_get_monitors_monitors_iterator(monitors.get()); monitor.rem;
             xcb_randr_monitor_info_next(&monitor)) {
            const xcb_randr_output_t* members = xcb_randr_monitor_info_outputs(monitor.data);
            const int memberCount = xcb_randr_monitor_info_outputs_length(monitor.data);
            for (int i = 0; i < memberCount; ++i) {
                const auto output = outputs.m_byId.constFind(members[i]);
                if (output != outputs.m_byId.cend()) {
                    result.m_byName.insert(atomName(connection, monitor.data->name), *output);
                    break;
                }
            }
        }
    }
    return result;
}

} // namespace kestrup::randr
