#include "platform/CursorSource.h"

#include "platform/NullCursorSource.h"
#include "platform/X11CursorSource.h"
#include "platform/XConnection.h"

namespace platform {

std::unique_ptr<CursorSource> CursorSource::Create() {
    // A connection of its own: the source reads cursor events from it.
    if (std::shared_ptr<XConnection> connection = XConnection::Open()) {
        auto source = std::make_unique<X11CursorSource>(std::move(connection));
        if (source->IsUsable())
            return source;
    }
    return std::make_unique<NullCursorSource>();
}

} // namespace platform
