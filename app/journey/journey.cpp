/*
 * Plays one scripted run of the game on a manual clock and collects what the ads did. Options are
 * checked and the three documents read before the engine boots, so a wrong name is found early.
 * The loopback server starts next, because its port must be known before the documents are pointed
 * at it, encrypted and written. The engine then boots on those files, with hooks that let the
 * driver act as a frame begins and the invariants look as it ends. Settings, engine and ad
 * timeline are reached through static calls, so runs must follow one another, not overlap.
 */
#include "app/journey/journey.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <thread>

#include "ads/ad_timeline.h"
#include "app/game_content.h"
#include "app/journey/journey_documents.h"
#include "app/journey/journey_driver.h"
#include "app/journey/journey_invariants.h"
#include "app/near_miss.h"
#include "app/setting_names.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/json_writer.h"
#include "engine/core/scene.h"
#include "engine/core/state_dump.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/io/player_settings.h"
#include "sdk/string_cipher.h"

namespace fs = std::filesystem;

namespace {

// The demo backend's address in the shipped documents; the journey serves in its place.
constexpr const char* kDemoBackend = "http://127.0.0.1:8642";

// Serves a backend root (the encrypted documents) and the promo pictures on a free loopback port.
class JourneyServer {
public:
    // Binding happens here and only the listening on the thread, so the port is final and base()
    // is usable once this returns true. The config folder must exist or the start fails; a missing
    // promo folder is tolerated.
    bool start(const std::string& root, const std::string& promoRoot) {
        server_.Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        if (!server_.set_mount_point("/config", root + "/config")) return false;
        if (fs::is_directory(promoRoot)) server_.set_mount_point("/promo", promoRoot);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        return true;
    }
    // stop() makes the blocking listen call return, so that the join can end. Destroying a thread
    // that is still joinable would terminate the process; after a failed start there is none to
    // join.
    ~JourneyServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// The error code only keeps create_directories from throwing; whether the text got there is told
// by the write's own result.
bool writeText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return engine::Files::writeAllText(path.string(), text);
}

// mkdtemp makes the folder and fills in the X's in the string's own buffer, hence the non-const
// pattern. An empty result means failure.
std::string freshTempDir() {
    std::string pattern = (fs::temp_directory_path() / "stunt-journey-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Where the store section sits in the dump; the journey's result keeps only it.
std::string storeSection(const std::string& dump) {
    // Counts braces from the section's opening one to its match: for "store":{"a":{}} the depth
    // goes 1, 2, 1, 0, and the text up to that last brace is returned, key included. Without the
    // key the result is empty.
    const auto at = dump.find("\"store\":");
    if (at == std::string::npos) return {};
    int depth = 0;
    for (std::size_t i = dump.find('{', at); i < dump.size(); ++i) {
        depth += dump[i] == '{' ? 1 : dump[i] == '}' ? -1 : 0;
        if (depth == 0) return dump.substr(at, i + 1 - at);
    }
    return {};
}

}  // namespace

JourneyResult runJourney(const JourneyOptions& o) {
    JourneyResult result;
    // Ends the run over a wrong option; badUsage tells this apart from file and server failures,
    // which set only the error.
    auto refuse = [&](const std::string& why) {
        result.error = why;
        result.badUsage = true;
        return result;
    };
    // overrideAttribute puts the name into a regular expression and the value between double
    // quotes, so a name must be a plain identifier and a value may hold no quote that would end it
    // early.
    for (const auto& [attribute, value] : o.docOverrides) {
        if (!std::regex_match(attribute, std::regex("[A-Za-z_][A-Za-z0-9_]*")) || value.find('"') != std::string::npos)
            return refuse("not an attribute = value override: " + attribute + "=" + value);
    }
    if (!o.fillScript.empty() && !fs::is_regular_file(o.fillScript)) {
        result.error = "cannot read the fill script " + o.fillScript;
        return result;
    }
    result.dataDir = o.dataDir.empty() ? freshTempDir() : o.dataDir;
    if (result.dataDir.empty()) {
        result.error = "cannot make a data folder";
        return result;
    }
    const fs::path work = fs::path(result.dataDir) / "journey";
    const fs::path streaming = work / "StreamingAssets";
    const fs::path backend = work / "backend";

    // The pass phrase and the file prefix come from the player settings, as in the game.
    engine::PlayerSettings::clear();
    engine::PlayerSettings::loadFile(o.buildAssetsDir + "/player-settings.ini");
    std::vector<std::string> iniKeys;
    for (const auto& [k, v] : engine::PlayerSettings::all()) iniKeys.push_back(k);
    const std::vector<std::string> settingNames = knownSettingNames(iniKeys);
    // Overrides go in before the pass phrase and game id are read, so they can change both. The
    // binary search relies on the known names being sorted.
    for (const auto& [k, v] : o.settings) {
        if (!std::binary_search(settingNames.begin(), settingNames.end(), k)) return refuse(noSuchName(k, "player setting", settingNames));
        engine::PlayerSettings::set(k, v);
    }
    const std::string passPhrase = engine::PlayerSettings::get("cipher_pass_phrase");
    const std::string gameId = engine::PlayerSettings::get("game_id", "RRSC");

    std::optional<JourneyDocumentSet> docs =
        readJourneyDocuments(o.buildAssetsDir, o.docsDir, gameId, passPhrase, result.error);
    if (!docs) return result;
    // A count of 0 means no document has the attribute, so a misspelt name is refused instead of
    // quietly doing nothing. Only the copies in memory change.
    for (const auto& [attribute, value] : o.docOverrides)
        if (overrideAttribute(*docs, attribute, value) == 0) return refuse(noSuchName(attribute, "attribute", attributeNames(*docs)));
    // A successful check ends with an empty error but completed still false, so it has to be
    // judged by the error.
    if (o.checkOnly) return result;

    JourneyServer server;
    std::error_code ec;
    fs::create_directories(backend / "config", ec);
    if (!server.start(backend.string(), o.buildAssetsDir + "/backend/promo")) {
        result.error = "cannot serve the documents on loopback";
        return result;
    }
    // This must come before the encryption below, since the address cannot be found in cipher
    // text.
    repointAddresses(*docs, kDemoBackend, server.base());
    fs::create_directories(streaming, ec);
    // The copy goes first because it may bring a details file of the same name; done after the
    // write below, it would overwrite the journey's own document.
    fs::copy(o.buildAssetsDir + "/StreamingAssets", streaming, fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
    const bool written = writeText(streaming / (gameId + "UserDetails.xml"), ZebAdSdk::StringCipher::Encrypt(docs->local, passPhrase)) &&
                         writeText(backend / "config/account.txt", ZebAdSdk::StringCipher::Encrypt(docs->account, passPhrase)) &&
                         writeText(backend / "config/global.txt", ZebAdSdk::StringCipher::Encrypt(docs->global, passPhrase));
    if (!written) {
        result.error = "cannot write the journey's documents under " + work.string();
        return result;
    }

    engine::EngineConfig config;
    config.dataDir = result.dataDir;
    config.assetsDir = o.buildAssetsDir;
    config.streamingAssetsDir = streaming.string();
    auto clock = std::make_shared<engine::ManualClock>();
    config.clock = clock;
    config.seed = o.seed;
    config.consoleLog = false;
    config.offline = o.offline;
    config.settings = {{"autopilot", "1"}, {"ad_auto_close_seconds", "2"}, {"connectivity_probe_url", server.base() + "/probe"}};
    if (!o.fillScript.empty()) config.settings["ad_fill_script"] = o.fillScript;
    // Applied last, so the caller's settings win over the defaults and the fill script above.
    for (const auto& [k, v] : o.settings) config.settings[k] = v;

    engine::Engine::boot(config);
    registerGameContent();
    JourneyDriver driver(JourneyDriver::planJourney(o.plan), o.plan.watchVideo);
    JourneyInvariants invariants;
    // Both hooks hold references to locals, so the driver and the invariants must outlive the run.
    // They are added before the first scene loads.
    engine::Engine::hooks().beginFrame.push_back([&] { driver.frame(); });
    engine::Engine::hooks().endFrame.push_back([&] { invariants.frame(); });
    engine::Scenes::loadNow(0);
    engine::Engine::run(o.maxSeconds, 0, o.fixedDt);

    // The documents name the demo backend; the journey's own address in its place would make
    // every run's store differ by the port alone.
    std::string dump = engine::StateDump::toJson();
    for (std::size_t at = dump.find(server.base()); at != std::string::npos; at = dump.find(server.base(), at))
        dump.replace(at, server.base().size(), kDemoBackend);
    result.storeDump = storeSection(dump);
    AdTimeline::finish();
    invariants.finish();
    result.completed = driver.finished() && !driver.failed();
    result.steps = driver.log();
    result.violations = invariants.violations();
    result.playSeconds = engine::Time::unscaledTime();
    result.fullScreenSeconds = driver.fullScreenSeconds();
    result.lockedSeconds = driver.lockedSeconds();
    result.heldSeconds = driver.heldSeconds();
    result.videosOffered = driver.videosOffered();
    result.videosTapped = driver.videosTapped();
    // These point into the timeline's own records, so the output lines must be made before reset()
    // below.
    std::vector<const AdTimeline::Record*> records;
    for (const auto& r : AdTimeline::records()) records.push_back(&r);
    std::sort(records.begin(), records.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    for (const auto* r : records) {
        result.timeline.push_back(AdTimeline::toJson(*r));
        result.lines.push_back(AdTimeline::line(*r));
    }
    engine::Engine::shutdown();
    AdTimeline::reset();
    return result;
}
