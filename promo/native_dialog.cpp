/*
 * Stores the texts of a two-button dialog and hands them to Android's dialog call when init runs.
 */
#include "promo/native_dialog.h"

#include "platform/android/native_dialog.h"

// The button labels keep their defaults, "Ok" and "Cancel".
NativeDialog::NativeDialog(std::string title_, std::string message_)
    : title(std::move(title_)), message(std::move(message_)) {}

NativeDialog::NativeDialog(std::string title_, std::string message_, std::string yesButtonText, std::string noButtonText)
    : title(std::move(title_)),
      message(std::move(message_)),
      yesButton(std::move(yesButtonText)),
      noButton(std::move(noButtonText)) {}

void NativeDialog::init() const { platform::AndroidDialog::show(title, message, yesButton, noButton, urlString); }
