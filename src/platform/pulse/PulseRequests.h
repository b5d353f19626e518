#pragma once

#include <pulse/operation.h>

#include <vector>

namespace levora {

// Requests whose answers go to an object that may end before the shared
// connection does. CancelAll, called by the owner before it goes, cancels those
// still running, so no late answer reaches a freed object. Requires the main
// loop's lock for every call.
class PulseRequests {
public:
    PulseRequests() = default;
    ~PulseRequests() { CancelAll(); }
    PulseRequests(const PulseRequests&) = delete;
    PulseRequests& operator=(const PulseRequests&) = delete;

    // Takes over the reference; a request that could not be made (null) is ignored.
    void Add(pa_operation* operation);
    void CancelAll();

private:
    std::vector<pa_operation*> running_;
};

} // namespace levora
