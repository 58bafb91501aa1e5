// kestrup with a short wait for the session bus, so that the tests of a bus
// that never answers need not wait the full time.

#include "platform/application/application.h"

int main(int argc, char** argv) {
    return kestrup::runApplication(argc, argv, 300);
}
