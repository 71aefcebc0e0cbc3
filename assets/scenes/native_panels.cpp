#include "assets/scenes/native_panels.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/lies_over.h"
#include "platform/adnetworks/audience_network.h"
#include "promo/gif_image_view.h"
#include "promo/muni_gif.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color kTitleColour{1, 1, 1, 1};
constexpr Color kDetailColour{0.85f, 0.85f, 0.88f, 1};
constexpr Color kCallToActionColour{0.2f, 0.62f, 0.32f, 1};
constexpr Color kIconTileColour{0.26f, 0.45f, 0.85f, 1};
constexpr Color kIconInkColour{1, 1, 1, 1};
constexpr Color kHouseCardColour{0.12f, 0.13f, 0.17f, 0.96f};
constexpr Color kAdMarkColour{0.98f, 0.78f, 0.18f, 1};
constexpr Color kAdMarkInk{0.1f, 0.1f, 0.1f, 1};

// A part of the panel between two corners given as fractions of its width and height.
Layout part(float left, float bottom, float right, float top) { return Layout::stretch({left, bottom}, {right, top}); }

Text* label(UiParent parent, const std::string& name, const Layout& layout, int size, TextAlignment alignment,
            Color colour) {
    return makeText(parent, name, "", layout, size, alignment, colour);
}

}  // namespace

SceneObject* addNativePanel(UiParent parent, const std::string& name, NativeAdtype type, Adplacementtype place,
                            const std::string& tag, const Layout& layout, float textScale) {
    auto size = [textScale](int points) { return std::max(10, static_cast<int>(static_cast<float>(points) * textScale)); };
    // Transparent until an ad shows; it takes no taps, so an empty panel never blocks the screen.
    Image* background = makePanel(parent, name, layout, colors::kClear);
    background->raycastTarget = false;
    SceneObject* panel = &background->object();
    panel->setTag(tag);
    // Built inactive: outside a scene build the panel would otherwise start before its widgets
    // are set. The caller's scene decides afterwards whether it is shown.
    panel->setActive(false);

    // The icon area: a tile with the advertiser's initial, which the network's own icon covers
    // when it draws one.
    Image* iconTile = makePanel(panel, "IconImage", part(0.02f, 0.79f, 0.14f, 0.97f), kIconTileColour);
    iconTile->raycastTarget = false;
    makeText(iconTile, "Initial", "", Layout::fill(), size(26), TextAlignment::MiddleCenter, kIconInkColour)->bold = true;
    SceneObject* icon = &iconTile->object();
    Text* advertiser = label(panel, "AdvertiserName", part(0.16f, 0.87f, 0.74f, 0.97f), size(24), TextAlignment::MiddleLeft,
                             kTitleColour);
    advertiser->bold = true;
    Text* sponsored = label(panel, "Sponsored", part(0.16f, 0.79f, 0.6f, 0.87f), size(16), TextAlignment::MiddleLeft,
                            kDetailColour);
    // Wide enough for the network's "AdChoices" mark at its own text size.
    SceneObject* choicesObject = &makeObject(panel, "AdChoices", part(0.76f, 0.88f, 0.99f, 0.98f))->object();
    auto* choices = choicesObject->addComponent<platform::AudienceNetworkAdChoices>();
    SceneObject* media = &makeObject(panel, "MediaView", part(0.02f, 0.3f, 0.98f, 0.77f))->object();
    Text* social = label(panel, "SocialContext", part(0.02f, 0.18f, 0.54f, 0.28f), size(18), TextAlignment::MiddleLeft,
                         kDetailColour);
    Text* bodyText = label(panel, "Body", part(0.02f, 0.03f, 0.54f, 0.18f), size(18), TextAlignment::UpperLeft, kTitleColour);
    // Texts do not shrink to fit: the button is sized for "Install Now" at its caption size.
    Button* callToAction = makeButton(panel, "CallToAction", "", part(0.56f, 0.04f, 0.98f, 0.27f), kCallToActionColour);
    // The panel is inactive while it is built, and captionText() looks at active children only.
    if (Text* caption = callToAction->object().getComponentInChildren<Text>(true)) {
        caption->color = kTitleColour;
        caption->fontSize = size(20);
        caption->bold = true;
    }

    // The house content: a promoted app's card, as a store shows it: the "Ad" mark and the app's
    // name over its GIF, an install button below; the GIF and the button open its store page.
    // Last, so it covers the ad's parts when the panel falls back to it. With no GIFs configured
    // it hides itself again.
    Image* house = makePanel(panel, "GifSplash", Layout::fill(), kHouseCardColour);
    house->raycastTarget = false;
    house->object().addComponent<LiesOver>();  // over the ad's parts, which it replaces
    Image* mark = makePanel(house, "AdMark", part(0.02f, 0.85f, 0.11f, 0.97f), kAdMarkColour);
    mark->raycastTarget = false;
    makeText(mark, "Label", "Ad", Layout::fill(), size(18), TextAlignment::MiddleCenter, kAdMarkInk)->bold = true;
    Text* appName = makeText(house, "AppName", "", part(0.13f, 0.85f, 0.98f, 0.97f), size(22), TextAlignment::MiddleLeft,
                             kTitleColour);
    appName->bold = true;
    RawImage* gifPicture = makeRawImage(house, "GifImage", nullptr, part(0.02f, 0.25f, 0.98f, 0.82f));
    gifPicture->raycastTarget = false;
    gifPicture->setEnabled(false);  // until the view has a frame for it
    auto* gifView = gifPicture->object().addComponent<GifImageView>();
    gifView->rawImage = gifPicture;
    gifView->appTitle = appName;
    auto* gif = house->object().addComponent<MUni_Gif>();
    gif->view = gifView;
    Ref<MUni_Gif> behaviour(gif);
    auto openStore = [behaviour] {
        if (behaviour) behaviour->OnGifaddicon();
    };
    makeButton(gifPicture, "AdButton", "", Layout::fill(), colors::kClear)->onClick += openStore;
    Button* install = makeButton(house, "InstallButton", "INSTALL", part(0.3f, 0.03f, 0.7f, 0.21f), kCallToActionColour);
    if (Text* caption = install->object().getComponentInChildren<Text>(true)) {
        caption->color = kTitleColour;
        caption->fontSize = size(20);
        caption->bold = true;
    }
    install->onClick += openStore;
    house->object().setActive(false);

    auto* ad = panel->addComponent<NativeAdTest>();
    ad->nativetype = type;
    ad->Adplace = place;
    ad->advertiserName = advertiser;
    ad->socialContext = social;
    ad->body = bodyText;
    ad->sponsored = sponsored;
    ad->mediaView = media;
    ad->iconImage = icon;
    ad->callToActionButton = callToAction;
    ad->adChoices = choices;

    panel->setActive(true);
    return panel;
}
