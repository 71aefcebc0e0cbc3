/*
 * Plays loading.mp4 from the streaming assets folder through the engine's player.
 */
#include "startup/loading_movie.h"

#include "engine/io/files.h"
#include "engine/video/video_player.h"

void LoadingMovie::play() { engine::VideoPlayer::playFullScreen(engine::Files::streamingAssetsPath() + "/loading.mp4"); }
