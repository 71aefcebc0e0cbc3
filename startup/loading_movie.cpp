#include "startup/loading_movie.h"

#include "engine/io/files.h"
#include "engine/io/log.h"

void LoadingMovie::play() {
    engine::Log::warning("Video playback is not available in this build: " + engine::Files::streamingAssetsPath() +
                         "/loading.mp4");
}
