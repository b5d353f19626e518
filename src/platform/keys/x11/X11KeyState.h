#pragma once

#include "platform/keys/KeyState.h"

#include <memory>

struct _XDisplay;

namespace levora {

// Reads the keyboard with XQueryKeymap on a display connection of its own.
// Without a display every key reads as up.
class X11KeyState : public KeyState {
public:
    X11KeyState();
    bool IsKeyDown(std::uint16_t virtualKey) override;

private:
    struct DisplayCloser {
        void operator()(_XDisplay* display) const;
    };
    std::unique_ptr<_XDisplay, DisplayCloser> display_;
};

} // namespace levora
