# The stand-in encryption plug-in of the XML tests. Each test copies it into
# its temporary program folder. Its build folder is also on test_core's
# library search path (RUNPATH), where a load by bare name would find it: the
# tests thereby check that only the program folder is looked at.
set(velmora_test_plugin_dir ${CMAKE_BINARY_DIR}/tests/plugin)
add_library(EncryptDecrypt MODULE ${CMAKE_CURRENT_LIST_DIR}/plugin/encryptdecrypt.cpp)
set_target_properties(EncryptDecrypt PROPERTIES
  PREFIX "" SUFFIX ".so"
  LIBRARY_OUTPUT_DIRECTORY ${velmora_test_plugin_dir})
target_include_directories(EncryptDecrypt PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(EncryptDecrypt PRIVATE ${VELMORA_WARNINGS})

add_dependencies(test_core EncryptDecrypt)
target_compile_definitions(test_core PRIVATE
  VELMORA_TEST_ENCRYPTION_PLUGIN="$<TARGET_FILE:EncryptDecrypt>")
set_property(TARGET test_core APPEND PROPERTY BUILD_RPATH ${velmora_test_plugin_dir})
