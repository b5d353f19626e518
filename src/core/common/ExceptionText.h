#pragma once

#include <exception>
#include <string>

namespace levora {

// Inside a catch block: the message of the exception being handled, for the log.
inline std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

} // namespace levora
