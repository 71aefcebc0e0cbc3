#include "menus/game_settings_manager.h"

#include <sstream>
#include <string>

#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "sdk/pref_keys.h"

using engine::Prefs;
using engine::Ref;
using engine::SceneObject;

namespace {

// A float as a short decimal ("0.5", "1").
std::string shortDecimal(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// An index outside the list, such as -1, matches no entry and so switches every highlight off.
// Empty references are skipped.
void showOnly(std::vector<Ref<SceneObject>>& glows, int index) {
    for (std::size_t i = 0; i < glows.size(); ++i)
        if (glows[i]) glows[i]->setActive(static_cast<int>(i) == index);
}

void playFrom(const Ref<engine::AudioSource>& source) {
    if (source) source->play();
}

// Both ends must be assigned; otherwise the source keeps the volume it has.
void setVolume(const Ref<engine::AudioSource>& source, const Ref<engine::Slider>& slider) {
    if (source && slider) source->volume = slider->value();
}

// On (0) shows the player's object, off (1) hides it; other values only clear the highlights.
void switchPlayer(std::vector<Ref<SceneObject>>& glows, const Ref<engine::AudioSource>& player, int index) {
    // Turning other values into -1 keeps an index of 2 from lighting a third entry, should the
    // list have one.
    showOnly(glows, index == 0 || index == 1 ? index : -1);
    // On and off work through the object's active state and leave the source's volume alone, so
    // the level set by the slider is still there when the player is shown again.
    if ((index == 0 || index == 1) && player) player->object().setActive(index == 0);
}

constexpr float kNoVolume = -1;

// The volume under "Sound" or "Music", when the key holds one rather than an on/off choice.
std::optional<float> storedVolume(const std::string& key) {
    const float volume = Prefs::getFloat(key, kNoVolume);
    return volume == kNoVolume ? std::nullopt : std::optional<float>(volume);
}

float valueOf(const Ref<engine::Slider>& slider) { return slider ? slider->value() : 1; }

// "Sound" and "Music" hold either the on/off choice (int) or the slider's volume (float), whichever
// was written last; the panel shows that one. A stored volume means the player is listening: on.
void showStored(const std::string& key, std::vector<Ref<SceneObject>>& glows, const Ref<engine::AudioSource>& player,
                const Ref<engine::Slider>& slider) {
    if (const std::optional<float> volume = storedVolume(key)) {
        if (slider) slider->setValueWithoutNotify(*volume);
        switchPlayer(glows, player, 0);
        return;
    }
    switchPlayer(glows, player, Prefs::getInt(key));
}

// The on/off choice read at creation, or the volume the key held then instead.
void writeBack(const std::string& key, int choice, const std::optional<float>& volume) {
    if (volume) Prefs::setFloat(key, *volume);
    else Prefs::setInt(key, choice);
}

}  // namespace

void GameSettingsManager::onCreate() {
    instance = this;
    controlsValue = Prefs::getInt(PrefKeys::Controls);
    soundsValue = Prefs::getInt(PrefKeys::Sound);
    musicValue = Prefs::getInt(PrefKeys::Music);
    soundsVolume_ = storedVolume(PrefKeys::Sound);
    musicVolume_ = storedVolume(PrefKeys::Music);
}

void GameSettingsManager::onStart() {
    CheckSettings();
    shown_ = {valueOf(SoundsControl), valueOf(MusicContol), valueOf(masterVolume)};
    engine::Log::info("Music :" + shortDecimal(Prefs::getFloat(PrefKeys::Music)));
    engine::Log::info("Sound :" + shortDecimal(Prefs::getFloat(PrefKeys::Sound)));
    tempValueofGraphics = 0;
}

void GameSettingsManager::CheckSettings() {
    showOnly(controlsGlow, Prefs::getInt(PrefKeys::Controls));
    showStored(PrefKeys::Sound, soundsGlow, soundAudioSource, SoundsControl);
    showStored(PrefKeys::Music, musicglow, musicAudioSource, MusicContol);
    setVolume(soundAudioSource, SoundsControl);
    setVolume(musicAudioSource, MusicContol);
}

void GameSettingsManager::SetControls(int index) {
    playFrom(musicAudioSource);
    showOnly(controlsGlow, index);
    Prefs::setInt(PrefKeys::Controls, index);
}

void GameSettingsManager::SetSound(int index) {
    switchPlayer(soundsGlow, soundAudioSource, index);
    Prefs::setInt(PrefKeys::Sound, index);
}

void GameSettingsManager::SetMusic(int index) {
    switchPlayer(musicglow, musicAudioSource, index);
    Prefs::setInt(PrefKeys::Music, index);
}

void GameSettingsManager::SOUNDSSS(engine::Slider& slider) {
    if (soundAudioSource) soundAudioSource->volume = slider.value();
    Prefs::setFloat(PrefKeys::Sound, slider.value());
}

void GameSettingsManager::MUSICSSS(engine::Slider& slider) {
    if (musicAudioSource) musicAudioSource->volume = slider.value();
    Prefs::setFloat(PrefKeys::Music, slider.value());
}

// The sliders go back without notifying, so that they do not store their volumes over the
// choices written back; the master slider notifies, and the menu stores and applies it.
void GameSettingsManager::CancelSettings() {
    playFrom(musicAudioSource);
    Prefs::setInt(PrefKeys::Graphics, gfxValue);
    Prefs::setInt(PrefKeys::Controls, controlsValue);
    writeBack(PrefKeys::Sound, soundsValue, soundsVolume_);
    writeBack(PrefKeys::Music, musicValue, musicVolume_);
    if (SoundsControl) SoundsControl->setValueWithoutNotify(shown_.sounds);
    if (MusicContol) MusicContol->setValueWithoutNotify(shown_.music);
    CheckSettings();
    if (masterVolume) masterVolume->setValue(shown_.master);
}
