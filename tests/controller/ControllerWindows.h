// The controller's windows as the X server sees them, from outside the controller's process: the viewable windows
// of WM_CLASS "ORVControl", the main dialog titled "Orvanta", and the small tray icon window.
#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// programClass: the WM_CLASS instance ("ORVControl", or a test program's own name for its in-process windows).
// A null title matches any (the tray icon's window has none).
inline std::vector<xcb_window_t> ProgramWindows(xcb_connection_t* c, const QByteArray& programClass,
                                                const QByteArray& title) {
    std::vector<xcb_window_t> found;
    auto property = [c](xcb_window_t window, xcb_atom_t atom) {
        QByteArray value;
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr)) {
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
            free(reply);
        }
        return value;
    };
    std::function<void(xcb_window_t)> visit = [&](xcb_window_t window) {
        if (property(window, XCB_ATOM_WM_CLASS).startsWith(programClass + '\0') &&
            (title.isNull() || property(window, XCB_ATOM_WM_NAME) == title)) {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                found.push_back(window);
            free(attributes);
        }
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
            visit(children[i]);
        free(tree);
    };
    visit(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
    return found;
}

inline std::vector<xcb_window_t> ControllerDialogWindows(xcb_connection_t* c) {
    return ProgramWindows(c, "ORVControl", "Orvanta");
}

// The centre of the program's tray icon window in root coordinates; nothing when there is none.
inline std::optional<std::pair<int, int>> TrayIconCentre(const QByteArray& programClass) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    std::optional<std::pair<int, int>> centre;
    for (const xcb_window_t window : ProgramWindows(c, programClass, QByteArray())) {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_translate_coordinates_reply_t* at =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
        if (geometry && at && geometry->width < 64)
            centre = std::make_pair(at->dst_x + geometry->width / 2, at->dst_y + geometry->height / 2);
        free(geometry);
        free(at);
    }
    xcb_disconnect(c);
    return centre;
}
