// The texts the two self tests show: every message of the functionality
// test, in one table indexed by FunctionalityTestMessagesEnum, and the report
// format of each phase of the speed test, indexed by SpeedTestPhasesEnum.
// The texts are the program's own and are shown exactly as they stand here.
#ifndef APPLICATION_SELF_TEST_MESSAGES_H
#define APPLICATION_SELF_TEST_MESSAGES_H

typedef enum FunctionalityTestMessagesEnum {
  // Shown by the order walk's callback for the first wrong pair it visits.
  FT_VALUE_OUT_OF_BOUNDS,
  FT_KEY_DOES_NOT_MATCH_VALUE,
  FT_KEY_OUT_OF_ORDER,
  FT_DUPLICATED_INDEX,
  // Insertion phase: a walk that saw too few or too many pairs, a walk that
  // missed a value, the phase's summary after any failure, and the tree's
  // own count at the end.
  FT_ADD_COUNT_MISMATCH,
  FT_ADD_MISSING_INDEX,
  FT_ADD_PHASE_FAILED,
  FT_ADD_TREE_COUNT_WRONG,
  // Search phase, one per kind of search.
  FT_EXACT_SEARCH_BOTH_INCLUSIVE,
  FT_EXACT_SEARCH_START_EXCLUSIVE,
  FT_EXACT_SEARCH_END_EXCLUSIVE,
  FT_EXACT_SEARCH_BOTH_EXCLUSIVE,
  FT_KEY_RANGE_SEARCH_EXCLUSIVE,
  FT_KEY_RANGE_SEARCH_INCLUSIVE,
  FT_LOWER_RANGE_SEARCH,
  FT_UPPER_RANGE_SEARCH,
  FT_MIDDLING_RANGE_SEARCH,
  // Deletion phase, as for insertion.
  FT_DELETE_COUNT_MISMATCH,
  FT_DELETE_MISSING_INDEX,
  FT_DELETE_PHASE_FAILED,
  FT_DELETE_TREE_COUNT_WRONG,
  // The verdict when nothing failed.
  FT_PASSED,
  FT_MESSAGE_COUNT
} FunctionalityTestMessages;

inline constexpr const char *const g_FunctionalityTestMessages[FT_MESSAGE_COUNT] = {
    "Value is corrupt, out of bounds.",
    "Key doesn't match value.",
    "Key is out of order, should be always increasing.",
    "Duplicated index, something is wrong.",
    "Count doesn't match number of nodes added.",
    "Missing an index value during addition.",
    "Ran out of memory or detected an error, while adding initial random nodes.",
    "Tree's count is incorrect after inserts finished.",
    "Exact search with equals failed.",
    "Exact search with equals failed 2.",
    "Exact search with equals failed 3.",
    "Exact search with equals failed 4.",
    "Key range search failed.",
    "Key range search failed 2.",
    "Lower range search failed.",
    "Upper range search failed.",
    "Middling range search failed.",
    "Count doesn't match number of nodes deleted.",
    "Missing an index value during deletion.",
    "Something went wrong while deleting nodes.",
    "Tree's count is incorrect after deletion.",
    "Functionality tests passed.",
};

// The speed test's phases, in the order they run.
typedef enum SpeedTestPhasesEnum {
  SPEED_ADD,
  SPEED_ITERATION,
  SPEED_SEARCH,
  SPEED_DELETE,
  SPEED_PHASE_COUNT
} SpeedTestPhases;

// printf formats of the phases' reports: the elapsed seconds, then the
// seconds per operation.
inline constexpr const char *const g_SpeedTestReportFormats[SPEED_PHASE_COUNT] = {
    "Elapsed time: %g seconds.  %g seconds per Add operation.",
    "Elapsed time: %g seconds.  %g seconds per Iteration operation.",
    "Elapsed time: %g seconds.  %g seconds per Search operation.",
    "Elapsed time: %g seconds.  %g seconds per Delete operation.",
};

#endif  // APPLICATION_SELF_TEST_MESSAGES_H
