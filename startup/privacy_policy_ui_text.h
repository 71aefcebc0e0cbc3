#pragma once
// Fills the text widgets of a privacy panel with the privacy text, loading it once per run.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/ui/text.h"

class Privacy_PolicyUIText : public engine::Component {
public:
    static inline std::string result;
    static inline bool check = false;
    static inline const engine::KeepsInitialValues initialValues_{result, check};

    std::vector<engine::Ref<engine::Text>> privacyUI;
    std::string filePath;

    void PrivacyEnd();
    void OnPrivacyClick();

protected:
    void onStart() override;

private:
    void loadText();
    void show(const std::string& text);
    engine::Routine fetchText(std::string address);
};
