#include "app/lifecycle/external_actions.h"

#include "app/foundation/log.h"
#include "platform/notifications/notification_center.h"
#include "platform/surface/outside_surface.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestrup {

namespace {

QString name(const char* text) {
    return QString::fromLatin1(text);
}

ActionParameter filesParameter() {
    return {name(surface::kActionParameterFiles), true, false, true, true};
}

ActionParameter textParameter() {
    return {name(surface::kActionParameterText), false, false, false, false};
}

ActionReply refused(ActionReply::Status status, const QString& message) {
    ActionReply reply;
    reply.status = status;
    reply.message = message;
    return reply;
}

bool hasType(const QVariant& value, const ActionParameter& parameter) {
    if (!parameter.list)
        return value.typeId() == QMetaType::QString;
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QString)
        return true;
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    for (const QVariant& entry : value.toList()) {
        if (entry.typeId() != QMetaType::QString)
            return false;
    }
    return true;
}

} // namespace

ExternalActions::ExternalActions(RequestTargets targets)
    : m_targets(std::move(targets)), m_router(*this), m_services(m_targets), m_shortcuts(m_targets) {}

const QList<ActionDescription>& ExternalActions::catalogue() {
    static const QList<ActionDescription> actions{
        {name(surface::kActionAddToKestrup),
         QStringLiteral("Add to Kestrup"),
         {filesParameter(), textParameter()}},
        {name(surface::kActionAddToDropShelf),
         QStringLiteral("Add to Drop Shelf (Kestrup)"),
         {filesParameter()}},
        {name(surface::kActionNewDropShelf), QStringLiteral("New Drop Shelf (Kestrup)"), {}},
        {name(surface::kActionClearDropShelves), QStringLiteral("Clear Drop Shelves (Kestrup)"), {}},
        {name(surface::kActionAddFile),
         QStringLiteral("Add File to Kestrup Shelf"),
         {{name(surface::kActionParameterPath), false, true, true, true}}},
        {name(surface::kActionGetFiles), QStringLiteral("Get List of Files from Kestrup Shelf"), {}},
        {name(surface::kActionClearFiles), QStringLiteral("Remove All Files from Kestrup Shelf"), {}},
        {name(surface::kActionRestoreDeletedFiles), QStringLiteral("Restore Previously Deleted File(s)"), {}},
        {name(surface::kActionSaveClipboard), QStringLiteral("Save Clipboard Contents to Shelf"), {}},
    };
    return actions;
}

ActionReply ExternalActions::run(const QString& actionName, const QVariantMap& given) {
    const ActionDescription* description = nullptr;
    for (const ActionDescription& candidate : catalogue()) {
        if (candidate.name == actionName)
            description = &candidate;
    }
    if (!description)
        return refused(ActionReply::Status::unknownAction,
                       QStringLiteral("Unknown action \"%1\"").arg(actionName));

    QVariantMap parameters = given;
    if (parameters.contains(QString())) {
        const QVariant plain = parameters.take(QString());
        for (const ActionParameter& parameter : description->parameters) {
            if (parameter.positional && !parameters.contains(parameter.name))
                parameters.insert(parameter.name, plain);
        }
    }
    for (const ActionParameter& parameter : description->parameters) {
        const QVariant value = parameters.value(parameter.name);
        const bool present = value.isValid() && hasType(value, parameter) &&
                             !(parameter.required && !parameter.list && value.toString().isEmpty());
        if (parameter.required && !present)
            return refused(
                ActionReply::Status::missingParameter,
                QStringLiteral("\"%1\" needs the parameter \"%2\"").arg(actionName, parameter.name));
    }

    logMessage(QStringLiteral("Running the action ") + actionName);
    ActionReply reply;
    if (actionName == QLatin1StringView(surface::kActionAddToKestrup)) {
        m_services.handleAddToFilesShelfService(ServicePasteboard::fromParameters(parameters));
    } else if (actionName == QLatin1StringView(surface::kActionAddToDropShelf)) {
        m_services.handleAddToDropShelfService(ServicePasteboard::fromParameters(parameters));
    } else if (actionName == QLatin1StringView(surface::kActionNewDropShelf)) {
        m_services.newDropShelf();
    } else if (actionName == QLatin1StringView(surface::kActionClearDropShelves)) {
        m_services.clearDropShelves();
    } else if (actionName == QLatin1StringView(surface::kActionAddFile)) {
        m_shortcuts.addFileToShelf(parameters.value(name(surface::kActionParameterPath)).toString());
    } else if (actionName == QLatin1StringView(surface::kActionGetFiles)) {
        for (const QUrl& file : m_shortcuts.getFilesFromShelf())
            reply.result.append(file.isLocalFile() ? file.toLocalFile() : file.toString());
    } else if (actionName == QLatin1StringView(surface::kActionClearFiles)) {
        m_shortcuts.clearAllFiles();
    } else if (actionName == QLatin1StringView(surface::kActionRestoreDeletedFiles)) {
        m_shortcuts.restoreDeletedFiles();
    } else if (actionName == QLatin1StringView(surface::kActionSaveClipboard)) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        m_shortcuts.addFilesFromClipboard(clipboard ? clipboard->mimeData() : nullptr);
    }
    logMessage(QStringLiteral("Finished the action ") + actionName);
    return reply;
}

void ExternalActions::addFileToFilesShelves(const QUrl& fileUrl) {
    for (const std::shared_ptr<FilesShelfController>& shelf : m_targets.filesShelves())
        shelf->addFileToShelf(fileUrl, QStringLiteral("dragOperation"), std::nullopt);
}

void ExternalActions::clearAllFilesShelves() {
    for (const std::shared_ptr<FilesShelfController>& shelf : m_targets.filesShelves())
        shelf->clearAllFiles();
}

void ExternalActions::openDefaultDropShelf() {
    m_targets.dropShelves()->openDefaultDropShelf();
}

void ExternalActions::clearAllDropShelves() {
    m_targets.dropShelves()->clearAllShelves();
}

void ExternalActions::openDropShelfWithFiles(const QList<QUrl>& files) {
    m_targets.dropShelves()->openShelfWithFiles(files);
}

void ExternalActions::uploadDidComplete(const QString& file, const QString& link) {
    NotificationCenter::defaultCenter().post(QStringLiteral("kestrupDropshareUploadDidComplete"), nullptr,
                                             {{QStringLiteral("file"), file}, {QStringLiteral("url"), link}});
}

void ExternalActions::setClipboardText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void ExternalActions::showTemporaryMessage(const QString& text, double seconds) {
    for (const std::shared_ptr<FilesShelfController>& shelf : m_targets.filesShelves())
        shelf->showTemporaryMessage(text, seconds);
    if (const std::shared_ptr<ScreenshotsShelfController> shelf = m_targets.screenshotsShelf())
        shelf->showTemporaryMessage(text, seconds);
}

} // namespace kestrup
