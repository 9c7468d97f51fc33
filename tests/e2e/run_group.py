"""Runs one group (module) of the end-to-end tests as ctest runs it:

    python3 run_group.py editing_test

Every case is reported as it runs; skipped cases are listed once more at
the end, and written to the file BQS_E2E_SKIPS names (one "case: reason"
line each; empty when none was skipped) for the summary of
scripts/run-tests.sh. The exit status is 0 when the cases passed, 1 when
one failed, and 77 when none ran, every one skipped: ctest reports such a
group as skipped (its SKIP_RETURN_CODE), not as passed.
"""

import os
import sys
import unittest

SKIPPED_WHOLLY = 77


def skipped_cases(result):
    """(case, reason) of every skip, a whole class's (skipped in its set-up)
    included."""
    return [(test.id() if isinstance(test, unittest.TestCase) else str(test), reason)
            for test, reason in result.skipped]


def main(group):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    suite = unittest.defaultTestLoader.loadTestsFromName(group)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    skipped = skipped_cases(result)
    lines = ["%s: %s" % s for s in skipped]
    if lines:
        print("\nSKIPPED (%d):\n  %s" % (len(lines), "\n  ".join(lines)))
    listing = os.environ.get("BQS_E2E_SKIPS")
    if listing:
        os.makedirs(os.path.dirname(listing), exist_ok=True)
        with open(listing, "w") as f:
            f.write("".join(line + "\n" for line in lines))
    if not result.wasSuccessful():
        return 1
    skipped_here = sum(1 for test, _ in result.skipped if isinstance(test, unittest.TestCase))
    ran = result.testsRun - skipped_here
    if ran == 0:
        if skipped:
            return SKIPPED_WHOLLY
        print("no case ran in " + group)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
