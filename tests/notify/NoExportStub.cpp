// A library that is no server library: it lacks the export GetSvrController.
extern "C" __attribute__((visibility("default"))) int SomethingElse() { return 1; }
