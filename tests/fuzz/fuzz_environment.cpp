// Linked into the libFuzzer builds only: the Qt application object that the
// code under test expects, as the program and the tests have one.

#include <QCoreApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Once, for the whole run; libFuzzer's own options stay in argv for Qt to
    // ignore.
    static QCoreApplication application(*argc, *argv);
    return 0;
}
