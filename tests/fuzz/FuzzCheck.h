// The one way a fuzz target reports a broken property: a line on standard
// error naming the failed condition, then abort(), which libFuzzer records
// as a crash and saves the input that caused it.
#ifndef TESTS_FUZZ_FUZZ_CHECK_H
#define TESTS_FUZZ_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

namespace fuzz_check {

[[noreturn]] inline void Fail(const char *Condition, const char *File, int Line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", File, Line, Condition);
  std::abort();
}

}  // namespace fuzz_check

#define FUZZ_CHECK(Condition) \
  ((Condition) ? (void)0 : fuzz_check::Fail(#Condition, __FILE__, __LINE__))

#endif  // TESTS_FUZZ_FUZZ_CHECK_H
