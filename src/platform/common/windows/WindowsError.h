#pragma once

#include <windows.h>

#include <string>

namespace levora {

// The system's own words for an error code (GetLastError, LSTATUS), in UTF-8,
// with the number: "Access is denied. (5)".
std::string WindowsErrorText(DWORD code);
// The same for a COM result, in hexadecimal: "Not implemented (0x80004001)".
std::string HResultText(HRESULT result);

// UTF-8 and the system's UTF-16.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

} // namespace levora
