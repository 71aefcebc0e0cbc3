#pragma once
// A request for the platform's native two-button dialog.
#include <string>

class NativeDialog {
public:
    std::string title;
    std::string message;
    std::string yesButton = "Ok";
    std::string noButton = "Cancel";
    std::string urlString;  // opened by the first button

    NativeDialog(std::string title, std::string message);
    NativeDialog(std::string title, std::string message, std::string yesButtonText, std::string noButtonText);

    void SetUrlString(std::string url) { urlString = std::move(url); }
    void init() const;  // shows it
};
