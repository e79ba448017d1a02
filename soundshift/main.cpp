// SPDX-License-Identifier: GPL-3.0-or-later
// SoundShift: the voice converter that PlayerDesk starts. It registers its window on the
// message bus under its exact title, takes the voice files PlayerDesk hands over, and tells
// that PlayerDesk (and no other program) when it has finished.

#include "ipc/ConversionMessages.h"
#include "ipc/MessageBus.h"
#include "platform/InformationOptions.h"
#include "soundshift/ConversionComponent.h"
#include "soundshift/ConverterLanguage.h"
#include "soundshift/frmDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <optional>

namespace {

constexpr int CompletionSendTimeoutMs = 5000;

constexpr platform::ProgramText Text{
    "SoundShift", "Converts the player's voice recordings (raw G.726) into MP3 files, in a window.",
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "Qt's own options (for example -platform, -style) are taken as well.\n"
    "\n"
    "PlayerDesk starts SoundShift for its Convert command and hands it the chosen voice files;\n"
    "started alone, it converts the files chosen in its own window. From a terminal,\n"
    "playerdesk-cli convert does the same.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = platform::answerInformationOptions(argc, argv, Text))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SoundShift"));
    soundshift::followSystemLanguage();  // before the window, which takes its texts as it is made
    ipc::MessageBus bus;
    std::optional<ipc::BusPeer> batchSender;  // the PlayerDesk that handed over the files

    soundshift::ConverterSeams seams;
    seams.messageBox = [](const QString& text, const QString& caption, QMessageBox::Icon icon) {
        QMessageBox box(icon, caption, text, QMessageBox::Ok);
        box.exec();
    };
    seams.sendCompleted = [&bus, &batchSender] {
        if (!batchSender)
            return;  // nobody handed over a batch: nobody to tell
        ipc::BusMessage done;
        done.id = conversion::WM_CNV_COMPLETED;
        bus.sendMessage(batchSender->title, done, CompletionSendTimeoutMs, batchSender->pid);
    };
    soundshift::frmDialog form(std::make_unique<soundshift::ConversionComponent>(), seams);

    const ipc::Registration registered =
        bus.registerWindow(QString::fromUtf8(conversion::ConverterTitle),
                           [&form, &batchSender](const ipc::BusMessage& message, const ipc::BusPeer& sender) {
                               if (message.id == conversion::WM_CNV_COUNT || message.id == conversion::WM_COPYDATA)
                                   batchSender = sender;
                               return form.WindowProc(message, sender);
                           });
    if (!registered) {
        // Only a converter already running is the usual reason; anything else is named.
        //: English in every language, as the converter has always said it.
        const QString held =
            QCoreApplication::translate("SoundShift", "Another converter is running already; this one ends.");
        //: English in every language, as the converter has always said it.
        const QString unreachable =
            QCoreApplication::translate("SoundShift", "PlayerDesk cannot reach the converter: %1. This one ends.")
                .arg(registered.problem);
        const QString text = registered.status == ipc::Registration::Status::TitleHeld ? held : unreachable;
        QMessageBox::critical(nullptr, soundshift::frmDialog::tr(soundshift::frmDialog::ProgramTitle), text);
        return 1;
    }
    form.show();
    return app.exec();
}
