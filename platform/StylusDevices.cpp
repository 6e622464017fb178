/*
 * Answers whether a stylus is attached by reading the X server's XInput2 device list.
 * OpenStylusDevices opens the display and checks that the XInput extension is present, then hands
 * the connection to X11StylusDevices; without either it returns a fixed false. Each HasStylus call
 * announces XInput 2.0, lists the devices, keeps the pointer devices, and passes each one's name
 * and valuator label names to IsStylusDevice, stopping at the first match.
 */
#include "platform/StylusDevices.h"

#include "platform/XConnection.h"

#include <xcb/xinput.h>

#include <QRegularExpression>

namespace platform {
namespace {

class X11StylusDevices final : public StylusDevices {
public:
    explicit X11StylusDevices(std::shared_ptr<XConnection> connection) : m_connection(std::move(connection)) {}

    bool HasStylus() override {
        xcb_connection_t* c = m_connection->get();
        // A connection that has become unusable answers false without sending any request.
        if (!m_connection->IsUsable())
            return false;
        // The server answers XInput2 requests only to a client that announced the version it speaks.
        const auto version =
            TakeReply(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 0), nullptr), nullptr);
        if (!version || version->major_version < 2)
            return false;
        // XCB_INPUT_DEVICE_ALL lists every device; the type test below keeps only attached slave
        // pointers and floating slaves.
        const auto devices = TakeReply(
            xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), nullptr), nullptr);
        if (!devices)
            return false;
        for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem;
             xcb_input_xi_device_info_next(&it)) {
            const xcb_input_xi_device_info_t* info = it.data;
            if (info->type != XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER && info->type != XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE)
                continue;
            // The name is read with the byte length the reply gives for it.
            const QString name =
                QString::fromUtf8(xcb_input_xi_device_info_name(info), xcb_input_xi_device_info_name_length(info));
            if (IsStylusDevice(name, ValuatorLabels(info)))
                return true;
        }
        return false;
    }

private:
    // Collects the label names of the device's valuator classes; unlabelled valuators are skipped,
    // and each label costs one server round trip in AtomName.
    QStringList ValuatorLabels(const xcb_input_xi_device_info_t* info) {
        QStringList labels;
        for (auto it = xcb_input_xi_device_info_classes_iterator(info); it.rem; xcb_input_device_class_next(&it)) {
            if (it.data->type != XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR)
                continue;
            // The class type checked above makes this a valuator class, so the generic class
            // record is read as one.
            const auto* valuator = reinterpret_cast<const xcb_input_valuator_class_t*>(it.data);
            if (valuator->label != XCB_ATOM_NONE)
                labels << AtomName(valuator->label);
        }
        return labels;
    }

    QString AtomName(xcb_atom_t atom) {
        xcb_connection_t* c = m_connection->get();
        const auto reply = TakeReply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr), nullptr);
        // A failed lookup gives an empty label, which matches neither of the labels IsStylusDevice
        // looks for.
        if (!reply)
            return {};
        return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
    }

    std::shared_ptr<XConnection> m_connection;
};

} // namespace

bool IsStylusDevice(const QString& name, const QStringList& valuatorLabels) {
    // Whole words in any case: "Tablet Pen" and "stylus eraser" match, "Penguin Mouse" does not.
    // The pattern is compiled once.
    static const QRegularExpression stylusWord(QStringLiteral("\\b(stylus|pen|eraser)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (stylusWord.match(name).hasMatch())
        return true;
    // Otherwise both labels must be present, compared exactly; pressure without tilt is not
    // enough.
    return valuatorLabels.contains(QStringLiteral("Abs Pressure")) &&
           valuatorLabels.contains(QStringLiteral("Abs Tilt X"));
}

std::unique_ptr<StylusDevices> OpenStylusDevices(const char* displayName) {
    std::shared_ptr<XConnection> connection = XConnection::Open(displayName);
    if (!connection)
        return std::make_unique<FixedStylusDevices>(false);
    // Without the extension the XInput2 requests would go unanswered, so the fixed answer is used
    // instead.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection->get(), &xcb_input_id);
    if (!extension || !extension->present)
        return std::make_unique<FixedStylusDevices>(false);
    return std::make_unique<X11StylusDevices>(std::move(connection));
}

} // namespace platform
