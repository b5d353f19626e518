#include "platform/pulse/PulseRequests.h"

#include <algorithm>

namespace levora {

void PulseRequests::Add(pa_operation* operation) {
    if (operation == nullptr) {
        return;
    }
    // Answered requests are dropped as new ones come, so the list stays short.
    std::erase_if(running_, [](pa_operation* request) {
        if (pa_operation_get_state(request) == PA_OPERATION_RUNNING) {
            return false;
        }
        pa_operation_unref(request);
        return true;
    });
    running_.push_back(operation);
}

void PulseRequests::CancelAll() {
    for (pa_operation* request : running_) {
        if (pa_operation_get_state(request) == PA_OPERATION_RUNNING) {
            pa_operation_cancel(request);
        }
        pa_operation_unref(request);
    }
    running_.clear();
}

} // namespace levora
