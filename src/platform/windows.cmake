# Windows: waveIn and WASAPI loopback capture, the endpoint volume, the registry,
# the named mutex, GetAsyncKeyState, the session's end, DWM composition and the
# notification area. Only the Windows build of levora links it.
add_library(levora_platform_windows STATIC
  audio/windows/WasapiLoopbackClient.cpp
  audio/windows/WasapiLoopbackClient.h
  audio/windows/WaveInCaptureStream.cpp
  audio/windows/WaveInCaptureStream.h
  common/windows/ComPtr.h
  common/windows/UniqueHandle.h
  common/windows/WindowsError.cpp
  common/windows/WindowsError.h
  display/windows/DwmComposition.cpp
  display/windows/DwmComposition.h
  instance/windows/NamedMutexInstance.cpp
  instance/windows/NamedMutexInstance.h
  keys/windows/WindowsKeyState.cpp
  keys/windows/WindowsKeyState.h
  recording/windows/UnavailableRecordingFolder.cpp
  recording/windows/UnavailableRecordingFolder.h
  session/windows/WindowsSessionEnd.cpp
  session/windows/WindowsSessionEnd.h
  settings/windows/WindowsRegistryBackend.cpp
  settings/windows/WindowsRegistryBackend.h
  tray/windows/WindowsTrayIcon.cpp
  tray/windows/WindowsTrayIcon.h
  volume/windows/WindowsEndpointVolume.cpp
  volume/windows/WindowsEndpointVolume.h
)
levora_warnings(levora_platform_windows)
# Unicode Win32 calls; nothing of windows.h's min/max macros.
target_compile_definitions(levora_platform_windows PUBLIC UNICODE _UNICODE NOMINMAX
  WIN32_LEAN_AND_MEAN)
target_link_libraries(levora_platform_windows PUBLIC levora_platform
  PRIVATE winmm ole32 dwmapi advapi32)
