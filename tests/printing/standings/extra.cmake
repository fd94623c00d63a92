# The standings printouts read heat files and settings of an event set up as
# the results engine's tests set one up.
target_sources(test_standings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../../results/results_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../results/results_fixture.h)
