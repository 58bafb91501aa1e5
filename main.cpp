#include "app/lifecycle/application_frame.h"
#include "platform/application/application.h"

int main(int argc, char** argv) {
    return kestrup::runApplication(argc, argv, kestrup::kSessionBusTimeoutMs, kestrup::startApplicationFrame);
}
