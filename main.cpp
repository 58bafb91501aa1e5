#include "app/lifecycle/application_frame.h"
#include "app/lifecycle/crash_restart_bookkeeping.h"
#include "app/lifecycle/external_actions.h"
#include "platform/application/application.h"

int main(int argc, char** argv) {
    kestrup::RunHooks hooks;
    hooks.beforeSingleInstance = &kestrup::CrashRestartBookkeeping::beforeSingleInstance;
    hooks.onCreated = kestrup::startApplicationFrame;
    hooks.actions = kestrup::ExternalActions::catalogue();
    return kestrup::runApplication(argc, argv, hooks);
}
