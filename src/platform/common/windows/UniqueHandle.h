/*
 * Move-only owner of one Windows handle, closed when reset, replaced by a move or destroyed; a
 * moved-from object holds null.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace levora {

// Owns a kernel object handle (event, mutex, thread) and closes it when it goes.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    HANDLE Get() const { return handle_; }
    // Both null and INVALID_HANDLE_VALUE count as empty, since CreateFile-style calls fail with
    // the latter and most others with null.
    explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

    void Reset() {
        // CloseHandle is skipped for either empty value.
        if (*this) {
            CloseHandle(handle_);
        }
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

} // namespace levora
