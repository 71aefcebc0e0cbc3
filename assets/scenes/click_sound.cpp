/*
 * Gives a root one audio source and subscribes the buttons it finds beneath it, so it must run
 * after they are built; a button added later stays silent.
 */
#include "assets/scenes/click_sound.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"

void addClickSound(engine::SceneObject& root) {
    static const std::shared_ptr<engine::AudioClip> click = engine::AudioClip::makeClick();
    auto* source = root.addComponent<engine::AudioSource>();
    source->volume = 0.8f;
    engine::Ref<engine::AudioSource> ref(source);
    for (engine::Button* button : root.getComponentsInChildren<engine::Button>(true))
        button->onClick += [ref] {
            // The static clip needs no capture and is shared by every call.
            if (engine::AudioSource* s = ref.get()) s->playOneShot(click);
        };
}
