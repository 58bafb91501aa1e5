#include "app/lifecycle/application_frame.h"
#include "app/lifecycle/crash_restart_bookkeeping.h"
#include "platform/application/application.h"

int main(int argc, char** argv) {
    kestrup::RunHooks hooks;
    hooks.beforeSingleInstance = &kestrup::CrashRestartBookkeeping::beforeSingleInstance;
    hooks.onCreated = kestrup::startApplicationFrame;
    return kestrup::runApplication(argc, argv, hooks);
}
