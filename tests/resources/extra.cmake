# The schedule test runs the generator and compares its output with the shipped files.
add_dependencies(test_resources schedulegen)
target_compile_definitions(test_resources PRIVATE VELMORA_SCHEDULEGEN="$<TARGET_FILE:schedulegen>")
