/*
 * Turns Windows error codes and HRESULTs into readable UTF-8 text with the number appended, and
 * converts between UTF-8 and UTF-16 for calls into the wide Windows API.
 */
#include "platform/common/windows/WindowsError.h"

#include <cstdio>

namespace levora {

namespace {
std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // ALLOCATE_BUFFER makes the system allocate the text and store its pointer in buffer, hence
    // the cast of &buffer; language 0 lets the system pick its default lookup order.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // On failure length is 0 and buffer stays null, which gives an empty text and so "unknown
    // error".
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    // System messages end in a line break, e.g. "Access is denied.\r\n" becomes "Access is
    // denied.".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return text.empty() ? std::string("unknown error") : WideToUtf8(text);
}
} // namespace

std::string WindowsErrorText(DWORD code) {
    return SystemMessage(code) + " (" + std::to_string(code) + ")";
}

std::string HResultText(HRESULT result) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(result));
    return SystemMessage(static_cast<DWORD>(result)) + " (" + number + ")";
}

std::wstring Utf8ToWide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string WideToUtf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

} // namespace levora
