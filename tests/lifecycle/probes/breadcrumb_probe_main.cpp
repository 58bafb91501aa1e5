// Leaves a screen-change breadcrumb and dies at once, the way a crash in the
// middle of a screen pass would: nothing after the breadcrumb runs.

#include "app/lifecycle/app_delegate.h"

#include <QGuiApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    kestrup::AppDelegate delegate(kestrup::AppDelegateServices::defaults());
    delegate.recordScreenParametersBreadcrumb(QStringLiteral("settings-profile-begin"), 0);
    ::_exit(7);
}
