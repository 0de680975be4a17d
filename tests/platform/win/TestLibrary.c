/* A shared library for the dynamic-library tests: one export. */
int Answer(void) { return 42; }
