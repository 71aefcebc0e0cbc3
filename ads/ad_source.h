#pragma once
// One network's ad of one format, as the in-game ad manager's walks see it. A walk asks whether
// it is ready, asks a source that is not to load, and shows a ready one; a show counts only when
// the ad reached the screen. The sources are the rows of the manager's AdSourceRegistry; a source
// reaches its network controller through a checked handle, so a controller that is gone fails the
// step ("Ads Not Initialized") instead of being dereferenced.
#include <string>
#include <utility>

class AdSource {
public:
    enum class Format { Interstitial, Banner, Rewarded, Native };

    // What a show came to: on screen, or refused and why.
    struct Shown {
        bool reached = false;
        std::string refusedBecause;
        static Shown onScreen() { return {true, {}}; }
        static Shown refused(std::string why) { return {false, std::move(why)}; }
    };

    AdSource(std::string network, Format format) : network_(std::move(network)), format_(format) {}
    virtual ~AdSource() = default;
    AdSource(const AdSource&) = delete;
    AdSource& operator=(const AdSource&) = delete;

    // The name the configuration's order lists use ("admob", "fb", "unityad").
    const std::string& network() const { return network_; }
    Format format() const { return format_; }

    // The network's controller exists (a walk asks only then; a missing one fails the step).
    virtual bool present() const = 0;
    virtual bool ready() = 0;
    // Asked of a source that is not ready; some networks load by themselves and do nothing here.
    virtual void load() = 0;
    virtual Shown show() = 0;

    // The progress lines the manager logs when it turns to this source.
    virtual void announce() const {}
    // The ad event logged once a show reached the screen.
    virtual const char* shownEvent() const = 0;
    // How the timeline words a source that is not ready.
    virtual const char* notReadyAnswer() const { return "load requested"; }

private:
    std::string network_;
    Format format_;
};

// Whatever takes a native ad: the native panels. The network's source says which kind of content
// it fills the slot with.
class NativeSlot {
public:
    virtual ~NativeSlot() = default;
    virtual void fillWithBigBanner() = 0;
    virtual void fillWithNativeAd() = 0;
};

class NativeAdSource : public AdSource {
public:
    explicit NativeAdSource(std::string network) : AdSource(std::move(network), Format::Native) {}
    virtual void fill(NativeSlot& slot) = 0;
};
