# Levora/ beside the build: levora.exe with everything it loads that Windows
# lacks (Qt's DLLs, its Windows platform plugin, the mingw runtime), so the
# folder runs as it is; and Levora-windows.zip of it.
set(LEVORA_WINDOWS_FOLDER ${CMAKE_BINARY_DIR}/Levora)
set(LEVORA_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/Levora-windows.zip)

set(_runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
    message(FATAL_ERROR "The mingw runtime ${dll} was not found (g++-mingw-w64-x86-64-posix)")
  endif()
  list(APPEND _runtime_dlls ${_path})
endforeach()

add_custom_command(OUTPUT ${LEVORA_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${LEVORA_WINDOWS_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LEVORA_WINDOWS_FOLDER}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:levora> ${_runtime_dlls}
    $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    ${LEVORA_WINDOWS_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
    ${LEVORA_WINDOWS_FOLDER}/platforms
  COMMAND ${CMAKE_COMMAND} -E tar cf ${LEVORA_WINDOWS_ZIP} --format=zip Levora
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS levora
  COMMENT "Laying out Levora/ and Levora-windows.zip"
  VERBATIM)
add_custom_target(levora_windows_folder ALL DEPENDS ${LEVORA_WINDOWS_ZIP})
